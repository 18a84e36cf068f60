#pragma once
// A per-scene service (physics, navigation) that the scene owns and steps once per frame, after
// the updates, the late updates and the destructions of that frame.

namespace VellmoorApp::Host {

class Scene;

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void Step(Scene&) {}
};

}  // namespace VellmoorApp::Host
