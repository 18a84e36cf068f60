#pragma once
// Times our step and a bare reference step once each per iteration, alternating which goes first,
// so neither always runs on caches the other has just warmed.
#include <chrono>

namespace VellmoorApp::Bench {

class TimedInTurns {
public:
    // Runs both once; answers the seconds ours took this time.
    template <class Ours, class Bare>
    double Run(Ours&& ours, Bare&& bare) {
        using Clock = std::chrono::steady_clock;
        double oursNow = 0.0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool runOurs = (turn == 0) == _oursFirst;
            const auto t0 = Clock::now();
            if (runOurs) {
                ours();
            } else {
                bare();
            }
            const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
            (runOurs ? _oursSeconds : _bareSeconds) += seconds;
            oursNow = runOurs ? seconds : oursNow;
        }
        _oursFirst = !_oursFirst;
        return oursNow;
    }

    double OursSeconds() const { return _oursSeconds; }  // summed over every Run
    double BareSeconds() const { return _bareSeconds; }

private:
    bool _oursFirst = true;
    double _oursSeconds = 0.0;
    double _bareSeconds = 0.0;
};

}  // namespace VellmoorApp::Bench
