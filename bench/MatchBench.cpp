// One whole match frame (Scene::Step at 1/60 s: every component's update and late update, then
// the navigation step) with N gathering workers, beside a bare dtCrowd update of as many agents on
// the same navigation mesh walking the same routes. Counters: ratio (match frame over bare
// update), us_per_worker (match frame over workers), layer_us_per_worker (what the match costs
// beyond the bare update, over workers), bare_ms, in_cycle (workers still gathering at the end;
// every one of them should be). Each count runs three times; read the medians, as frame times on
// a shared machine wander by several per cent between runs (the ratio, timed in turns, less so).
//
// The match is a BaseGrid of 13 by 13 cells (a 380 by 380 map), the same map for every count. Ten
// seconds of game time pass before the timing, so the workers are spread over their cycle.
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

#include "BaseGrid.h"
#include "TimedInTurns.h"
#include "data/FootprintExtensions.h"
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

using namespace VellmoorApp;
using namespace VellmoorApp::Rts;

namespace {

constexpr float Dt = Bench::BaseGrid::Dt;
constexpr int WarmUpFrames = 600;  // 10 s of game time
constexpr int GridSide = 13;       // 169 bases fit; 2000 workers need 167

struct Match : Bench::BaseGrid {
    explicit Match(int workers) : BaseGrid(GridSide) {
        Populate(workers);
        Run(WarmUpFrames);
    }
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
        _range = match.WorkerDef()->interactRange;
        _gatherSeconds = match.WorkerDef()->gatherSeconds;

        for (const Bench::BaseGrid::Entry& e : match.Workers()) {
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
    const double workers = static_cast<double>(match.Workers().size());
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
