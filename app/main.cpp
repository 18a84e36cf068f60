// Vellmoor: the scene an author would make (one start-up object with the built-in content and a
// sun, no camera: the match makes its own) run in a window until it is closed.
#include "data/DefaultDefs.h"
#include "host/app/App.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/render/Light.h"
#include "host/render/RenderRegistry.h"
#include "startup/GameBootstrap.h"

using namespace VellmoorApp;

int main() {
    Host::Scene scene;

    Host::Ref<Host::Object> sun = scene.CreateObject("Directional Light");
    sun->GetTransform().SetRotation(Host::Euler(Host::RenderRegistry::DefaultSunEuler));
    Host::Ref<Host::Light> light = sun->AddComponent<Host::Light>();
    light->SetColor({1.f, 0.97f, 0.9f, 1.f});
    light->SetIntensity(0.62f);

    Host::Ref<Host::Object> game = scene.CreateObject("Game");
    game->AddComponent<Rts::GameBootstrap>()->config = Rts::DefaultDefs::Create().Config;

    int status = 1;
    {
        Host::App app(scene);
        if (app.Open()) {
            status = app.Run();
        }
    }
    return status;
}
