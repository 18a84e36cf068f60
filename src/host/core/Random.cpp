#include "host/core/Random.h"

namespace VellmoorApp::Host {

float Random::Range(float min, float max) {
    // Our own mapping (not std::uniform_real_distribution) so results match across standard
    // libraries.
    const double u = static_cast<double>(_engine()) / 4294967295.0;
    const float v = static_cast<float>(min + (static_cast<double>(max) - min) * u);
    return v < min ? min : (v > max ? max : v);
}

}  // namespace VellmoorApp::Host
