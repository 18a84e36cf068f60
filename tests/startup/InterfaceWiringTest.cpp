// Start-up's last step: the never-sleep setting, the main camera found or made, its rig reused
// or added, and the placement ghost, the display and the input controller created and handed
// their references; with createUi off none of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DefaultDefs.h"
#include "host/core/Scene.h"
#include "host/core/Screen.h"
#include "host/input/VirtualInput.h"
#include "host/render/Camera.h"
#include "hud/Hud.h"
#include "input/BuildPlacer.h"
#include "input/InputController.h"
#include "input/RtsCamera.h"
#include "startup/GameBootstrap.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;

namespace {

constexpr float Frame = 1.f / 60.f;

// Leaves createUi at its default, on, so the first scene step builds the match and wires the
// interface in one go. Cameras and switches have to be set up before that step.
class InterfaceWiringTest : public ::testing::Test {
protected:
    InterfaceWiringTest() {
        bootstrap = scene.CreateObject("Bootstrap")->AddComponent<GameBootstrap>();
        bootstrap->config = defs.Config;
    }

    // Counts components rather than objects, so two of the same type on one object count as two.
    // GetComponent would hide such a duplicate.
    template <class T>
    int Count() const {
        int count = 0;
        for (const auto& o : scene.Objects()) {
            for (const auto& c : o->Components()) {
                count += dynamic_cast<const T*>(c) ? 1 : 0;
            }
        }
        return count;
    }
    int Named(const std::string& name) const {
        int count = 0;
        for (const auto& o : scene.Objects()) {
            count += o->Name() == name ? 1 : 0;
        }
        return count;
    }
    // With mainTag false the camera exists but is not the main camera, which lets a test tell a
    // search by tag from a search for any camera.
    Host::Ref<Host::Camera> AddCamera(const std::string& name, bool mainTag) {
        Host::Ref<Host::Object> object = scene.CreateObject(name);
        if (mainTag) {
            object->SetTag(std::string(Host::Camera::MainCameraTag));
        }
        return object->AddComponent<Host::Camera>();
    }
    // The focus after panning far past each corner: the corners of the rig's map rectangle.
    static std::pair<Vec3, Vec3> Corners(RtsCamera& rig) {
        // Relies on the rig holding its focus inside the map. The second pan is larger because it
        // starts at the low corner and has to overshoot the high one. The rig is left at the high
        // corner, so check its starting focus before calling this.
        rig.PanBy({-1000.f, 0.f, -1000.f});
        const Vec3 low = rig.Focus();
        rig.PanBy({3000.f, 0.f, 3000.f});
        return {low, rig.Focus()};
    }

    Host::Scene scene;
    DefaultDefSet defs = DefaultDefs::Create();
    Host::Ref<GameBootstrap> bootstrap;
};

}  // namespace

TEST_F(InterfaceWiringTest, ASceneWithoutACameraGetsAMainCameraWithARigOnTheBase) {
    // Confirms the setting before start-up, so the change seen after the step comes from start-up.
    ASSERT_EQ(scene.System<Host::Screen>().GetSleepTimeout(), Host::SleepTimeout::SystemSetting);
    scene.Step(Frame);

    EXPECT_EQ(scene.System<Host::Screen>().GetSleepTimeout(), Host::SleepTimeout::NeverSleep);
    const Host::Ref<Host::Object> object = scene.Find("Main Camera");
    ASSERT_TRUE(object);
    EXPECT_EQ(object->Tag(), Host::Camera::MainCameraTag);
    const Host::Ref<Host::Camera> camera = object->GetComponent<Host::Camera>();
    ASSERT_TRUE(camera);
    EXPECT_EQ(Host::Camera::Main(scene), camera);
    EXPECT_EQ(camera->FieldOfView(), Host::Camera::DefaultFieldOfView) << "host defaults";
    EXPECT_EQ(Count<Host::Camera>(), 1);

    const Host::Ref<RtsCamera> rig = object->GetComponent<RtsCamera>();
    ASSERT_TRUE(rig);
    EXPECT_EQ(rig->Cam(), camera);
    EXPECT_EQ(rig->Focus(), Vec3(-30.f, 0.f, -30.f));
    EXPECT_EQ(rig->Distance(), 28.f);
    EXPECT_EQ(rig->pitch, 55.f);
    // The default map is 120 by 120 around the origin, so the focus can reach 60 each way.
    const auto [low, high] = Corners(*rig);
    EXPECT_EQ(low, Vec3(-60.f, 0.f, -60.f));
    EXPECT_EQ(high, Vec3(60.f, 0.f, 60.f));
}

