/*
 * Enters each collider in its scene's PhysicsWorld on creation and takes it out on destruction if
 * that system is found.
 */
#include "host/Collider.h"

#include "host/PhysicsWorld.h"
#include "host/Scene.h"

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
