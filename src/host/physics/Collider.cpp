/*
 * Adds a collider to its scene's PhysicsWorld on creation and takes it out on destruction, if that
 * system is found.
 */
#include "host/physics/Collider.h"

#include "host/core/Scene.h"
#include "host/physics/PhysicsWorld.h"

namespace VellmoorApp::Host {

void Collider::OnCreate() {
    GetScene().System<PhysicsWorld>().Register(*this);
}

void Collider::OnDestroy() {
    if (PhysicsWorld* world = GetScene().FindSystem<PhysicsWorld>()) {
        world->Unregister(*this);
    }
}

}  // namespace VellmoorApp::Host
