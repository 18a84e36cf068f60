// One whole match frame (Scene::Step at 1/60 s: every component's update and late update, then
// the navigation step) with N gathering workers, beside a bare dtCrowd update of as many agents on
// the same navigation mesh walking the same routes. Counters: ratio (match frame over bare
// update), us_per_worker (match frame over workers), layer_us_per_worker (what the match costs
// beyond the bare update, over workers), bare_ms, in_cycle (workers still gathering at the end;
// every one of them should be). Each count runs three times; read the medians, as frame times on
// a shared machine wander by several per cent between runs (the ratio, timed in turns, less so).
//
// The match is a grid of complete bases on a 380 by 380 map, the same map for every count: each
// base is a main base with its arc of eight mineral patches and two geysers laid as start-up lays
// its one, and twelve workers spawned at its spawn point and sent to its patches in turn (the
// last base takes what is left of the count). Ten seconds of game time pass before the timing,
// so the workers are spread over their cycle.
//
// The bare crowd holds a copy of every worker's agent (position, parameters, target) and drives
// it round the same cycle with the least logic that does it: walk to the patch, stand for the
// gather time, walk to the base, and back, arriving at the worker's range of each footprint.
#include <benchmark/benchmark.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cmath>
#include <memory>
#include <vector>

#include <glm/trigonometric.hpp>

#include "TimedInTurns.h"
#include "data/DefaultDefs.h"
#include "data/FootprintExtensions.h"
#include "data/GameConfig.h"
#include "data/GameWorld.h"
#include "data/PlayerState.h"
#include "data/RectFootprint.h"
#include "data/UnitDef.h"
#include "entities/Building.h"
#include "entities/ResourceNode.h"
#include "entities/Unit.h"
#include "entities/Worker.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"
#include "host/navigation/NavMeshAgent.h"
#include "host/navigation/NavMeshSurface.h"
#include "host/navigation/Navigation.h"
#include "host/render/Primitive.h"

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;

namespace {

constexpr float Dt = 1.f / 60.f;
constexpr int WarmUpFrames = 600;  // 10 s of game time
constexpr int WorkersPerBase = 12;
constexpr int GridSide = 13;      // 169 bases fit; 2000 workers need 167
constexpr float CellSize = 28.f;  // a base and its resources span about 22 by 22
constexpr float MapSide = GridSide * CellSize + 16.f;

// A base as start-up lays one, around its main building.
constexpr float PatchDistance = 8.5f;
constexpr float ArcStartDeg = 155.f;
constexpr float ArcSpanDeg = 140.f;
constexpr int PatchesPerBase = 8;
constexpr Vec3 GeyserOffsets[] = {{11.f, 0.f, -3.f}, {-3.f, 0.f, 11.f}};
constexpr float SpawnJitter = 0.6f;
// The resources reach 9.2 from the main building on one side and 12.3 on the other.
constexpr float BaseShift = -1.55f;

struct Match {
    explicit Match(int workers) {
        DefaultDefSet defs = DefaultDefs::Create();
        worker = defs.Worker;
        defs.Config->mapSize = {MapSide, MapSide};
        world = GameWorld::Create(scene, defs.Config);
        player = std::make_shared<PlayerState>(defs.Race);
        world->SetPlayer(player);

        Host::Ref<Host::Object> ground = Host::Primitive::Create(scene, PrimitiveKind::Cube);
        ground->SetName("Ground");
        ground->GetTransform().SetParent(&world->GetTransform(), false);
        ground->GetTransform().SetLocalPosition({0.f, -0.5f, 0.f});
        ground->GetTransform().SetLocalScale({MapSide, 1.f, MapSide});
        Host::Ref<Host::NavMeshSurface> surface = ground->AddComponent<Host::NavMeshSurface>();
        surface->Bake();
        world->SetSurface(surface);

        Host::Random& random = scene.GetRandom();
        for (int b = 0; b * WorkersPerBase < workers; ++b) {
            const float origin = -0.5f * GridSide * CellSize + 0.5f * CellSize + BaseShift;
            const Vec3 at{origin + CellSize * static_cast<float>(b % GridSide), 0.f,
                          origin + CellSize * static_cast<float>(b / GridSide)};
            Host::Ref<Building> base = Building::Place(defs.MainBase, player, at, nullptr, true);
            std::vector<Host::Ref<ResourceNode>> patches;
            for (int i = 0; i < PatchesPerBase; ++i) {
                const float a = glm::radians(ArcStartDeg + ArcSpanDeg * static_cast<float>(i) /
                                                               (PatchesPerBase - 1));
                patches.push_back(ResourceNode::Create(
                    ResourceType::Minerals,
                    at + Vec3(PatchDistance * std::cos(a), 0.f, PatchDistance * std::sin(a)),
                    defs.Config->mineralPerPatch));
            }
            for (const Vec3& offset : GeyserOffsets) {
                ResourceNode::Create(ResourceType::Gas, at + offset, defs.Config->gasPerGeyser);
            }
            const int here = std::min(WorkersPerBase, workers - b * WorkersPerBase);
            for (int i = 0; i < here; ++i) {
                const float jx = random.Range(-SpawnJitter, SpawnJitter);
                const float jz = random.Range(-SpawnJitter, SpawnJitter);
                const Vec3 p = base->FindSpawnPoint();
                Host::Ref<Worker> w =
                    Unit::Spawn(defs.Worker, player, {p.x + jx, p.y, p.z + jz}).As<Worker>();
                if (!w) {
                    continue;
                }
                player->UseSupply(defs.Worker->supplyCost);
                w->OrderGather(patches[static_cast<std::size_t>(i) % patches.size()]);
                workerList.push_back({w, base});
            }
        }
        for (int i = 0; i < WarmUpFrames; ++i) {
            scene.Step(Dt);
        }
    }

