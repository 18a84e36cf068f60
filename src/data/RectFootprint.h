#pragma once
// A stored, fixed footprint: a proposed building site, a build order's site.
#include "data/IFootprint.h"
#include "data/Types.h"

namespace VellmoorApp::Rts {

class RectFootprint final : public IFootprint {
public:
    RectFootprint(Vec2 center, Vec2 halfSize) : _center(center), _halfSize(halfSize) {}
    // A building of `size` standing at `position`; the heights are ignored.
    RectFootprint(Vec3 position, Vec3 size)
        : _center(position.x, position.z), _halfSize(size.x * 0.5f, size.z * 0.5f) {}

    Vec2 FootprintCenter() const override { return _center; }
    Vec2 FootprintHalfSize() const override { return _halfSize; }

private:
    Vec2 _center;
    Vec2 _halfSize;
};

}  // namespace VellmoorApp::Rts
