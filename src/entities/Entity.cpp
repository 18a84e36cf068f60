/*
 * Ties an entity to the world that is current when it registers, remembering that world so a later
 * comparison can tell whether the entity may still act.
 */
#include "entities/Entity.h"

#include "data/GameWorld.h"
#include "entities/Visuals.h"
#include "host/core/Transform.h"
#include "host/render/MeshRenderer.h"

namespace VellmoorApp::Rts {

void Entity::SetSelected(bool value) {
    _selected = value;
    if (Host::Object* ring = _ring.Get()) {
        ring->SetActive(value);
    }
}

Vec2 Entity::FootprintCenter() const {
    const Vec3 p = GetTransform().Position();
    return {p.x, p.z};
}

void Entity::RegisterEntity(float ringRadius) {
    _world = GameWorld::Current();
    if (GameWorld* world = _world.Get()) {
        world->Register(SelfAs<Entity>());
    }
    // The ring outlives a second registration, so its selection state is left alone.
    if (_ring) {
        return;
    }
    // Parented to the entity, so it follows without per-frame code. The scale is a diameter: a
    // ringRadius of 1.5 gives a disc 3 across.
    _ring = Visuals::Primitive(PrimitiveKind::Cylinder, GetTransform(), "SelectionRing",
                               {0.f, 0.04f, 0.f}, {2.f * ringRadius, 0.02f, 2.f * ringRadius},
                               SelectionColor, false);
    if (auto renderer = _ring->GetComponent<Host::MeshRenderer>()) {
        renderer->SetCastShadows(false);
    }
    _ring->SetActive(false);
}

bool Entity::InItsWorld() const {
    return _world == GameWorld::Current();
}

void Entity::OnDestroy() {
    if (Host::Ref<GameWorld> world = GameWorld::Current()) {
        world->Unregister(SelfAs<Entity>());
    }
}

}  // namespace VellmoorApp::Rts
