#pragma once
// Frame clock. The simulation reads the scaled delta; the interface reads unscaled values.
// Advance() starts a new frame; the application feeds it wall-clock time, tests a fixed step.

namespace VellmoorApp::Host {

class Time {
public:
    float DeltaTime() const { return _delta; }  // seconds, scaled
    float UnscaledDeltaTime() const { return _unscaledDelta; }
    float UnscaledTime() const { return static_cast<float>(_unscaledTime); }  // seconds since start
    float ScaledTime() const { return static_cast<float>(_scaledTime); }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0.f ? 0.f : scale; }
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
