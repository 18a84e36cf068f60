// Placement::Check as the ghost runs it every frame, against a registry of 500 entities, and the
// free-geyser search. Counts every operator new made inside the timed loop: the check must make
// none for a free site, and Refusal none at all.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

#include "data/BuildingDef.h"
#include "data/DefaultDefs.h"
#include "data/GameWorld.h"
#include "data/PlayerState.h"
#include "entities/Building.h"
#include "entities/ResourceNode.h"
#include "host/core/Scene.h"
#include "orders/Placement.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
// GCC cannot see that every pointer reaching these came from the malloc in operator new above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;

namespace {

constexpr int EntityCount = 500;

// 460 small buildings on a grid, 32 mineral patches and 8 geysers: 500 registered entities.
struct Match {
    Host::Scene scene;
    DefaultDefSet defs = DefaultDefs::Create();
    Host::Ref<GameWorld> world = GameWorld::Create(scene, defs.Config);
    std::shared_ptr<PlayerState> player = std::make_shared<PlayerState>(defs.Race);
    std::shared_ptr<BuildingDef> hut = std::make_shared<BuildingDef>(*defs.SupplyTower);

    Match() {
        hut->size = {2.f, 1.f, 2.f};
        int made = 0;
        for (int row = 0; row < 20 && made < 460; ++row) {
            for (int col = 0; col < 25 && made < 460; ++col, ++made) {
                Building::Place(hut, player, {-50.f + 4.f * col, 0.f, -40.f + 4.f * row}, nullptr,
                                true);
            }
        }
        for (int i = 0; i < 32; ++i) {
            ResourceNode::Create(ResourceType::Minerals, {-58.f + 3.5f * i, 0.f, 50.f}, 1500);
        }
        for (int i = 0; i < 8; ++i) {
            ResourceNode::Create(ResourceType::Gas, {-50.f + 12.f * i, 0.f, 56.f}, 2500);
        }
        scene.Step(1.f / 60.f);
        if (world->Entities().size() != EntityCount) {
            std::abort();
        }
    }
};

template <class F>
void Run(benchmark::State& state, F&& check) {
    Match match;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(check(match));
    }
    const long long allocations = g_allocations.load() - before;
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
