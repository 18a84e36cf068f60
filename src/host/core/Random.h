#pragma once
// Seedable uniform random numbers. The same seed gives the same sequence on every platform.
#include <cstdint>
#include <random>

namespace VellmoorApp::Host {

class Random {
public:
    explicit Random(std::uint32_t seed = 0x5EEDu) : _engine(seed) {}
    void Seed(std::uint32_t seed) { _engine.seed(seed); }
    // Uniform in the closed range [min, max].
    float Range(float min, float max);

private:
    std::mt19937 _engine;
};

}  // namespace VellmoorApp::Host
