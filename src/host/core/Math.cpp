/*
 * Hashes colours in step with their equality, builds rotations from angles in degrees and formats
 * vectors as text.
 */
#include "host/core/Math.h"

#include <bit>
#include <cstdint>
#include <cstdio>

namespace VellmoorApp::Host {

std::size_t RgbaHash::operator()(const Rgba& c) const noexcept {
    // Hash the bit patterns; +0 and -0 compare equal, so fold them together first.
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f == 0.f ? 0.f : f); };
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint32_t v : {bits(c.r), bits(c.g), bits(c.b), bits(c.a)}) {
        // Multiplying after each xor makes the order of the components count, so colours with
        // swapped channels follow different paths.
        h = (h ^ v) * 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
}

Quat Euler(float xDeg, float yDeg, float zDeg) {
    const Quat qx = glm::angleAxis(glm::radians(xDeg), Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(glm::radians(yDeg), Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(glm::radians(zDeg), Vec3(0, 0, 1));
    // A quaternion product applies its rightmost factor first, so swapping factors changes the
    // rotation.
    return qy * qx * qz;
}

Quat Euler(Vec3 degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

std::string ToString(Vec3 v) {
    char buf[96];
    // snprintf stops at the end of the buffer, so very large values are cut short.
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

std::string ToString(Vec2 v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", v.x, v.y);
    return buf;
}

}  // namespace VellmoorApp::Host
