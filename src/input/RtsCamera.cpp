#include "input/RtsCamera.h"

#include <cmath>
#include <limits>

#include "host/core/Object.h"
#include "host/core/Transform.h"

namespace VellmoorApp::Rts {

void RtsCamera::Init(RectF bounds, Vec3 focus) {
    _cam = GetComponent<Host::Camera>();
    _bounds = bounds;
    _focus = Clamp(focus);
    Apply();
}

void RtsCamera::PanBy(Vec3 delta) {
    // A non-finite step is no pan (a NaN focus would stick for the rest of the match); y never
    // matters.
    if (!std::isfinite(delta.x) || !std::isfinite(delta.z)) {
        return;
    }
    _focus = Clamp(_focus + delta);
}

void RtsCamera::ZoomBy(float factor) {
    // Only a finite positive factor is a zoom; anything else would leave no distance to recover.
    if (!std::isfinite(factor) || !(factor > 0.f)) {
        return;
    }
    _distance = Host::Clamp(_distance * factor, minDistance, maxDistance);
}

bool RtsCamera::ScreenToGround(Vec2 screen, Vec3& point) const {
    point = Vec3(0.f);
    if (!_cam) {
        return false;
    }
    const Host::Ray ray = _cam->ScreenPointToRay(screen);
    const Vec3 o = ray.origin;
    const Vec3 d = ray.direction;
    // In effect d.y == 0: a ray along the ground never meets it.
    const float tiny = 8.f * std::numeric_limits<float>::denorm_min();
    if (std::fabs(d.y) < std::fmax(1e-6f * std::fabs(d.y), tiny)) {
        return false;
    }
    const float t = (0.f - o.y) / d.y;
    if (!(t > 0.f)) {
        return false;
    }
    point = o + d * t;
    return true;
}

Vec3 RtsCamera::Clamp(Vec3 focus) const {
    return {Host::Clamp(focus.x, _bounds.XMin(), _bounds.XMax()), 0.f,
            Host::Clamp(focus.z, _bounds.YMin(), _bounds.YMax())};
}

void RtsCamera::Apply() {
    const Host::Quat rotation = Host::Euler(pitch, 0.f, 0.f);
    const Vec3 view = rotation * Vec3(0.f, 0.f, 1.f);
    Host::Transform& t = GetTransform();
    t.SetRotation(rotation);
    t.SetPosition(_focus - view * _distance);
}

}  // namespace VellmoorApp::Rts
