#pragma once
#include "host/core/Math.h"
#include "host/physics/Collider.h"

namespace VellmoorApp::Host {

// A capsule along the object's local Y axis; height includes both caps.
class CapsuleCollider final : public Collider {
public:
    Vec3 Center() const { return _center; }
    float Radius() const { return _radius; }
    float Height() const { return _height; }
    void SetCenter(Vec3 c) { _center = c; }
    void SetRadius(float r) { _radius = r; }
    void SetHeight(float h) { _height = h; }

private:
    Vec3 _center{0.f};
    float _radius = 0.5f;
    float _height = 2.f;
};

}  // namespace VellmoorApp::Host
