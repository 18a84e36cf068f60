#pragma once
// The scene's input devices (Scene::System<InputSystem>()). A backend (the SDL event pump, or
// VirtualInput in tests) reports what happened between frames through the Report* calls; the
// frame's input phase applies the reports in order, so the devices hold still while the
// components read them. Nothing is merged away at a low frame rate:
//   - each button, key, finger and touch slot changes at most once per frame; the report that
//     would change it a second time waits for the next frame, and with it every later report of
//     the same device (mouse, keyboard, touch screen), so each device keeps its order. A press
//     and its release between two frames read pressed and held in one frame, released in the
//     next; a finger down and up reads pressed for one frame and lifts in the next;
//   - a pointer move after a mouse button change waits too, so a press reads where it went down
//     (a press, drag and release between two frames reads as a press, then a drag and release);
//     likewise a finger's moves after its down or up;
//   - the first waiting report of each device always applies, so the queue drains. Should a
//     backend flood it past MaxPendingReports, a frame applies all of it merged (pressed and
//     released in one frame) rather than lag behind;
//   - the wheel adds up over the frame and reads 0 in a frame without scrolling.
// Reporting never allocates once the queues have grown to the busiest frame.
#include <cstddef>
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
    // More reports than this waiting at an input phase are applied in one frame, merged.
    static constexpr std::size_t MaxPendingReports = 512;

    InputSystem();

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
    // What the input phase has changed so far in this frame.
    struct Changes {
        bool merged = false;  // flood: apply everything, as the reports come
        bool mouseWaits = false, keyboardWaits = false, touchWaits = false;
        bool anyButton = false;
        bool buttons[3] = {};
        bool keys[static_cast<int>(Key::Count)] = {};
        bool slots[Touchscreen::MaxTouches] = {};
    };
    // False when the report must wait for the next frame.
    bool Apply(const Report& r, Changes& c);
    bool ApplyButton(ButtonState& b, bool down, bool& changed, bool merged);
    bool ApplyFinger(const Report& r, Changes& c);
    int FindFinger(std::int64_t finger) const;  // slot of a pressed finger, or -1
    bool FingerChanged(std::int64_t finger, const Changes& c) const;

    Mouse _mouse;
    Keyboard _keyboard;
    Touchscreen _touchscreen;
    std::vector<Report> _queue;    // in report order; what waits from earlier frames comes first
    std::vector<Report> _waiting;  // built during the input phase, then swapped with _queue
};

}  // namespace VellmoorApp::Host
