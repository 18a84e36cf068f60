// The input controller over a match with 2000 of the player's units standing in view: a left
// click's pick (a collider under the pointer, and the screen-distance fallback over every unit
// when only the ground is), a box selection, and one frame with the mouse still and nothing
// pressed. Counts every operator new made inside the timed loops: a pick makes none once the
// ray's hit buffer has grown.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "CountedAllocations.h"
#include "data/DefaultDefs.h"
#include "data/GameConfig.h"
#include "data/GameWorld.h"
#include "entities/Unit.h"
#include "host/core/Scene.h"
#include "host/core/Screen.h"
#include "host/input/VirtualInput.h"
#include "host/physics/Physics.h"
#include "host/render/Camera.h"
#include "hud/Hud.h"
#include "input/InputController.h"
#include "input/RtsCamera.h"
#include "startup/GameBootstrap.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;

namespace {

constexpr int UnitCount = 2000;
constexpr float Frame = 1.f / 60.f;

// A match from the default content on a 1920 x 1080 screen, wired for play, the starting
// workers standing still and the mouse resting over the map.
struct QuietMatch {
    Host::Scene scene;
    DefaultDefSet defs = DefaultDefs::Create();
    Host::VirtualInput input{scene};
    Host::Ref<GameBootstrap> bootstrap;
    Host::Ref<InputController> controller;
    Host::Ref<RtsCamera> rig;

    QuietMatch() {
        scene.System<Host::Screen>().SetSize(1920, 1080);
        input.MoveMouse({960.f, 600.f});
        defs.Config->autoStartMining = false;
        bootstrap = scene.CreateObject("Bootstrap")->AddComponent<GameBootstrap>();
        bootstrap->config = defs.Config;
        scene.Step(Frame);
        controller = bootstrap->GetObject().GetComponent<InputController>();
        rig = Host::Camera::Main(scene)->GetComponent<RtsCamera>();
        if (!controller || !rig) {
            std::abort();
        }
    }
    Vec2 ScreenOf(Vec3 world) const {
        const Vec3 s = rig->Cam()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
};

// The same with 2000 soldiers in a 50 x 40 grid around the camera's focus.
struct UnitField : QuietMatch {
    Host::Ref<Unit> firstUnit;

    UnitField() {
        rig->ZoomBy(2.f);  // as far out as the rig goes, so that the field is in view
        const std::shared_ptr<PlayerState>& player = bootstrap->World()->Player();
        int spawned = 0;
        for (int row = 0; row < 40; ++row) {
            for (int col = 0; col < 50; ++col) {
                const Vec3 at{-52.f + 1.2f * static_cast<float>(col), 0.f,
                              -55.f + 1.2f * static_cast<float>(row)};
                if (Host::Ref<Unit> u = Unit::Spawn(defs.Soldier, player, at)) {
                    firstUnit = firstUnit ? firstUnit : u;
                    ++spawned;
                }
            }
        }
        scene.Step(Frame);
        if (spawned != UnitCount) {
            std::abort();
        }
    }
};

UnitField& Field() {
    static UnitField field;  // built once: 2000 agents take a while to spawn
    return field;
}

template <class F>
void Count(benchmark::State& state, F&& body, int units = UnitCount) {
    body();  // grows the reused buffers
    const long long before = Bench::Allocations();
    for (auto _ : state) {
        body();
    }
    state.counters["allocs_per_op"] =
        benchmark::Counter(static_cast<double>(Bench::Allocations() - before) /
                           static_cast<double>(state.iterations()));
    state.counters["units"] = units;
}

// The pointer on a unit: the ray's nearest entity decides.
void BM_PickColliderHit(benchmark::State& state) {
    UnitField& f = Field();
    const Vec2 at = f.ScreenOf(f.firstUnit->GetTransform().Position() + Vec3(0.f, 1.f, 0.f));
    if (!f.controller->PickEntity(at, 24.f)) {
        state.SkipWithError("nothing under the unit's point");
        return;
    }
    Count(state, [&] { benchmark::DoNotOptimize(f.controller->PickEntity(at, 24.f)); });
}
BENCHMARK(BM_PickColliderHit);

// The pointer on open ground far from the field: one projection per unit.
void BM_PickFallbackOverEveryUnit(benchmark::State& state) {
    UnitField& f = Field();
    const Vec2 at = f.ScreenOf({40.f, 0.f, 20.f});
    if (f.controller->PickEntity(at, 24.f)) {
        state.SkipWithError("something picked on open ground");
        return;
    }
    Count(state, [&] { benchmark::DoNotOptimize(f.controller->PickEntity(at, 24.f)); });
}
BENCHMARK(BM_PickFallbackOverEveryUnit);

// For comparison: the host's ray cast alone, over every collider of the scene.
void BM_RaycastAllOnly(benchmark::State& state) {
    UnitField& f = Field();
    const Vec2 at = f.ScreenOf({40.f, 0.f, 20.f});
    std::vector<Host::RaycastHit> hits;
    Count(state, [&] {
        Host::Physics::RaycastAll(f.scene, f.rig->Cam()->ScreenPointToRay(at), 500.f, hits);
        benchmark::DoNotOptimize(hits.data());
    });
}
BENCHMARK(BM_RaycastAllOnly);

// A box over the whole screen takes every unit in view; a small one a handful.
void BM_BoxSelect(benchmark::State& state) {
    UnitField& f = Field();
    const RectF rect =
        state.range(0) != 0 ? RectF{0.f, 0.f, 1920.f, 1080.f} : RectF{560.f, 380.f, 200.f, 120.f};
    Count(state, [&] { f.controller->BoxSelect(rect); });
    state.counters["selected"] =
        static_cast<double>(f.bootstrap->World()->Selection().Items().size());
    f.bootstrap->World()->Selection().Set(nullptr);
}
BENCHMARK(BM_BoxSelect)->Arg(1)->Arg(0);

// A whole scene frame with the mouse still and nothing pressed, with the controller and then
// without it: the difference is the controller's frame. The display is switched off in both, so
// that its periodic refresh does not blur the figures.
void FrameNoPress(benchmark::State& state, bool withController) {
    static QuietMatch f;
    Host::Ref<Hud> hud = f.scene.Find("Hud")->GetComponent<Hud>();
    hud->SetEnabled(false);
    f.controller->SetEnabled(withController);
    Count(
        state, [&] { f.scene.Step(Frame); }, 0);
    f.controller->SetEnabled(true);
    hud->SetEnabled(true);
}
void BM_FrameNoPress(benchmark::State& state) {
    FrameNoPress(state, true);
}
BENCHMARK(BM_FrameNoPress);
void BM_FrameNoPressWithoutController(benchmark::State& state) {
    FrameNoPress(state, false);
}
BENCHMARK(BM_FrameNoPressWithoutController);

}  // namespace
