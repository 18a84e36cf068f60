#include "host/input/InputSystem.h"

namespace VellmoorApp::Host {

InputSystem::InputSystem() {
    // A busy frame at the desktop's rates; both queues grow further only once.
    _queue.reserve(256);
    _waiting.reserve(256);
}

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

int InputSystem::FindFinger(std::int64_t finger) const {
    for (int i = 0; i < Touchscreen::MaxTouches; ++i) {
        const Touch& t = _touchscreen._touches[i];
        if (t.pressed && t.finger == finger) {
            return i;
        }
    }
    return -1;
}

bool InputSystem::FingerChanged(std::int64_t finger, const Changes& c) const {
    // A slot keeps its finger's id after the lift, so a down and an up are both found.
    for (int i = 0; i < Touchscreen::MaxTouches; ++i) {
        if (c.slots[i] && _touchscreen._touches[i].finger == finger) {
            return true;
        }
    }
    return false;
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

    Changes changes;
    changes.merged = _queue.size() > MaxPendingReports;
    _waiting.clear();
    for (const Report& r : _queue) {
        if (!Apply(r, changes)) {
            _waiting.push_back(r);
        }
    }
    // What waits comes before whatever is reported until the next input phase.
    _queue.swap(_waiting);
    _waiting.clear();
}

bool InputSystem::ApplyButton(ButtonState& b, bool down, bool& changed, bool merged) {
    if (down == b.held) {
        return true;  // no change (a release without its press, a repeated press)
    }
    if (changed && !merged) {
        return false;
    }
    (down ? b.pressed : b.released) = true;
    b.held = down;
    changed = true;
    return true;
}

bool InputSystem::Apply(const Report& r, Changes& c) {
    switch (r.kind) {
        case Kind::MousePresent:
            _mouse._present = r.down;
            return true;
        case Kind::KeyboardPresent:
            _keyboard._present = r.down;
            return true;
        case Kind::TouchPresent:
            _touchscreen._present = r.down;
            return true;
        case Kind::MouseMove:
            // A move after a button change would shift where that change happened.
            if (c.mouseWaits || (c.anyButton && !c.merged)) {
                c.mouseWaits = true;
                return false;
            }
            _mouse._position = r.value;
            return true;
        case Kind::MouseButton:
            if (c.mouseWaits ||
                !ApplyButton(_mouse._buttons[r.code], r.down, c.buttons[r.code], c.merged)) {
                c.mouseWaits = true;
                return false;
            }
            c.anyButton = c.anyButton || c.buttons[r.code];
            return true;
        case Kind::Scroll:
            if (c.mouseWaits) {
                return false;
            }
            _mouse._scrollY += r.value.y;
            return true;
        case Kind::Key:
            if (c.keyboardWaits ||
                !ApplyButton(_keyboard._keys[r.code], r.down, c.keys[r.code], c.merged)) {
                c.keyboardWaits = true;
                return false;
            }
            return true;
        case Kind::FingerDown:
        case Kind::FingerMove:
        case Kind::FingerUp:
            if (c.touchWaits || !ApplyFinger(r, c)) {
                c.touchWaits = true;
                return false;
            }
            return true;
    }
    return true;
}

bool InputSystem::ApplyFinger(const Report& r, Changes& c) {
    // Any report of a finger that went down or up in this frame is its second change (or a move
    // that would shift where the first one happened).
    if (!c.merged && FingerChanged(r.finger, c)) {
        return false;
    }
    auto& slots = _touchscreen._touches;
    const int slot = FindFinger(r.finger);
    switch (r.kind) {
        case Kind::FingerDown: {
            if (slot >= 0) {
                return true;  // already down
            }
            int free = 0;
            while (free < Touchscreen::MaxTouches && slots[free].pressed) {
                ++free;
            }
            if (free == Touchscreen::MaxTouches) {
                return true;  // more fingers than slots: this one is not read
            }
            if (c.slots[free] && !c.merged) {
                return false;  // the slot was lifted in this frame; the lift is seen first
            }
            slots[free] = Touch{r.finger, true, r.value};
            c.slots[free] = true;
            return true;
        }
        case Kind::FingerMove:
            if (slot >= 0) {
                slots[slot].position = r.value;
            }
            return true;
        default:
            if (slot >= 0) {
                slots[slot].position = r.value;
                slots[slot].pressed = false;
                c.slots[slot] = true;
            }
            return true;
    }
}

}  // namespace VellmoorApp::Host
