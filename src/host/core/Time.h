#pragma once
// Frame clock. The simulation reads the scaled delta; the interface reads unscaled values.
// Advance() starts a new frame; the application feeds it wall-clock time, tests a fixed step.
#include <algorithm>
#include <cmath>

namespace VellmoorApp::Host {

class Time {
public:
    float DeltaTime() const { return _delta; }  // seconds, scaled
    float UnscaledDeltaTime() const { return _unscaledDelta; }
    float UnscaledTime() const { return static_cast<float>(_unscaledTime); }  // seconds since start
    float ScaledTime() const { return static_cast<float>(_scaledTime); }
    float TimeScale() const { return _timeScale; }
    // The fastest the clock runs; a larger scale reads as this. A scaled frame must stay a span
    // the simulation can follow: the navigation step takes at most a few seconds a frame.
    static constexpr float MaxTimeScale = 100.f;
    // Below 0, NaN or infinite reads as 0 (paused): any of them would poison every delta.
    void SetTimeScale(float scale) {
        _timeScale = std::isfinite(scale) && scale > 0.f ? std::min(scale, MaxTimeScale) : 0.f;
    }
    long FrameCount() const { return _frameCount; }

    // A negative, NaN or infinite delta counts as 0.
    void Advance(float unscaledDelta);

private:
    float _delta = 0.f;
    float _unscaledDelta = 0.f;
    double _unscaledTime = 0.0;
    double _scaledTime = 0.0;
    float _timeScale = 1.f;
    long _frameCount = 0;
};

}  // namespace VellmoorApp::Host
