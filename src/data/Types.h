#pragma once
// The platform's value types under the game's own names: Vec2 (on the ground x = world X,
// y = world Z), Vec3 (y up), Rgba (exact, component-wise equality) and RectF (minimum corner,
// width, height).
#include "host/core/Math.h"

namespace VellmoorApp::Rts {

using Host::Clamp;
using Host::RectF;
using Host::Rgba;
using Host::Vec2;
using Host::Vec3;

}  // namespace VellmoorApp::Rts
