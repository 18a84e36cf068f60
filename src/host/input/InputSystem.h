#pragma once
// The scene's input devices (Scene::System<InputSystem>()). A backend (the SDL event pump, or
// VirtualInput in tests) reports what happened between frames through the Report* calls; the
// frame's input phase applies the reports in order, so the devices hold still while the
// components read them:
//   - a button that went down and up between two frames reads pressed and released, not held;
//   - a finger that went down and up between two frames reads pressed for one frame and lifts
//     in the next, so that one frame sees it down;
//   - the wheel adds up over the frame and reads 0 in a frame without scrolling.
// Reporting never allocates once the queue has grown to the busiest frame.
#include <cstdint>
#include <vector>

#include "host/core/Math.h"
#include "host/core/SceneSystem.h"
#include "host/input/Keyboard.h"
#include "host/input/Mouse.h"
#include "host/input/Touchscreen.h"

namespace VellmoorApp::Host {

class InputSystem final : public SceneSystem {
public:
    const Mouse& GetMouse() const { return _mouse; }
    const Keyboard& GetKeyboard() const { return _keyboard; }
    const Touchscreen& GetTouchscreen() const { return _touchscreen; }

    // Backend side. Presence applies at the next input phase as well.
    void ReportMousePresent(bool present);
    void ReportKeyboardPresent(bool present);
    void ReportTouchscreenPresent(bool present);
    void ReportMouseMove(Vec2 position);
    void ReportMouseButton(MouseButton button, bool down);
    void ReportScroll(float y);
    void ReportKey(Key key, bool down);
    void ReportFingerDown(std::int64_t finger, Vec2 position);
    void ReportFingerMove(std::int64_t finger, Vec2 position);
    void ReportFingerUp(std::int64_t finger, Vec2 position);

    void Input(Scene& scene) override;

private:
    enum class Kind : std::uint8_t {
        MousePresent,
        KeyboardPresent,
        TouchPresent,
        MouseMove,
        MouseButton,
        Scroll,
        Key,
        FingerDown,
        FingerMove,
        FingerUp
    };
    struct Report {
        Kind kind;
        int code = 0;  // button, key, or presence / down flag
        bool down = false;
        std::int64_t finger = 0;
        Vec2 value{0.f};
    };
    Touch* FindFinger(std::int64_t finger);

    Mouse _mouse;
    Keyboard _keyboard;
    Touchscreen _touchscreen;
    std::vector<Report> _queue;
    std::vector<std::int64_t> _liftNextFrame;  // fingers that went down and up in one frame
    std::vector<Report> _applying;
};

}  // namespace VellmoorApp::Host
