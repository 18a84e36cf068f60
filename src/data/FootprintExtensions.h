#pragma once
// Footprint geometry on the ground plane, for any footprint. Pure functions: each reads the
// footprint's centre and half size once and allocates nothing (workers call them every frame).
#include "data/IFootprint.h"
#include "data/Types.h"

namespace VellmoorApp::Rts {

class FootprintExtensions {
public:
    FootprintExtensions() = delete;

    // Ground distance from p to the rectangle; 0 on or inside it. p.y is ignored.
    static float DistanceTo(const IFootprint& f, Vec3 p);
    // True when the rectangles overlap or lie less than `gap` apart on both axes at once;
    // edges exactly `gap` apart (or touching, with gap 0) do not overlap.
    static bool Overlaps(const IFootprint& a, const IFootprint& b, float gap);
    // The point `offset` outside the rectangle on the side facing `from`, at from's height.
    // From inside: across the nearer side (ties to Z, the centre line counts as positive).
    // From the border or outside: straight out from the rectangle's nearest point, or along the
    // line from the centre when `from` is within 0.001 of the border.
    static Vec3 ApproachPoint(const IFootprint& f, Vec3 from, float offset);
};

}  // namespace VellmoorApp::Rts
