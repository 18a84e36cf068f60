#pragma once
// An axis-aligned rectangle on the ground plane. x = world X, y = world Z; heights never enter.
#include "data/Types.h"

namespace VellmoorApp::Rts {

class IFootprint {
public:
    virtual ~IFootprint() = default;
    virtual Vec2 FootprintCenter() const = 0;
    virtual Vec2 FootprintHalfSize() const = 0;  // half the extents along X and Z
};

}  // namespace VellmoorApp::Rts
