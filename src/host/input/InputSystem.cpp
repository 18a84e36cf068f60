#include "host/input/InputSystem.h"

#include <algorithm>

namespace VellmoorApp::Host {

void InputSystem::ReportMousePresent(bool present) {
    _queue.push_back({Kind::MousePresent, 0, present, 0, {}});
}
void InputSystem::ReportKeyboardPresent(bool present) {
    _queue.push_back({Kind::KeyboardPresent, 0, present, 0, {}});
}
void InputSystem::ReportTouchscreenPresent(bool present) {
    _queue.push_back({Kind::TouchPresent, 0, present, 0, {}});
}
void InputSystem::ReportMouseMove(Vec2 position) {
    _queue.push_back({Kind::MouseMove, 0, false, 0, position});
}
void InputSystem::ReportMouseButton(MouseButton button, bool down) {
    _queue.push_back({Kind::MouseButton, static_cast<int>(button), down, 0, {}});
}
void InputSystem::ReportScroll(float y) {
    _queue.push_back({Kind::Scroll, 0, false, 0, {0.f, y}});
}
void InputSystem::ReportKey(Key key, bool down) {
    _queue.push_back({Kind::Key, static_cast<int>(key), down, 0, {}});
}
void InputSystem::ReportFingerDown(std::int64_t finger, Vec2 position) {
    _queue.push_back({Kind::FingerDown, 0, true, finger, position});
}
void InputSystem::ReportFingerMove(std::int64_t finger, Vec2 position) {
    _queue.push_back({Kind::FingerMove, 0, true, finger, position});
}
void InputSystem::ReportFingerUp(std::int64_t finger, Vec2 position) {
    _queue.push_back({Kind::FingerUp, 0, false, finger, position});
}

Touch* InputSystem::FindFinger(std::int64_t finger) {
    for (Touch& t : _touchscreen._touches) {
        if (t.pressed && t.finger == finger) {
            return &t;
        }
    }
    return nullptr;
}

void InputSystem::Input(Scene&) {
    // Last frame's edges are over.
    for (ButtonState& b : _mouse._buttons) {
        b.pressed = b.released = false;
    }
    for (ButtonState& k : _keyboard._keys) {
        k.pressed = k.released = false;
    }
    _mouse._scrollY = 0.f;
    for (std::int64_t finger : _liftNextFrame) {
        if (Touch* t = FindFinger(finger)) {
            t->pressed = false;
        }
    }
    _liftNextFrame.clear();

    // Reports made while applying (none today) wait for the next frame.
    _applying.swap(_queue);
    _queue.clear();
    for (const Report& r : _applying) {
        switch (r.kind) {
            case Kind::MousePresent:
                _mouse._present = r.down;
                break;
            case Kind::KeyboardPresent:
                _keyboard._present = r.down;
                break;
            case Kind::TouchPresent:
                _touchscreen._present = r.down;
                break;
            case Kind::MouseMove:
                _mouse._position = r.value;
                break;
            case Kind::MouseButton:
            case Kind::Key: {
                ButtonState& b =
                    r.kind == Kind::Key ? _keyboard._keys[r.code] : _mouse._buttons[r.code];
                if (r.down && !b.held) {
                    b.pressed = true;
                } else if (!r.down && b.held) {
                    b.released = true;
                }
                b.held = r.down;
                break;
            }
            case Kind::Scroll:
                _mouse._scrollY += r.value.y;
                break;
            case Kind::FingerDown: {
                if (FindFinger(r.finger)) {
                    break;  // already down
                }
                auto& slots = _touchscreen._touches;
                auto free = std::find_if(slots.begin(), slots.end(),
                                         [](const Touch& t) { return !t.pressed; });
                if (free != slots.end()) {
                    *free = Touch{r.finger, true, r.value};
                }
                break;
            }
            case Kind::FingerMove:
                if (Touch* t = FindFinger(r.finger)) {
                    t->position = r.value;
                }
                break;
            case Kind::FingerUp:
                if (Touch* t = FindFinger(r.finger)) {
                    t->position = r.value;
                    // Down and up in one frame: keep it down for this frame so a tap is seen.
                    bool downThisFrame = false;
                    for (const Report& e : _applying) {
                        if (&e == &r) {
                            break;
                        }
                        downThisFrame |= e.kind == Kind::FingerDown && e.finger == r.finger;
                    }
                    if (downThisFrame) {
                        _liftNextFrame.push_back(r.finger);
                    } else {
                        t->pressed = false;
                    }
                }
                break;
        }
    }
    _applying.clear();
}

}  // namespace VellmoorApp::Host
