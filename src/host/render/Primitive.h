#pragma once
// Makes a placeholder primitive: a top-level object named after its kind ("Cube", ...) with a
// MeshRenderer and the collider that fits the shape (box, sphere or capsule). A kind outside the
// primitives (see Mesh::Has) makes a "Primitive" with no collider, whose renderer draws nothing.
#include "host/core/Math.h"
#include "host/core/Ref.h"
#include "host/render/PrimitiveKind.h"

namespace VellmoorApp::Host {

class Object;
class Scene;

class Primitive {
public:
    static Ref<Object> Create(Scene& scene, PrimitiveKind kind);
    static const char* Name(PrimitiveKind kind);
    static Vec3 Size(PrimitiveKind kind);  // extents at scale 1
};

}  // namespace VellmoorApp::Host