    int InCycle() const {
        int n = 0;
        for (const auto& [w, base] : workerList) {
            const Worker::State s = w->CurrentState();
            n += s == Worker::State::ToNode || s == Worker::State::Gathering ||
                         s == Worker::State::Returning
                     ? 1
                     : 0;
        }
        return n;
    }

    struct Entry {
        Host::Ref<Worker> worker;
        Host::Ref<Building> base;
    };

    Host::Scene scene;
    std::shared_ptr<UnitDef> worker;
    Host::Ref<GameWorld> world;
    std::shared_ptr<PlayerState> player;
    std::vector<Entry> workerList;
};

// The bare crowd and the little it takes to walk the gather cycle.
class BareCrowd {
public:
    explicit BareCrowd(const Match& match) : _crowd(dtAllocCrowd(), dtFreeCrowd) {
        const Host::Navigation& nav = *match.scene.FindSystem<Host::Navigation>();
        dtCrowd* ours = nav.DetourCrowd();
        _query = nav.DetourQuery();
        _crowd->init(Host::Navigation::MaxAgents, Host::Navigation::MaxAgentRadius,
                     nav.DetourNavMesh());
        _crowd->setObstacleAvoidanceParams(0, ours->getObstacleAvoidanceParams(0));
        _range = match.worker->interactRange;
        _gatherSeconds = match.worker->gatherSeconds;

        for (const Match::Entry& e : match.workerList) {
            const Host::NavMeshAgent* agent = e.worker->GetComponent<Host::NavMeshAgent>().Get();
            if (!agent || agent->CrowdIndex() < 0 || !e.worker->Node()) {
                continue;
            }
            const dtCrowdAgent* a = ours->getAgent(agent->CrowdIndex());
            const ResourceNode& node = *e.worker->Node();
            const Building& base = *e.base;
            Agent b{_crowd->addAgent(a->npos, &a->params),
                    RectFootprint(node.FootprintCenter(), node.FootprintHalfSize()),
                    RectFootprint(base.FootprintCenter(), base.FootprintHalfSize()),
                    Target(FootprintExtensions::ApproachPoint(node, base.GetTransform().Position(),
                                                              0.8f)),
                    Target(FootprintExtensions::ApproachPoint(base, node.GetTransform().Position(),
                                                              0.8f))};
            switch (e.worker->CurrentState()) {
                case Worker::State::Returning:
                    b.phase = Phase::Returning;
                    Request(b, b.toBase);
                    break;
                case Worker::State::Gathering:
                    b.phase = Phase::Gathering;
                    b.timer = 0.5f * _gatherSeconds;
                    break;
                default:
                    b.phase = Phase::ToNode;
                    Request(b, b.toNode);
                    break;
            }
            _agents.push_back(b);
        }
    }

