#pragma once
// The scene's collider registry, so that queries walk the colliders alone instead of every
// object. Colliders join when they are added and leave when their destruction is carried out;
// the list keeps the order in which they were added (ties between equal hits follow it).
#include <vector>

#include "host/core/Ref.h"
#include "host/core/SceneSystem.h"
#include "host/core/StableList.h"
#include "host/physics/Collider.h"

namespace VellmoorApp::Host {

class PhysicsWorld final : public SceneSystem {
public:
    // Every registered collider, enabled or not, in the order added; destroyed ones leave
    // absent entries for a while (removal is constant time), which walkers skip.
    const std::vector<Ref<Collider>>& Colliders() const { return _colliders.Entries(); }

private:
    friend class Collider;
    void Register(Collider& collider);
    void Unregister(Collider& collider);

    StableList<Ref<Collider>> _colliders;
};

}  // namespace VellmoorApp::Host
