// Placement::Check as the ghost runs it every frame, against a registry of 500 entities, and the
// free-geyser search. Counts every operator new made inside the timed loop: the check must make
// none for a free site, and Refusal none at all.
#include <benchmark/benchmark.h>

#include "CountedAllocations.h"
#include "CrowdedRegistry.h"
#include "orders/Placement.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;

namespace {

using Match = Bench::CrowdedRegistry;

template <class F>
void Run(benchmark::State& state, F&& check) {
    Match match;
    const long long before = Bench::Allocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(check(match));
    }
    const long long allocations = Bench::Allocations() - before;
    state.counters["allocs_per_check"] = benchmark::Counter(
        static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["entities"] = static_cast<double>(match.world->Entities().size());
}

void BM_CheckFreeSite(benchmark::State& state) {
    Run(state, [](Match& m) { return Placement::Check(*m.defs.Barracks, {54, 0, 20}, nullptr); });
}
BENCHMARK(BM_CheckFreeSite);

// Blocked only by the last registered entity, a geyser: the whole registry is walked.
void BM_CheckBlockedSite(benchmark::State& state) {
    Run(state, [](Match& m) { return Placement::Check(*m.defs.Barracks, {34, 0, 56}, nullptr); });
}
BENCHMARK(BM_CheckBlockedSite);

void BM_RefusalBlockedSite(benchmark::State& state) {
    Run(state, [](Match& m) { return Placement::Refusal(*m.defs.Barracks, {34, 0, 56}, nullptr); });
}
BENCHMARK(BM_RefusalBlockedSite);

void BM_FindGeyserNear(benchmark::State& state) {
    Run(state, [](Match&) { return Placement::FindGeyserNear({-2, 0, 54}, 4.f).Present(); });
}
BENCHMARK(BM_FindGeyserNear);

}  // namespace
