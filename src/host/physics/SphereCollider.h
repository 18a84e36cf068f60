#pragma once
#include "host/core/Math.h"
#include "host/physics/Collider.h"

namespace VellmoorApp::Host {

// A sphere in the object's local space (scaled by the largest axis of the world scale).
class SphereCollider final : public Collider {
public:
    Vec3 Center() const { return _center; }
    float Radius() const { return _radius; }
    void SetCenter(Vec3 c) { _center = c; }
    void SetRadius(float r) { _radius = r; }

private:
    Vec3 _center{0.f};
    float _radius = 0.5f;
};

}  // namespace VellmoorApp::Host
