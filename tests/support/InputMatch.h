#pragma once
// A whole match from the built-in default content, wired for play (camera, placement ghost,
// display, input controller) on a 1920 x 1080 screen, and played through the virtual devices
// frame by frame at 1/60 s. Every projection is the real camera's, every press over the display
// is judged by the real display. The mouse starts parked in the middle of the screen, so that no
// edge scrolls the camera until a test moves it.
#include <memory>
#include <string>
#include <vector>

#include "data/DefaultDefSet.h"
#include "data/DefaultDefs.h"
#include "data/GameWorld.h"
#include "data/PlayerState.h"
#include "data/ResourceType.h"
#include "entities/Building.h"
#include "entities/ResourceNode.h"
#include "entities/Unit.h"
#include "entities/Worker.h"
#include "host/core/Scene.h"
#include "host/input/VirtualInput.h"
#include "host/render/Camera.h"
#include "startup/GameBootstrap.h"

namespace VellmoorApp::Rts {
class BuildPlacer;
class Hud;
class InputController;
class RtsCamera;
}  // namespace VellmoorApp::Rts

namespace VellmoorApp::Rts::Testing {

class InputMatch {
public:
    static constexpr float FrameTime = 1.f / 60.f;
    static constexpr Vec2 ScreenSize{1920.f, 1080.f};
    static constexpr Vec2 Centre{960.f, 540.f};

    struct Options {
        bool autoStartMining = true;  // off: the starting workers stand where they spawned
        bool edgeScroll = true;
        bool touchscreen = false;
    };

    InputMatch() : InputMatch(Options{}) {}
    // Adds the start-up component and runs the first frame, which builds and wires the match.
    explicit InputMatch(const Options& options);
    InputMatch(const InputMatch&) = delete;
    InputMatch& operator=(const InputMatch&) = delete;

    void Step(int frames = 1);
    void Run(float seconds);
    // Steps until done() holds (checked before each frame); false when maxSeconds run out.
    template <class Done>
    bool RunUntil(Done done, float maxSeconds);

    GameWorld& World() const { return *bootstrap->World(); }
    const std::shared_ptr<PlayerState>& Player() const { return World().Player(); }
    SelectionManager& Selection() const { return World().Selection(); }
    InputController& Controller() const;
    RtsCamera& Rig() const;
    BuildPlacer& Placer() const;
    Hud& Display() const;
    Host::Camera& Cam() const;

    // Where a world point shows on the screen now (the pose the next frame's input reads).
    Vec2 ScreenOf(Vec3 world) const;
    Vec2 ScreenOf(const Entity& entity, float height = 0.f) const;
    // The ground point under a screen point; fails the test when there is none.
    Vec3 GroundUnder(Vec2 screen) const;

    // Mouse gestures, each ending with its release frame run.
    void Click(Vec2 at);                  // press and release reported together: two frames
    void ClickOver(Vec2 at, int frames);  // press, hold for frames, release
    void Drag(Vec2 from, Vec2 to);        // press at from, move to to, release there
    void RightClick(Vec2 at);
    void Key(Host::Key key);  // press and release reported together: two frames

    // Registered entities of type T, in registration order.
    template <class T>
    std::vector<Host::Ref<T>> Registered() const;
    std::vector<Host::Ref<ResourceNode>> Nodes(ResourceType type) const;
    // Where a unit's navigation agent is headed.
    static Vec3 Destination(const Host::Ref<Unit>& unit);
    // The distance of two points on the ground plane, heights ignored.
    static float GroundDistance(Vec3 a, Vec3 b);
    // Whether the display shows its selection box.
    bool SelectionBoxShown() const;
    std::vector<Host::Ref<Entity>> Selected() const;

    Host::Scene scene;  // first: destroyed last
    DefaultDefSet defs = DefaultDefs::Create();
    Host::VirtualInput input{scene};
    Host::Ref<GameBootstrap> bootstrap;
    std::vector<std::string> messages;  // every message posted, in order
};

template <class Done>
bool InputMatch::RunUntil(Done done, float maxSeconds) {
    for (float t = 0.f; t < maxSeconds; t += FrameTime) {
        if (done()) {
            return true;
        }
        Step();
    }
    return done();
}

template <class T>
std::vector<Host::Ref<T>> InputMatch::Registered() const {
    std::vector<Host::Ref<T>> out;
    for (const Host::Ref<Entity>& e : World().Entities()) {
        if (Host::Ref<T> t = e.As<T>()) {
            out.push_back(t);
        }
    }
    return out;
}

}  // namespace VellmoorApp::Rts::Testing
