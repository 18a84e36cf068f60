#pragma once
// Coloured placeholder shapes: every entity visual, unit body, selection ring, cargo marker and
// the placement ghost is a child primitive with the world's shared material for its colour.
#include <string>

#include "data/PrimitiveKind.h"
#include "data/Types.h"
#include "host/core/Object.h"
#include "host/core/Ref.h"
#include "host/core/Transform.h"

namespace VellmoorApp::Rts {

class Visuals {
public:
    Visuals() = delete;

    // A primitive of `type` named `name`, a child of `parent` keeping its local placement
    // (identity rotation relative to the parent), at `localPosition` and `localScale`. Its
    // collider is destroyed through the host (gone after the frame) unless `keepCollider`. Its
    // material is the current world's for `color`; with no world current it keeps the host's
    // default material.
    static Host::Ref<Host::Object> Primitive(PrimitiveKind type, Host::Transform& parent,
                                             std::string name, Vec3 localPosition, Vec3 localScale,
                                             Rgba color, bool keepCollider);
    // A body of `size` is size.y tall whatever its shape: capsules and cylinders are 2 tall at
    // scale 1, so their Y scale is halved.
    static Vec3 BodyScale(PrimitiveKind type, Vec3 size);
};

}  // namespace VellmoorApp::Rts
