/*
 * A half-line whose At(d) lies d units from origin, since direction has unit length.
 */
#pragma once
#include "host/core/Math.h"

namespace VellmoorApp::Host {

struct Ray {
    Vec3 origin{0.f};
    Vec3 direction{0.f, 0.f, 1.f};  // unit length
    Vec3 At(float distance) const { return origin + direction * distance; }
};

}  // namespace VellmoorApp::Host
