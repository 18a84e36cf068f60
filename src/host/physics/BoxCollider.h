#pragma once
#include "host/core/Math.h"
#include "host/physics/Collider.h"

namespace VellmoorApp::Host {

// A box in the object's local space (the transform's scale and rotation apply).
class BoxCollider final : public Collider {
public:
    Vec3 Center() const { return _center; }
    Vec3 Size() const { return _size; }
    void SetCenter(Vec3 c) { _center = c; }
    void SetSize(Vec3 s) { _size = s; }

private:
    Vec3 _center{0.f};
    Vec3 _size{1.f};
};

}  // namespace VellmoorApp::Host
