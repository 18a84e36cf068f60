#include "host/navigation/NavMeshSurface.h"

#include "host/core/Scene.h"
#include "host/navigation/Navigation.h"

namespace VellmoorApp::Host {

bool NavMeshSurface::Bake() {
    return GetScene().System<Navigation>().Bake(*this);
}

void NavMeshSurface::OnDestroy() {
    if (Navigation* nav = GetScene().FindSystem<Navigation>()) {
        nav->OnSurfaceDestroyed(*this);
    }
}

}  // namespace VellmoorApp::Host