    void Update(float dt) {
        _crowd->update(dt, nullptr);
        for (Agent& b : _agents) {
            const float* p = _crowd->getAgent(b.index)->npos;
            const Vec3 at{p[0], p[1], p[2]};
            switch (b.phase) {
                case Phase::ToNode:
                    if (FootprintExtensions::DistanceTo(b.node, at) <= _range) {
                        _crowd->resetMoveTarget(b.index);
                        b.phase = Phase::Gathering;
                        b.timer = _gatherSeconds;
                    }
                    break;
                case Phase::Gathering:
                    b.timer -= dt;
                    if (b.timer <= 0.f) {
                        b.phase = Phase::Returning;
                        Request(b, b.toBase);
                    }
                    break;
                case Phase::Returning:
                    if (FootprintExtensions::DistanceTo(b.base, at) <= _range) {
                        b.phase = Phase::ToNode;
                        Request(b, b.toNode);
                    }
                    break;
            }
        }
    }

    int Size() const { return static_cast<int>(_agents.size()); }

private:
    enum class Phase { ToNode, Gathering, Returning };
    struct Point {
        dtPolyRef ref = 0;
        float pos[3] = {0.f, 0.f, 0.f};
    };
    struct Agent {
        int index;
        RectFootprint node;
        RectFootprint base;
        Point toNode;
        Point toBase;
        Phase phase = Phase::ToNode;
        float timer = 0.f;
    };

    Point Target(Vec3 at) const {
        Point t;
        const float center[3] = {at.x, at.y, at.z};
        const float half[3] = {2.f, 2.f, 2.f};
        dtQueryFilter filter;
        _query->findNearestPoly(center, half, &filter, &t.ref, t.pos);
        return t;
    }
    void Request(const Agent& b, const Point& t) {
        _crowd->requestMoveTarget(b.index, t.ref, t.pos);
    }

    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> _crowd;
    dtNavMeshQuery* _query = nullptr;
    std::vector<Agent> _agents;
    float _range = 1.2f;
    float _gatherSeconds = 2.f;
};

void BM_MatchFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Match match(count);
    BareCrowd bare(match);
    for (int i = 0; i < 30; ++i) {  // the bare agents' first paths planned
        bare.Update(Dt);
    }

    Bench::TimedInTurns turns;
    for (auto _ : state) {
        state.SetIterationTime(turns.Run([&] { match.scene.Step(Dt); }, [&] { bare.Update(Dt); }));
    }
    const double matchSeconds = turns.OursSeconds();
    const double bareSeconds = turns.BareSeconds();
    const double n = static_cast<double>(state.iterations());
    const double workers = static_cast<double>(match.workerList.size());
    state.counters["workers"] = workers;
    state.counters["bare_agents"] = bare.Size();
    state.counters["bare_ms"] = bareSeconds / n * 1e3;
    state.counters["ratio"] = matchSeconds / bareSeconds;
    state.counters["us_per_worker"] = matchSeconds / n / workers * 1e6;
    state.counters["layer_us_per_worker"] = (matchSeconds - bareSeconds) / n / workers * 1e6;
    state.counters["in_cycle"] = match.InCycle();
    state.SetLabel("targets: ratio <= 1.3 at 1000; us_per_worker within 15% of 1000's");
}
BENCHMARK(BM_MatchFrame)
    ->Arg(12)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(300)
    ->Repetitions(3)  // this machine is noisy: read the medians
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