TEST_F(InterfaceWiringTest, AMainCamerasOwnRigKeepsItsSettingsAndAnUntaggedCameraIsNoMainCamera) {
    // The untagged camera is created first, so taking the first camera in the scene would pick the
    // wrong one.
    const Host::Ref<Host::Camera> untagged = AddCamera("Side Camera", false);
    const Host::Ref<Host::Camera> camera = AddCamera("Scene Camera", true);
    const Host::Ref<RtsCamera> rig = camera->GetObject().AddComponent<RtsCamera>();
    rig->pitch = 40.f;
    rig->minDistance = 5.f;
    // Raised before the zoom, because doubling the default distance of 28 gives 56, which lies
    // beyond the default limit of 45.
    rig->maxDistance = 80.f;
    rig->ZoomBy(2.f);  // 56
    scene.Step(Frame);

    EXPECT_FALSE(scene.Find("Main Camera")) << "the scene's own main camera serves";
    EXPECT_FALSE(untagged->GetComponent<RtsCamera>());
    EXPECT_EQ(Count<RtsCamera>(), 1);
    EXPECT_EQ(camera->GetComponent<RtsCamera>(), rig);
    EXPECT_EQ(rig->Cam(), camera);
    EXPECT_EQ(rig->pitch, 40.f);
    EXPECT_EQ(rig->minDistance, 5.f);
    EXPECT_EQ(rig->maxDistance, 80.f);
    EXPECT_EQ(rig->Distance(), 56.f) << "the distance is not reset";
    // Start-up still moves the rig to the base, although it leaves the rig's settings alone.
    EXPECT_EQ(rig->Focus(), Vec3(-30.f, 0.f, -30.f));
    // Placed at once from its own pitch and distance.
    const Vec3 expected = Vec3(-30.f, 0.f, -30.f) - rig->GetTransform().Forward() * rig->Distance();
    EXPECT_NEAR(glm::length(camera->GetTransform().Position() - expected), 0.f, 1e-3f);
    // A camera pitched 40 degrees down looks along a direction whose height part is -sin 40, about
    // -0.643.
    EXPECT_NEAR(camera->GetTransform().Forward().y, -std::sin(glm::radians(40.f)), 1e-5f);
}

TEST_F(InterfaceWiringTest, AMainCameraWithoutARigGetsOne) {
    const Host::Ref<Host::Camera> camera = AddCamera("Scene Camera", true);
    scene.Step(Frame);
    EXPECT_FALSE(scene.Find("Main Camera"));
    const Host::Ref<RtsCamera> rig = camera->GetComponent<RtsCamera>();
    ASSERT_TRUE(rig);
    EXPECT_EQ(rig->Cam(), camera);
    // These are the rig's own defaults, in contrast to the 5 and 80 that a scene's existing rig
    // keeps.
    EXPECT_EQ(rig->minDistance, 12.f);
    EXPECT_EQ(rig->maxDistance, 45.f);
}

// Checks that the placer and the controller sit on the start-up object, and that the scene-wide
// counts match, so no second copy hangs on another object.
TEST_F(InterfaceWiringTest, WiringAddsOnePlacerOneControllerAndOneDisplayHandedTheirReferences) {
    scene.Step(Frame);
    const Host::Object& own = bootstrap->GetObject();
    int placers = 0;
    int controllers = 0;
    for (const auto& c : own.Components()) {
        placers += dynamic_cast<const BuildPlacer*>(c) ? 1 : 0;
        controllers += dynamic_cast<const InputController*>(c) ? 1 : 0;
    }
    EXPECT_EQ(placers, 1);
    EXPECT_EQ(controllers, 1);
    EXPECT_EQ(Count<BuildPlacer>(), 1);
    EXPECT_EQ(Count<InputController>(), 1);
    EXPECT_EQ(Count<Hud>(), 1);
    ASSERT_EQ(Named("Hud"), 1);
    EXPECT_TRUE(scene.Find("Hud")->GetComponent<Hud>());
    EXPECT_FALSE(own.GetComponent<BuildPlacer>()->Active()) << "the placer starts idle";
    EXPECT_TRUE(own.GetComponent<InputController>()->edgeScroll);

    // The placer was handed the rig: a placement opens at the camera's focus.
    const Host::Ref<RtsCamera> rig = Host::Camera::Main(scene)->GetComponent<RtsCamera>();
    // Moves the focus off the base, so a placer using the base position instead of the rig would
    // be caught: -30 + 6 = -24 and -30 + 4 = -26.
    rig->PanBy({6.f, 0.f, 4.f});
    own.GetComponent<BuildPlacer>()->Begin(defs.SupplyTower);
    const Host::Ref<Host::Object> ghost = own.FindChild("BuildGhost");
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->GetTransform().Position().x, -24.f);
    EXPECT_EQ(ghost->GetTransform().Position().z, -26.f);
}

