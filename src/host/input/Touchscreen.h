#pragma once
// The touch screen as polled state, written by the frame's input phase (InputSystem). Touches sit
// in fixed slots in device order: a finger going down takes the first free slot and keeps it until
// it lifts; a lifted slot reads as not pressed until another finger takes it, in a later frame at
// the earliest, so each lift is seen. A finger reads pressed for at least one frame.
#include <array>
#include <cstdint>
#include <span>

#include "host/core/Math.h"

namespace VellmoorApp::Host {

struct Touch {
    std::int64_t finger = -1;  // the backend's finger id; -1 while the slot was never used
    bool pressed = false;
    Vec2 position{0.f};  // pixels, origin bottom-left; may lie outside the window
};

class Touchscreen {
public:
    static constexpr int MaxTouches = 10;

    bool Present() const { return _present; }
    std::span<const Touch> Touches() const { return _touches; }
    int PressedCount() const;

private:
    friend class InputSystem;
    bool _present = false;
    std::array<Touch, MaxTouches> _touches{};
};

}  // namespace VellmoorApp::Host
