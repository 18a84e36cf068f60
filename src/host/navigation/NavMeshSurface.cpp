/*
 * Sizes surfaces and obstacles with the builder's own tile arithmetic, and leaves baking and
 * teardown to the scene's Navigation, which holds the mesh.
 */
#include "host/navigation/NavMeshSurface.h"

#include <cmath>

#include "host/core/Scene.h"
#include "host/navigation/NavMeshBuilder.h"
#include "host/navigation/Navigation.h"

namespace VellmoorApp::Host {

float NavMeshSurface::MaxExtent(const Settings& settings) {
    return static_cast<float>(detail::NavMeshBuilder::MaxTilesPerSide) *
           detail::NavMeshBuilder::TileWorld(settings);
}

int NavMeshSurface::ObstacleBoxes(Vec2 footprint, const Settings& settings) {
    const Vec2 grown = glm::abs(footprint) + 2.f * settings.agentRadius;
    if (!std::isfinite(grown.x) || !std::isfinite(grown.y)) {
        return 0;  // carves nothing
    }
    const float tile = detail::NavMeshBuilder::TileWorld(settings);
    // With default settings a tile is about 10.67 units wide, so a 20 by 5 footprint grows to 21
    // by 6 and takes 2 * 1 boxes.
    return detail::NavMeshBuilder::TilesAlong(grown.x, tile) *
           detail::NavMeshBuilder::TilesAlong(grown.y, tile);
}

bool NavMeshSurface::Bake() {
    return GetScene().System<Navigation>().Bake(*this);
}

void NavMeshSurface::OnDestroy() {
    if (Navigation* nav = GetScene().FindSystem<Navigation>()) {
        // Drops the mesh only if this surface is the one currently baked.
        nav->OnSurfaceDestroyed(*this);
    }
}

}  // namespace VellmoorApp::Host
