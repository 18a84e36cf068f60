/*
 * Assembles a ready object for a primitive kind: it is created in the scene under the kind's name,
 * given a renderer with the shared default material, and then a collider chosen by shape.
 */
#include "host/render/Primitive.h"

#include "host/core/Scene.h"
#include "host/physics/BoxCollider.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/SphereCollider.h"
#include "host/render/MeshRenderer.h"

namespace VellmoorApp::Host {

const char* Primitive::Name(PrimitiveKind kind) {
    switch (kind) {
        case PrimitiveKind::Sphere:
            return "Sphere";
        case PrimitiveKind::Capsule:
            return "Capsule";
        case PrimitiveKind::Cylinder:
            return "Cylinder";
        case PrimitiveKind::Cube:
            return "Cube";
        case PrimitiveKind::Plane:
            return "Plane";
        case PrimitiveKind::Quad:
            return "Quad";
    }
    return "Primitive";
}

// Must agree with the extents Mesh::Build gives each shape, because the box colliders take their
// size from here.
Vec3 Primitive::Size(PrimitiveKind kind) {
    switch (kind) {
        case PrimitiveKind::Sphere:
            return {1.f, 1.f, 1.f};
        case PrimitiveKind::Capsule:
        case PrimitiveKind::Cylinder:
            return {1.f, 2.f, 1.f};
        case PrimitiveKind::Cube:
            return {1.f, 1.f, 1.f};
        case PrimitiveKind::Plane:
            return {10.f, 0.f, 10.f};
        case PrimitiveKind::Quad:
            return {1.f, 1.f, 0.f};
    }
    return {1.f, 1.f, 1.f};
}

Ref<Object> Primitive::Create(Scene& scene, PrimitiveKind kind) {
    Ref<Object> object = scene.CreateObject(Name(kind));
    // The default material is shared, so a colour set on it shows on every primitive still using
    // it.
    object->AddComponent<MeshRenderer>(kind)->SetSharedMaterial(Material::Default());
    switch (kind) {
        case PrimitiveKind::Sphere:
            object->AddComponent<SphereCollider>();
            break;
        case PrimitiveKind::Capsule:
        case PrimitiveKind::Cylinder:
            object->AddComponent<CapsuleCollider>();
            break;
        case PrimitiveKind::Cube:
        case PrimitiveKind::Plane:
        case PrimitiveKind::Quad:
            // The plane's box is 10 by 0 by 10, with no thickness. Sphere and capsule colliders
            // keep the size they are constructed with.
            object->AddComponent<BoxCollider>()->SetSize(Size(kind));
            break;
    }
    return object;
}

}  // namespace VellmoorApp::Host
