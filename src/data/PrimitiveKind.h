#pragma once
// The placeholder shapes are the host's own enumeration, so records store the host's numbers
// (Sphere 0, Capsule 1, Cylinder 2, Cube 3, Plane 4, Quad 5) and hand them over unchanged.
#include "host/render/PrimitiveKind.h"

namespace VellmoorApp::Rts {

using PrimitiveKind = Host::PrimitiveKind;

}  // namespace VellmoorApp::Rts
