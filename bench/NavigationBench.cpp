// Navigation figures: baking the default ground, carving a building's obstacle, and one
// navigation step with many agents beside a bare dtCrowd update of the same agents on the same
// mesh (the counters bare_ms and layer_overhead_pct).
#include <benchmark/benchmark.h>
#include <recastnavigation/DetourCrowd.h>

#include <cmath>
#include <memory>
#include <vector>

#include "TimedInTurns.h"
#include "host/core/Scene.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/navigation/NavMeshObstacle.h"
#include "host/navigation/NavMeshSurface.h"
#include "host/navigation/Navigation.h"
#include "host/render/Primitive.h"

using namespace VellmoorApp::Host;

namespace {

constexpr float Dt = 1.f / 60.f;

Ref<NavMeshSurface> MakeGround(Scene& scene) {
    Ref<Object> ground = Primitive::Create(scene, PrimitiveKind::Cube);
    ground->GetTransform().SetLocalScale({120, 1, 120});
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    return ground->AddComponent<NavMeshSurface>();
}

void BM_BakeDefaultGround(benchmark::State& state) {
    Scene scene;
    Ref<NavMeshSurface> surface = MakeGround(scene);
    for (auto _ : state) {
        benchmark::DoNotOptimize(surface->Bake());
    }
    state.SetLabel("120 x 120 ground, 144 tiles, target <= 60 ms");
}
BENCHMARK(BM_BakeDefaultGround)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Adding a building obstacle and running the navigation step that rebuilds its tiles. Arg 0: 3 x 3
// in the middle of a tile; arg 1: 3 x 3 on a tile corner (four tiles); arg 2: 30 x 30 on a tile
// corner (carved as 3 x 3 pieces over 4 x 4 tiles); arg 3: a million wide (clipped to the map:
// all 144 tiles, in as many pieces).
void BM_PlaceBuildingObstacle(benchmark::State& state) {
    Scene scene;
    MakeGround(scene)->Bake();
    Navigation& nav = scene.System<Navigation>();
    const float tile = 64 * NavMeshSurface::Settings{}.cellSize;
    const float corner = -60.f + 6.f * tile;
    const Vec3 at = state.range(0) == 0 ? Vec3(corner - 0.5f * tile, 0, corner - 0.5f * tile)
                                        : Vec3(corner, 0, corner);
    static constexpr float Sides[] = {3.f, 3.f, 30.f, 1e6f};
    const float side = Sides[state.range(0)];
    for (auto _ : state) {
        Ref<Object> building = scene.CreateObject("Building");
        building->GetTransform().SetPosition(at);
        Ref<NavMeshObstacle> obstacle = building->AddComponent<NavMeshObstacle>();
        obstacle->SetCenter({0, 1, 0});
        obstacle->SetSize({side, 2, side});
        obstacle->SetCarving(true);
        nav.Simulate(scene);
        benchmark::DoNotOptimize(obstacle->IsCarved());

        state.PauseTiming();
        scene.Destroy(*building);
        scene.FlushDestroyed();
        nav.Simulate(scene);
        state.ResumeTiming();
    }
    static constexpr const char* Labels[] = {"one tile, target <= 0.5 ms",
                                             "four tiles, target <= 0.5 ms", "30 x 30, 16 tiles",
                                             "a million wide, the whole map"};
    state.SetLabel(Labels[state.range(0)]);
}
BENCHMARK(BM_PlaceBuildingObstacle)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// Two blocks of agents crossing the map head-on, equal priorities. Each iteration times one
// navigation step of the scene and, beside it, one update of a bare dtCrowd holding copies of
// the same agents (same parameters, positions and targets) on the same mesh.
void BM_NavigationStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Scene scene;
    MakeGround(scene)->Bake();
    Navigation& nav = scene.System<Navigation>();
    const int perSide = count / 2;
    const int columns = static_cast<int>(std::ceil(std::sqrt(perSide / 2.0)));
    std::vector<Ref<NavMeshAgent>> agents;
    for (int i = 0; i < count; ++i) {
        const int side = i < perSide ? -1 : 1;
        const int k = i < perSide ? i : i - perSide;
        const float x = side * (8.f + (k % columns) * 1.2f);
        const float z = -30.f + (k / columns) * 1.2f;
        Ref<Object> o = scene.CreateObject("Agent");
        o->GetTransform().SetPosition({x, 0, z});
        Ref<NavMeshAgent> agent = o->AddComponent<NavMeshAgent>();
        agent->SetAcceleration(30.f);
        agent->SetStoppingDistance(0.05f);
        agent->SetDestination({-side * 55.f, 0, z});
        agents.push_back(agent);
    }

    dtCrowd* ours = nav.DetourCrowd();
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> bare(dtAllocCrowd(), dtFreeCrowd);
    bare->init(Navigation::MaxAgents, Navigation::MaxAgentRadius, nav.DetourNavMesh());
    bare->setObstacleAvoidanceParams(0, ours->getObstacleAvoidanceParams(0));
    for (const auto& agent : agents) {
        const dtCrowdAgent* a = ours->getAgent(agent->CrowdIndex());
        const int idx = bare->addAgent(a->npos, &a->params);
        bare->requestMoveTarget(idx, a->targetRef, a->targetPos);
    }
    for (int i = 0; i < 30; ++i) {  // paths planned, blocks under way
        scene.GetTime().Advance(Dt);
        nav.Simulate(scene);
        bare->update(Dt, nullptr);
    }

    VellmoorApp::Bench::TimedInTurns turns;
    for (auto _ : state) {
        scene.GetTime().Advance(Dt);
        state.SetIterationTime(
            turns.Run([&] { nav.Simulate(scene); }, [&] { bare->update(Dt, nullptr); }));
    }
    const double oursSeconds = turns.OursSeconds();
    const double bareSeconds = turns.BareSeconds();
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = bareSeconds / n * 1e3;
    state.counters["layer_overhead_pct"] = (oursSeconds / bareSeconds - 1.0) * 100.0;
    state.counters["on_surface"] = nav.AgentsOnSurface();
}
BENCHMARK(BM_NavigationStep)
    ->Arg(100)
    ->Arg(500)
    ->Arg(2000)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
