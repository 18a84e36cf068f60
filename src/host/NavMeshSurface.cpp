/*
 * Hands baking to the scene's Navigation system and tells that system, if it is found, when the
 * surface is destroyed.
 */
#include "host/NavMeshSurface.h"

#include "host/Navigation.h"
#include "host/Scene.h"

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
