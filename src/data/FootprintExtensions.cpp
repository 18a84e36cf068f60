/*
 * Answers distance, overlap and approach questions for rectangles aligned with the world axes,
 * given by centre and half size. Those are Vec2 values whose y holds world Z, so p.z is always
 * paired with c.y. The functions keep no state and do not call each other.
 */
#include "data/FootprintExtensions.h"

#include <cmath>

namespace VellmoorApp::Rts {

namespace {

// The larger of v and 0 (0 for NaN).
float PositivePart(float v) {
    return v > 0.f ? v : 0.f;
}

}  // namespace

float FootprintExtensions::DistanceTo(const IFootprint& f, Vec3 p) {
    const Vec2 c = f.FootprintCenter();
    const Vec2 h = f.FootprintHalfSize();
    // Beside an edge one excess is 0 and the other is the distance. With centre (5, 7), half size
    // 1.5 and p at the origin, the excesses are 3.5 and 5.5, giving about 6.52.
    const float ex = PositivePart(std::fabs(p.x - c.x) - h.x);
    const float ez = PositivePart(std::fabs(p.z - c.y) - h.y);
    return std::sqrt(ex * ex + ez * ez);
}

bool FootprintExtensions::Overlaps(const IFootprint& a, const IFootprint& b, float gap) {
    const Vec2 ac = a.FootprintCenter();
    const Vec2 ah = a.FootprintHalfSize();
    const Vec2 bc = b.FootprintCenter();
    const Vec2 bh = b.FootprintHalfSize();
    // Negating the comparison, rather than writing >=, makes a NaN on X answer false here.
    if (!(std::fabs(ac.x - bc.x) < (ah.x + bh.x) + gap)) {
        return false;
    }
    return std::fabs(ac.y - bc.y) < (ah.y + bh.y) + gap;
}

Vec3 FootprintExtensions::ApproachPoint(const IFootprint& f, Vec3 from, float offset) {
    const Vec2 c = f.FootprintCenter();
    const Vec2 h = f.FootprintHalfSize();
    const float dx = from.x - c.x;
    const float dz = from.z - c.y;

    if (std::fabs(dx) < h.x && std::fabs(dz) < h.y) {
        // Depth to the nearer edge on each axis. With half size (2, 1.6) and an offset from the
        // centre of (-1.5, 0.5), the depths are 0.5 and 1.1, so the point leaves through the
        // negative X side and keeps its z.
        const float penX = h.x - std::fabs(dx);
        const float penZ = h.y - std::fabs(dz);
        if (penX < penZ) {
            const float sx = dx < 0.f ? -1.f : 1.f;
            return {c.x + sx * (h.x + offset), from.y, from.z};
        }
        const float sz = dz < 0.f ? -1.f : 1.f;
        return {from.x, from.y, c.y + sz * (h.y + offset)};
    }

    const float qx = Clamp(from.x, c.x - h.x, c.x + h.x);
    const float qz = Clamp(from.z, c.y - h.y, c.y + h.y);
    float vx = from.x - qx;
    float vz = from.z - qz;
    // On the border the nearest point is the point itself and gives no direction, so the line from
    // the centre is used. The fixed +Z covers a point at the centre of a rectangle with almost no
    // extent.
    if (vx * vx + vz * vz < 1e-6f) {
        if (dx * dx + dz * dz >= 1e-6f) {
            vx = dx;
            vz = dz;
        } else {
            vx = 0.f;
            vz = 1.f;
        }
    }
    const float len = std::sqrt(vx * vx + vz * vz);
    float nx = 0.f;
    float nz = 0.f;
    if (len > 1e-5f) {
        nx = vx / len;
        nz = vz / len;
    }
    return {qx + nx * offset, from.y, qz + nz * offset};
}

}  // namespace VellmoorApp::Rts
