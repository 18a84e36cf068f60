// The three moments of a match whose cost grows with its size: start-up (laying the bases and
// spawning the workers on an already baked ground), the first frame (which starts every
// component and carries out the destruction of every visual's default collider) and teardown
// (the scene destroyed with everything in it). A BaseGrid of 19 by 19 cells (548 by 548) for
// every count, so only the number of things changes. Each iteration builds a fresh match; the
// bake is not timed. Counters: startup_ms, first_frame_ms, teardown_ms (means per iteration);
// the manual time is their sum. Targets: each figure at 4000 workers at most 4.5 times its
// figure at 1000. Beside them, the cost of one destruction in a scene of many objects.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "BaseGrid.h"
#include "host/core/Object.h"
#include "host/core/Scene.h"

using namespace VellmoorApp;

namespace {

constexpr int GridSide = 19;  // 361 bases fit; 4000 workers need 334

double SecondsOf(const auto& run) {
    const auto t0 = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_MatchLifetime(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    double startup = 0.0;
    double firstFrame = 0.0;
    double teardown = 0.0;
    double workers = 0.0;
    for (auto _ : state) {
        auto match = std::make_unique<Bench::BaseGrid>(GridSide);
        const double s = SecondsOf([&] { match->Populate(count); });
        const double f = SecondsOf([&] { match->Run(1); });
        workers = static_cast<double>(match->Workers().size());
        const double t = SecondsOf([&] { match.reset(); });
        startup += s;
        firstFrame += f;
        teardown += t;
        state.SetIterationTime(s + f + t);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["workers"] = workers;
    state.counters["startup_ms"] = startup / n * 1e3;
    state.counters["first_frame_ms"] = firstFrame / n * 1e3;
    state.counters["teardown_ms"] = teardown / n * 1e3;
    state.SetLabel("targets: each figure at 4000 at most 4.5 x its figure at 1000");
}
BENCHMARK(BM_MatchLifetime)
    ->Arg(1000)
    ->Arg(4000)
    ->Iterations(3)
    ->Repetitions(3)  // this machine is noisy: read the medians
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One destruction carried out in a scene of N objects (each with a component in the update pass):
// what a mined-out patch costs the flush. Should not grow with N.
void BM_FlushOneOfMany(benchmark::State& state) {
    struct Ticker final : Host::Component {
        void Update() override {}
    };
    Host::Scene scene;
    for (int i = 0; i < state.range(0); ++i) {
        scene.CreateObject("Filler")->AddComponent<Ticker>();
    }
    for (auto _ : state) {
        Host::Ref<Host::Object> doomed = scene.CreateObject("Doomed");
        doomed->AddComponent<Ticker>();
        scene.Destroy(*doomed);
        scene.FlushDestroyed();
    }
    state.SetLabel("target: flat in the number of objects");
}
BENCHMARK(BM_FlushOneOfMany)->Arg(1000)->Arg(16000)->Unit(benchmark::kMicrosecond);

}  // namespace
