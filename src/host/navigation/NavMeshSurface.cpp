#include "host/navigation/NavMeshSurface.h"

#include "host/core/Scene.h"
#include "host/navigation/NavMeshBuilder.h"
#include "host/navigation/Navigation.h"

namespace VellmoorApp::Host {

float NavMeshSurface::MaxExtent(const Settings& settings) {
    return static_cast<float>(detail::NavMeshBuilder::MaxTilesPerSide) *
           detail::NavMeshBuilder::TileWorld(settings);
}

bool NavMeshSurface::Bake() {
    return GetScene().System<Navigation>().Bake(*this);
}

void NavMeshSurface::OnDestroy() {
    if (Navigation* nav = GetScene().FindSystem<Navigation>()) {
        nav->OnSurfaceDestroyed(*this);
    }
}

}  // namespace VellmoorApp::Host
