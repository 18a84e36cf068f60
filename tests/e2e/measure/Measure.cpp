// Frame-rate, draw-call and renderer-time figures in a real window (run it under Xvfb on the
// software rasteriser for the standard figures; see the README). Not a test: it asserts nothing.
// Leaves a screenshot of each case in the working directory (measure_<instances>.png).
//   e2e_measure [seconds per case]
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "data/DefaultDefs.h"
#include "data/GameWorld.h"
#include "data/PlayerState.h"
#include "data/RaceDef.h"
#include "entities/Unit.h"
#include "host/app/App.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/render/Light.h"
#include "host/render/RenderRegistry.h"
#include "input/RtsCamera.h"
#include "startup/GameBootstrap.h"

using namespace VellmoorApp;
using Host::Vec3;

namespace {

struct Figures {
    double fps = 0, frameMs = 0, rendererMs = 0;
    int drawCalls = 0, instances = 0;
};

Figures Measure(Host::App& app, double seconds) {
    for (int i = 0; i < 30; ++i) {
        app.Frame();  // warm up: buffers grow, the match settles
    }
    Figures f;
    int frames = 0;
    const Uint64 start = SDL_GetPerformanceCounter();
    double elapsed = 0;
    while (elapsed < seconds) {
        app.Frame();
        ++frames;
        f.rendererMs += app.RenderStats().cpuMs;
        f.drawCalls = std::max(f.drawCalls, app.RenderStats().drawCalls);
        f.instances = app.RenderStats().instances;
        elapsed = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                  static_cast<double>(SDL_GetPerformanceFrequency());
    }
    app.SaveScreenshot(std::string("measure_") + std::to_string(f.instances) + ".png");
    app.Frame();
    f.fps = frames / elapsed;
    f.frameMs = 1000.0 * elapsed / frames;
    f.rendererMs /= frames;
    return f;
}

void Print(const char* what, const Figures& f) {
    std::printf(
        "%-28s %7.1f fps  %6.2f ms/frame  %3d draw calls  %5d instances  renderer CPU %.2f ms\n",
        what, f.fps, f.frameMs, f.drawCalls, f.instances, f.rendererMs);
}

// Extra workers on a grid over the open half of the map, standing idle.
void AddWorkers(int count) {
    Rts::GameWorld* world = Rts::GameWorld::Current().Get();
    const auto& player = world->Player();
    const auto def = player->Race()->worker;
    int made = 0;
    for (int i = 0; made < count && i < 4 * count; ++i) {
        const float x = -10.f + static_cast<float>(i % 50) * 1.3f;
        const float z = -20.f + static_cast<float>(i / 50) * 1.3f;
        if (Rts::Unit::Spawn(def, player, {x, 0.f, z})) {
            ++made;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    Host::Scene scene;
    Host::Ref<Host::Object> sun = scene.CreateObject("Directional Light");
    sun->GetTransform().SetRotation(Host::Euler(Host::RenderRegistry::DefaultSunEuler));
    Host::Ref<Host::Light> light = sun->AddComponent<Host::Light>();
    light->SetIntensity(0.62f);
    scene.CreateObject("Game")->AddComponent<Rts::GameBootstrap>()->config =
        Rts::DefaultDefs::Create().Config;

    Host::AppSettings settings;
    settings.vsync = false;  // the rasteriser's own pace
    Host::App app(scene, settings);
    if (!app.Open()) {
        return 1;
    }
    std::printf("1280x720, %s\n", app.Desktop() ? "OpenGL 3.3 core" : "OpenGL ES 3.0");
    Print("default match", Measure(app, seconds));
    AddWorkers(1000);
    Print("+1000 workers", Measure(app, seconds));
    AddWorkers(1000);
    Print("+2000 workers", Measure(app, seconds));
    // The crowd's middle in the middle of the view, from as far out as the camera goes.
    Host::Ref<Rts::RtsCamera> rig = scene.FindFirst<Rts::RtsCamera>();
    rig->PanBy(Vec3(22.f, 0.f, -7.f) - rig->Focus());
    rig->ZoomBy(10.f);
    Print("+2000 workers, zoomed out", Measure(app, seconds));
    light->SetShadows(false);  // what the shadow map costs
    Print("+2000, zoomed out, no shadow", Measure(app, seconds));
    return 0;
}
