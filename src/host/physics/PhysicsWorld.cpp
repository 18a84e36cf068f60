#include "host/physics/PhysicsWorld.h"

namespace VellmoorApp::Host {

void PhysicsWorld::Register(Collider& collider) {
    collider._physicsSlot = _colliders.Add(collider.SelfAs<Collider>());
}

void PhysicsWorld::Unregister(Collider& collider) {
    _colliders.Remove(collider._physicsSlot);
    collider._physicsSlot = -1;
    // Called while destructions are carried out, when no query walks the list.
    _colliders.Compact([](const Ref<Collider>& c) { return c.Present(); },
                       [](const Ref<Collider>& c, int slot) { c->_physicsSlot = slot; });
}

}  // namespace VellmoorApp::Host
