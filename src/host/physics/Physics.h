#pragma once
// Scene queries over the enabled colliders of active objects, in world space (each object's
// transform applied). No simulation: rigid bodies here are kinematic.
#include <vector>

#include "host/core/Ray.h"
#include "host/physics/RaycastHit.h"

namespace VellmoorApp::Host {

class Scene;

class Physics {
public:
    // Every collider the ray meets within maxDistance, nearest first. A ray starting inside a
    // collider hits it at distance 0.
    static std::vector<RaycastHit> RaycastAll(Scene& scene, const Ray& ray, float maxDistance);
    // Same, into a caller's buffer (cleared first) so per-frame picking need not allocate.
    static void RaycastAll(Scene& scene, const Ray& ray, float maxDistance,
                           std::vector<RaycastHit>& hits);
};

}  // namespace VellmoorApp::Host
