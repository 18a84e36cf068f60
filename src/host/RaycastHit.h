#pragma once
#include "host/Collider.h"
#include "host/Math.h"
#include "host/Ref.h"

namespace VellmoorApp::Host {

struct RaycastHit {
    Ref<Collider> collider;
    float distance = 0.f;  // along the ray from its origin
    Vec3 point{0.f};
};

}  // namespace VellmoorApp::Host
