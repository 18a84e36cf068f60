#include "host/physics/PhysicsWorld.h"

#include <algorithm>

namespace VellmoorApp::Host {

void PhysicsWorld::Register(Collider& collider) {
    _colliders.push_back(collider.SelfAs<Collider>());
}

void PhysicsWorld::Unregister(Collider& collider) {
    const Collider* target = &collider;
    auto it = std::find_if(_colliders.begin(), _colliders.end(),
                           [target](const Ref<Collider>& c) { return c.Identity() == target; });
    if (it != _colliders.end()) {
        _colliders.erase(it);
    }
}

}  // namespace VellmoorApp::Host
