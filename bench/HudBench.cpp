// The heads-up display's costs with 12 and with 200 buildings selected (a registry of 500):
//   - BM_FrameWithRefresh: one scene frame in which the display refreshes (resource line,
//     description, command list, placement panel);
//   - BM_FrameWithoutRefresh: the same frame with the refresh not due, so the difference of the
//     two is the refresh itself;
//   - BM_InterfaceFrame: what the interface does every frame between refreshes: the input
//     controller's hit tests and selection box, the event system's pointer pass and the draw
//     list the renderer reads. It must allocate nothing.
// Every operator new inside the timed loops is counted.
#include <benchmark/benchmark.h>

#include <optional>

#include "CountedAllocations.h"
#include "CrowdedRegistry.h"
#include "host/core/Screen.h"
#include "host/input/InputSystem.h"
#include "host/input/VirtualInput.h"
#include "host/render/Camera.h"
#include "host/ui/UiSystem.h"
#include "hud/Hud.h"
#include "input/BuildPlacer.h"
#include "input/RtsCamera.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;

namespace {

struct Displayed : Bench::CrowdedRegistry {
    Host::VirtualInput input{scene};
    Host::Ref<RtsCamera> rig;
    Host::Ref<BuildPlacer> placer;
    Host::Ref<Hud> hud;

    explicit Displayed(int selected) {
        player->SetResources(500, 100);
        player->AddSupplyCap(15);
        player->UseSupply(12);
        scene.System<Host::Screen>().SetSize(1920, 1080);
        const Rig wired = AddPlacer();
        rig = wired.camera;
        placer = wired.placer;
        hud = Hud::Create(world, placer);
        std::vector<Host::Ref<Entity>> selection(world->Entities().begin(),
                                                 world->Entities().begin() + selected);
        world->Selection().Set(selection);
        input.MoveMouse({900.f, 500.f});
        scene.Step(0.1f);  // a refresh, and every glyph the texts use is in the atlas
        Host::UiSystem::Of(scene).BuildDrawList(scene);
    }
};

template <class Body>
void Run(benchmark::State& state, Displayed& d, Body&& body, const char* counter) {
    const long long before = Bench::Allocations();
    for (auto _ : state) {
        body(d);
    }
    const long long allocations = Bench::Allocations() - before;
    state.counters[counter] = benchmark::Counter(static_cast<double>(allocations) /
                                                 static_cast<double>(state.iterations()));
    state.counters["selected"] = static_cast<double>(d.world->Selection().Items().size());
}

void BM_FrameWithRefresh(benchmark::State& state) {
    Displayed d(static_cast<int>(state.range(0)));
    // Each frame is 0.1 s of unscaled time: the countdown reaches 0 every frame.
    Run(
        state, d, [](Displayed& x) { x.scene.Step(0.1f); }, "allocs_per_frame");
}
BENCHMARK(BM_FrameWithRefresh)->Arg(12)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_FrameWithoutRefresh(benchmark::State& state) {
    Displayed d(static_cast<int>(state.range(0)));
    Run(
        state, d, [](Displayed& x) { x.scene.Step(0.f); }, "allocs_per_frame");
}
BENCHMARK(BM_FrameWithoutRefresh)->Arg(12)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_InterfaceFrame(benchmark::State& state) {
    Displayed d(static_cast<int>(state.range(0)));
    Host::UiSystem& ui = Host::UiSystem::Of(d.scene);
    bool dragging = false;
    Run(
        state, d,
        [&](Displayed& x) {
            benchmark::DoNotOptimize(x.hud->IsOverUI({900.f, 500.f}));
            benchmark::DoNotOptimize(x.hud->IsOverUI({1500.f, 100.f}));
            dragging = !dragging;
            x.hud->SetSelectionRect(dragging ? std::optional<RectF>(RectF{100, 100, 600, 300})
                                             : std::nullopt);
            ui.Input(x.scene);
            benchmark::DoNotOptimize(ui.BuildDrawList(x.scene).quads.size());
        },
        "allocs_per_frame");
    state.counters["quads"] = static_cast<double>(ui.BuildDrawList(d.scene).quads.size());
}
BENCHMARK(BM_InterfaceFrame)->Arg(12)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
