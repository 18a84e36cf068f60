#pragma once
#include "host/core/Math.h"
#include "host/core/Ref.h"
#include "host/physics/Collider.h"

namespace VellmoorApp::Host {

struct RaycastHit {
    Ref<Collider> collider;
    float distance = 0.f;  // along the ray from its origin
    Vec3 point{0.f};
};

}  // namespace VellmoorApp::Host
