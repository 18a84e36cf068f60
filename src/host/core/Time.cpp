#include "host/core/Time.h"

#include <algorithm>
#include <limits>

namespace VellmoorApp::Host {

void Time::Advance(float unscaledDelta) {
    if (!(unscaledDelta > 0.f) || !std::isfinite(unscaledDelta)) {
        unscaledDelta = 0.f;
    }
    _unscaledDelta = unscaledDelta;
    // Finite whatever the product: an infinite delta turns into NaN at the first subtraction.
    _delta = std::min(unscaledDelta * _timeScale, std::numeric_limits<float>::max());
    _unscaledTime += unscaledDelta;
    _scaledTime += _delta;
    ++_frameCount;
}

}  // namespace VellmoorApp::Host