// The controller works from the first frame after start-up, with the switch already copied.
TEST_F(InterfaceWiringTest, TheEdgeScrollSwitchReachesTheControllerBeforeItsFirstFrame) {
    for (const bool edgeScroll : {false, true}) {
        SCOPED_TRACE(edgeScroll);
        Host::Scene local;
        // The virtual input is set up before the first step, so the pointer already rests on the
        // edge when the controller runs for the first time.
        Host::VirtualInput input(local);
        input.MoveMouse({1.f, 540.f});  // on the left edge from the start
        Host::Ref<GameBootstrap> b = local.CreateObject("Bootstrap")->AddComponent<GameBootstrap>();
        b->config = defs.Config;
        b->edgeScroll = edgeScroll;
        local.Step(Frame);
        const Host::Ref<InputController> controller =
            b->GetObject().GetComponent<InputController>();
        ASSERT_TRUE(controller);
        EXPECT_EQ(controller->edgeScroll, edgeScroll);
        const Host::Ref<RtsCamera> rig = Host::Camera::Main(local)->GetComponent<RtsCamera>();
        // Read after the start-up frame, so the comparison covers the second frame alone. The
        // focus has to move left when the switch is on and keep its x when it is off.
        const float x = rig->Focus().x;
        local.Step(Frame);
        EXPECT_EQ(rig->Focus().x < x, edgeScroll);
        // Flipping the switch on the start-up component now has to leave the controller unchanged.
        b->edgeScroll = !edgeScroll;
        EXPECT_EQ(controller->edgeScroll, edgeScroll) << "copied once";
    }
}

TEST_F(InterfaceWiringTest, WithCreateUiOffNothingOfTheInterfaceExists) {
    bootstrap->createUi = false;
    scene.Step(Frame);
    // The match itself is still built, so the missing interface is due to the switch and not to a
    // failed start.
    ASSERT_TRUE(bootstrap->World());
    EXPECT_EQ(scene.System<Host::Screen>().GetSleepTimeout(), Host::SleepTimeout::SystemSetting);
    EXPECT_EQ(Count<Host::Camera>(), 0);
    EXPECT_EQ(Count<RtsCamera>(), 0);
    EXPECT_EQ(Count<BuildPlacer>(), 0);
    EXPECT_EQ(Count<Hud>(), 0);
    EXPECT_EQ(Count<InputController>(), 0);
    EXPECT_EQ(Named("Main Camera"), 0);
    EXPECT_EQ(Named("Hud"), 0);
}

TEST_F(InterfaceWiringTest, WithCreateUiOffASceneCameraIsLeftAlone) {
    const Host::Ref<Host::Camera> camera = AddCamera("Scene Camera", true);
    // A position start-up would not choose, so any placement by a rig would show.
    camera->GetTransform().SetPosition({1.f, 2.f, 3.f});
    bootstrap->createUi = false;
    scene.Step(Frame);
    EXPECT_FALSE(camera->GetComponent<RtsCamera>());
    EXPECT_EQ(camera->GetTransform().Position(), Vec3(1.f, 2.f, 3.f));
}

// Teardown takes the placer and the controller with the start-up object; the camera, its rig
// and the display stay, and frames without a world run on.
TEST_F(InterfaceWiringTest, AfterTeardownTheCameraAndTheDisplayStay) {
    Host::VirtualInput input(scene);
    scene.Step(Frame);
    // The references are taken before the teardown; afterwards they tell which of the two objects
    // survived.
    const Host::Ref<RtsCamera> rig = Host::Camera::Main(scene)->GetComponent<RtsCamera>();
    const Host::Ref<InputController> controller =
        bootstrap->GetObject().GetComponent<InputController>();
    scene.Destroy(bootstrap->GetObject());
    // Input that a surviving controller would react to: the pointer in a corner and Escape
    // pressed.
    input.MoveMouse({1.f, 1.f});
    input.Press(Host::Key::Escape);
    scene.Step(Frame);
    // The first step carries out the destruction; the second runs the rig and the display in a
    // scene that no longer has a world.
    scene.Step(Frame);
    EXPECT_FALSE(controller);
    EXPECT_FALSE(scene.FindFirst<BuildPlacer>());
    EXPECT_TRUE(rig);
    EXPECT_TRUE(scene.Find("Hud"));
    // The sleep setting is not put back when the match ends.
    EXPECT_EQ(scene.System<Host::Screen>().GetSleepTimeout(), Host::SleepTimeout::NeverSleep);
}
