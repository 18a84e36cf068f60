// BuildPlacer::UpdatePointer as the mouse drives it every frame while placing, against a
// registry of 500 entities: the snap, the site check (a geyser search first for a refinery),
// the ghost's move and its material from the world's cache. Counts every operator new made
// inside the timed loop: none is allowed, valid site or not.
#include <benchmark/benchmark.h>

#include "CountedAllocations.h"
#include "CrowdedRegistry.h"
#include "host/render/Camera.h"
#include "input/BuildPlacer.h"
#include "input/RtsCamera.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;

namespace {

using DefOf = std::shared_ptr<BuildingDef> DefaultDefSet::*;

struct Placing : Bench::CrowdedRegistry {
    Host::Ref<RtsCamera> rig;
    Host::Ref<BuildPlacer> placer;

    explicit Placing(DefOf def) {
        const Rig wired = AddPlacer();
        rig = wired.camera;
        placer = wired.placer;
        placer->Begin(defs.*def);
    }
};

// Alternates between two ground points, so that every update moves the ghost.
void Run(benchmark::State& state, DefOf def, Vec3 a, Vec3 b, bool valid) {
    Placing placing(def);
    BuildPlacer& placer = *placing.placer;
    placer.UpdatePointer(a);
    const bool aValid = placer.IsValid();
    placer.UpdatePointer(b);
    if (aValid != valid || placer.IsValid() != valid) {
        state.SkipWithError("a site does not judge as the benchmark expects");
        return;
    }
    const long long before = Bench::Allocations();
    bool flip = false;
    for (auto _ : state) {
        placer.UpdatePointer(flip ? a : b);
        flip = !flip;
        benchmark::DoNotOptimize(placer.IsValid());
    }
    const long long allocations = Bench::Allocations() - before;
    state.counters["allocs_per_update"] = benchmark::Counter(
        static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["entities"] = static_cast<double>(placing.world->Entities().size());
}

// The whole registry is walked and nothing blocks.
void BM_UpdatePointerValidSite(benchmark::State& state) {
    Run(state, &DefaultDefSet::Barracks, {54.1f, 0.f, 20.2f}, {53.9f, 0.f, 19.4f}, true);
}
BENCHMARK(BM_UpdatePointerValidSite);

// Blocked only by the last registered entity, a geyser: red, and the whole registry walked.
void BM_UpdatePointerBlockedSite(benchmark::State& state) {
    Run(state, &DefaultDefSet::Barracks, {34.1f, 0.f, 56.f}, {33.9f, 0.f, 55.8f}, false);
}
BENCHMARK(BM_UpdatePointerBlockedSite);

// A refinery snapping onto a free geyser: the geyser search, then the check.
void BM_UpdatePointerRefineryOnGeyser(benchmark::State& state) {
    Run(state, &DefaultDefSet::Refinery, {-2.f, 0.f, 54.f}, {-1.f, 0.f, 57.f}, true);
}
BENCHMARK(BM_UpdatePointerRefineryOnGeyser);

}  // namespace
