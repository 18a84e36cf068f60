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

    // What one scene's navigation holds at once: agents on the crowd, and carved tile-cache
    // boxes (an obstacle takes one for each tile-wide piece of its box; most take one).
    static int AgentCapacity();
    static int ObstacleCapacity();
};

}  // namespace VellmoorApp::Host
