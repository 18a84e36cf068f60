/*
 * Answers static navigation queries through the scene's Navigation system: a scene without one
 * yields no point, and the capacities are constants that need no scene.
 */
#include "host/navigation/NavMesh.h"

#include "host/core/Scene.h"
#include "host/navigation/Navigation.h"

namespace VellmoorApp::Host {

std::optional<Vec3> NavMesh::SamplePosition(Scene& scene, Vec3 point, float maxDistance) {
    const Navigation* nav = scene.FindSystem<Navigation>();
    return nav ? nav->SamplePosition(point, maxDistance) : std::nullopt;
}

int NavMesh::AgentCapacity() {
    return Navigation::MaxAgents;
}

int NavMesh::ObstacleCapacity() {
    return Navigation::MaxObstacles;
}

}  // namespace VellmoorApp::Host
