#pragma once
// Shared value types of the platform: GLM vectors, colours, rectangles, rotations.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace VellmoorApp::Host {

using Vec2 = glm::vec2;  // on the ground: x = world X, y = world Z
using Vec3 = glm::vec3;  // y is up
using Quat = glm::quat;
using Mat4 = glm::mat4;

// A colour of four components in 0..1; equality is exact, component by component.
struct Rgba {
    float r = 0.f, g = 0.f, b = 0.f, a = 1.f;

    friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct RgbaHash {
    std::size_t operator()(const Rgba& c) const noexcept;
};

// A rectangle given by its minimum corner, width and height.
struct RectF {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    friend bool operator==(const RectF&, const RectF&) = default;
};

// v limited to [lo, hi], the lower bound tested first: unlike std::clamp it is defined when
// lo > hi (a negative half size) and answers lo there. NaN counts as below the range, so the
// answer always lies within it.
inline float Clamp(float v, float lo, float hi) {
    return !(v >= lo) ? lo : (v > hi ? hi : v);
}

// Rotation from Euler angles in degrees, applied Z, then X, then Y (yaw last). A positive yaw
// turns +Z toward +X.
Quat Euler(float xDeg, float yDeg, float zDeg);
Quat Euler(Vec3 degrees);

// "(1.00, 2.00, 3.00)": the text form used in log messages.
std::string ToString(Vec3 v);
std::string ToString(Vec2 v);

}  // namespace VellmoorApp::Host

template <>
struct std::hash<VellmoorApp::Host::Rgba> : VellmoorApp::Host::RgbaHash {};
