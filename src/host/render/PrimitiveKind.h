#pragma once
#include <cstdint>

namespace VellmoorApp::Host {

// The placeholder shapes, each centred on its own origin: cube 1 on every side, sphere 1 across,
// capsule and cylinder 1 across and 2 tall, plane 10 by 10 facing up, quad 1 by 1 facing -Z.
enum class PrimitiveKind : std::int32_t {
    Sphere = 0,
    Capsule = 1,
    Cylinder = 2,
    Cube = 3,
    Plane = 4,
    Quad = 5
};

}  // namespace VellmoorApp::Host
