#include "host/core/Time.h"

namespace VellmoorApp::Host {

void Time::Advance(float unscaledDelta) {
    if (!(unscaledDelta > 0.f)) {
        unscaledDelta = 0.f;
    }
    _unscaledDelta = unscaledDelta;
    _delta = unscaledDelta * _timeScale;
    _unscaledTime += unscaledDelta;
    _scaledTime += _delta;
    ++_frameCount;
}

}  // namespace VellmoorApp::Host
