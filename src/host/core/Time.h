#pragma once
// Frame clock. The simulation reads the scaled delta; the interface reads unscaled values.
// Advance() starts a new frame; the application feeds it wall-clock time, tests a fixed step.
#include <cmath>

namespace VellmoorApp::Host {

class Time {
public:
    float DeltaTime() const { return _delta; }  // seconds, scaled
    float UnscaledDeltaTime() const { return _unscaledDelta; }
    float UnscaledTime() const { return static_cast<float>(_unscaledTime); }  // seconds since start
    float ScaledTime() const { return static_cast<float>(_scaledTime); }
    float TimeScale() const { return _timeScale; }
    // Below 0, NaN or infinite reads as 0 (paused): any of them would poison every delta.
    void SetTimeScale(float scale) {
        _timeScale = std::isfinite(scale) && scale > 0.f ? scale : 0.f;
    }
    long FrameCount() const { return _frameCount; }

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
