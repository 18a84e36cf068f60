#pragma once
// Queries on the scene's baked walkable surface.
#include <optional>

#include "host/core/Math.h"

namespace VellmoorApp::Host {

class Scene;

class NavMesh {
public:
    // The walkable point nearest to point, over every area, when its true distance is at most
    // maxDistance; nothing otherwise or when no surface is baked. Allocates nothing.
    static std::optional<Vec3> SamplePosition(Scene& scene, Vec3 point, float maxDistance);
};

}  // namespace VellmoorApp::Host
