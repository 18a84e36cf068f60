/*
 * Plays a match through virtual devices: a gesture queues its events on input, then Step runs the
 * frames in which the game reads them. The constructor sets up devices and config before its first
 * frame, because that frame builds the match from them. The accessors look their components up
 * afresh on each call. Screen points come from the main camera, so they hold only until the camera
 * moves.
 */
#include "support/InputMatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "host/core/Screen.h"
#include "host/navigation/NavMeshAgent.h"
#include "hud/Hud.h"
#include "input/BuildPlacer.h"
#include "input/InputController.h"
#include "input/RtsCamera.h"

namespace VellmoorApp::Rts::Testing {

namespace {

// Callers get a plain reference, which cannot express absence, so a missing part is reported and
// then ends the whole test process.
template <class T>
T& Required(const Host::Ref<T>& ref, const char* what) {
    if (!ref) {
        ADD_FAILURE() << what << " is missing";
        std::abort();
    }
    return *ref;
}

}  // namespace

InputMatch::InputMatch(const Options& options) {
    defs.Config->autoStartMining = options.autoStartMining;
    scene.System<Host::Screen>().SetSize(static_cast<int>(ScreenSize.x),
                                         static_cast<int>(ScreenSize.y));
    input.SetTouchscreenPresent(options.touchscreen);
    input.MoveMouse(Centre);
    // The component exists before its settings do; that is in time, since the match is built only
    // by the Step below.
    bootstrap = scene.CreateObject("Bootstrap")->AddComponent<GameBootstrap>();
    bootstrap->config = defs.Config;
    bootstrap->edgeScroll = options.edgeScroll;
    Step();
    // The world exists only once the first frame has run, so collecting starts after it.
    World().MessagePosted().Subscribe([this](const std::string& m) { messages.push_back(m); });
}

void InputMatch::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        scene.Step(FrameTime);
    }
}

void InputMatch::Run(float seconds) {
    // Adding a half before the cast rounds to the nearest frame: 0.5 s gives 30 even if the
    // division yields 29.99, and 0.005 s gives none.
    Step(static_cast<int>(seconds / FrameTime + 0.5f));
}

InputController& InputMatch::Controller() const {
    return Required(bootstrap->GetComponent<InputController>(), "the input controller");
}

RtsCamera& InputMatch::Rig() const {
    return Required(Cam().GetComponent<RtsCamera>(), "the camera rig");
}

BuildPlacer& InputMatch::Placer() const {
    return Required(bootstrap->GetComponent<BuildPlacer>(), "the placement ghost");
}

Hud& InputMatch::Display() const {
    Host::Ref<Host::Object> object = scene.Find("Hud");
    // A missing object is turned into an empty reference, so that Required reports it instead of a
    // null being followed here.
    return Required(object ? object->GetComponent<Hud>() : nullptr, "the display");
}

Host::Camera& InputMatch::Cam() const {
    // The cast is there because the lookup takes a mutable scene while this accessor is const.
    return Required(Host::Camera::Main(const_cast<Host::Scene&>(scene)), "the main camera");
}

Vec2 InputMatch::ScreenOf(Vec3 world) const {
    const Vec3 s = Cam().WorldToScreenPoint(world);
    // A point behind the camera still projects to some x and y, so only the depth tells that the
    // result is unusable.
    EXPECT_GT(s.z, 0.f) << "behind the camera";
    return {s.x, s.y};
}

Vec2 InputMatch::ScreenOf(const Entity& entity, float height) const {
    return ScreenOf(entity.GetTransform().Position() + Vec3(0.f, height, 0.f));
}

Vec3 InputMatch::GroundUnder(Vec2 screen) const {
    Vec3 ground{0.f};
    // On failure the origin is returned after the failure is recorded, so the test runs on with
    // that point.
    EXPECT_TRUE(Rig().ScreenToGround(screen, ground)) << "no ground under the point";
    return ground;
}

void InputMatch::Click(Vec2 at) {
    input.MoveMouse(at);
    input.Press(Host::MouseButton::Left);
    input.Release(Host::MouseButton::Left);
    Step(2);  // the release waits for the frame after the press
}

void InputMatch::ClickOver(Vec2 at, int frames) {
    input.MoveMouse(at);
    input.Press(Host::MouseButton::Left);
    // Needs at least 1: with 3, the button is down for three frames and the release is read in a
    // fourth. With 0, press and release would be queued together and the single frame below would
    // not reach the release.
    Step(frames);
    input.Release(Host::MouseButton::Left);
    Step();
}

void InputMatch::Drag(Vec2 from, Vec2 to) {
    input.MoveMouse(from);
    input.Press(Host::MouseButton::Left);
    Step();
    input.MoveMouse(to);
    // The move gets a frame of its own with the button held, so the game sees a drag before the
    // release.
    Step();
    input.Release(Host::MouseButton::Left);
    Step();
}

void InputMatch::RightClick(Vec2 at) {
    input.MoveMouse(at);
    input.Press(Host::MouseButton::Right);
    input.Release(Host::MouseButton::Right);
    Step(2);  // the release waits for the frame after the press
}

void InputMatch::Key(Host::Key key) {
    input.Press(key);
    input.Release(key);
    Step(2);  // the release waits for the frame after the press
}

std::vector<Host::Ref<ResourceNode>> InputMatch::Nodes(ResourceType type) const {
    std::vector<Host::Ref<ResourceNode>> out;
    for (const Host::Ref<ResourceNode>& node : Registered<ResourceNode>()) {
        if (node->Type() == type) {
            out.push_back(node);
        }
    }
    return out;
}

Vec3 InputMatch::Destination(const Host::Ref<Unit>& unit) {
    return unit->GetComponent<Host::NavMeshAgent>()->Destination();
}

float InputMatch::GroundDistance(Vec3 a, Vec3 b) {
    // For example (0, 5, 0) and (3, 0, 4) are 5 apart.
    return std::hypot(a.x - b.x, a.z - b.z);
}

bool InputMatch::SelectionBoxShown() const {
    const Host::Ref<Host::Object> box = scene.Find("SelectionBox");
    // A box that is missing, inactive itself or under an inactive parent counts as not shown.
    return box && box->ActiveInHierarchy();
}

std::vector<Host::Ref<Entity>> InputMatch::Selected() const {
    return Selection().Items();
}

}  // namespace VellmoorApp::Rts::Testing
