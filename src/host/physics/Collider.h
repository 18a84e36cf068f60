#pragma once
// Base of the physics colliders. A disabled collider is skipped by ray casts and by baking.
// Colliders join their scene's PhysicsWorld when added and leave it when destroyed.
#include "host/core/Component.h"

namespace VellmoorApp::Host {

class Collider : public Component {
public:
    bool IsEnabled() const { return Enabled(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    int _physicsSlot = -1;  // in the PhysicsWorld's list
};

}  // namespace VellmoorApp::Host
