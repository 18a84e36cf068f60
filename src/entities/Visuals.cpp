/*
 * Builds the coloured primitive shapes that entities hang under their own transform, and converts
 * a wanted body size into the scale such a shape needs.
 */
#include "entities/Visuals.h"

#include "data/GameWorld.h"
#include "host/core/Scene.h"
#include "host/physics/Collider.h"
#include "host/render/MeshRenderer.h"
#include "host/render/Primitive.h"

namespace VellmoorApp::Rts {

Host::Ref<Host::Object> Visuals::Primitive(PrimitiveKind type, Host::Transform& parent,
                                           std::string name, Vec3 localPosition, Vec3 localScale,
                                           Rgba color, bool keepCollider) {
    Host::Scene& scene = parent.GetObject().GetScene();
    Host::Ref<Host::Object> object = Host::Primitive::Create(scene, type);
    object->SetName(std::move(name));
    Host::Transform& t = object->GetTransform();
    // Parent first: the position and scale set next are relative to it.
    t.SetParent(&parent, false);
    t.SetLocalPosition(localPosition);
    t.SetLocalScale(localScale);
    if (!keepCollider) {
        if (auto collider = object->GetComponent<Host::Collider>()) {
            scene.Destroy(*collider);
        }
    }
    // Without a current world there is no material to fetch by colour, and the shape keeps the one
    // it was created with.
    if (Host::Ref<GameWorld> world = GameWorld::Current()) {
        if (auto renderer = object->GetComponent<Host::MeshRenderer>()) {
            renderer->SetSharedMaterial(world->GetMaterial(color));
        }
    }
    return object;
}

Vec3 Visuals::BodyScale(PrimitiveKind type, Vec3 size) {
    if (type == PrimitiveKind::Capsule || type == PrimitiveKind::Cylinder) {
        // Only the height is halved, as these shapes are 2 units tall at scale 1: a height of 1.8
        // needs a y scale of 0.9.
        return {size.x, size.y * 0.5f, size.z};
    }
    return size;
}

}  // namespace VellmoorApp::Rts
