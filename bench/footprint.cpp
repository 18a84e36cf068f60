// Footprint geometry as workers use it every frame: distance and approach point against an
// entity (virtual reads through the scene object) and against a stored rectangle.
#include <benchmark/benchmark.h>

#include <memory>

#include "data/FootprintExtensions.h"
#include "data/GameConfig.h"
#include "data/GameWorld.h"
#include "data/RectFootprint.h"
#include "host/core/Scene.h"
#include "support/TestEntity.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;

namespace {

void BM_DistanceToRect(benchmark::State& state) {
    const RectFootprint f(Vec3(5, 0, 7), Vec3(3, 2, 3));
    Vec3 p(0, 0, 0);
    for (auto _ : state) {
        // The rectangle stays fixed while the point creeps along X, so each call gets a new
        // argument and the result of one pass cannot stand in for the next.
        p.x += 0.001f;
        benchmark::DoNotOptimize(FootprintExtensions::DistanceTo(f, p));
    }
}
BENCHMARK(BM_DistanceToRect);

void BM_ApproachPointRect(benchmark::State& state) {
    const RectFootprint f(Vec3(5, 0, 7), Vec3(3, 2, 3));
    Vec3 p(0, 0, 0);
    for (auto _ : state) {
        // Moving along Z with x held at 0 keeps the point beside a rectangle placed around x = 5,
        // so this times the path for outside points, not the branch for points within.
        p.z += 0.001f;
        benchmark::DoNotOptimize(FootprintExtensions::ApproachPoint(f, p, 0.8f));
    }
}
BENCHMARK(BM_ApproachPointRect);

void BM_DistanceToEntity(benchmark::State& state) {
    Host::Scene scene;
    GameWorld::Create(scene, std::make_shared<GameConfig>());
    Host::Ref<Host::Object> o = scene.CreateObject("Entity");
    o->GetTransform().SetPosition({5, 0, 7});
    Host::Ref<Rts::Testing::TestEntity> e = o->AddComponent<Rts::Testing::TestEntity>();
    e->Init(0.8f);
    // Scene, world and entity are set up before the loop, so only the distance is timed.
    // DistanceTo reads the centre and the half size once each through this interface reference.
    const IFootprint& f = *e;
    Vec3 p(0, 0, 0);
    for (auto _ : state) {
        p.x += 0.001f;
        benchmark::DoNotOptimize(FootprintExtensions::DistanceTo(f, p));
    }
}
BENCHMARK(BM_DistanceToEntity);

}  // namespace
