#include "hud/Hud.h"

#include "data/GameWorld.h"
#include "host/core/Scene.h"

namespace VellmoorApp::Rts {
Host::Ref<Hud> Hud::Create(Host::Ref<GameWorld> world, Host::Ref<BuildPlacer>) {
    return world->GetScene().CreateObject("Hud")->AddComponent<Hud>();
}
}  // namespace VellmoorApp::Rts
