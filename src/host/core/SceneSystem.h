#pragma once
// A per-scene service (input devices, physics, navigation, the renderer's collection) that the
// scene owns and calls at fixed points of every frame. The frame's phases, in an order that no
// creation order can change (Scene::Frame states it once):
//   1. Input      devices latch what their backends reported; interface events are dispatched
//   2. (starts, updates, late updates, destructions: the components' own callbacks)
//   3. Simulate   the navigation step, after the frame's destructions
//   4. Render     reads the poses after the simulation
// Within a phase, systems run in the order they were made. A system made during a frame joins
// from the next phase on.

namespace VellmoorApp::Host {

class Scene;

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void Input(Scene&) {}
    virtual void Simulate(Scene&) {}
    virtual void Render(Scene&) {}
};

}  // namespace VellmoorApp::Host
