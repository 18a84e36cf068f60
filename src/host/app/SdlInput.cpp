/*
 * Sorts SDL events by type and passes each on to the InputSystem, with positions converted to
 * pixels. Handle is the way in: mouse positions go through PointerAt and touches through
 * HandleFinger, and both keep the window position as well as reporting it. SetSizes replays the
 * kept positions under the new scale. The conversions divide by the stored sizes, which are 1
 * until SetSizes has been given the real ones, so it has to run before positions mean anything.
 */
#include "host/app/SdlInput.h"

#include "host/input/InputSystem.h"

namespace VellmoorApp::Host {

namespace {

// Writes out only when it answers true; callers must test the result before they read the button.
bool ToMouseButton(Uint8 sdl, MouseButton& out) {
    switch (sdl) {
        case SDL_BUTTON_LEFT:
            out = MouseButton::Left;
            return true;
        case SDL_BUTTON_MIDDLE:
            out = MouseButton::Middle;
            return true;
        case SDL_BUTTON_RIGHT:
            out = MouseButton::Right;
            return true;
        default:
            return false;
    }
}

// Compares keycodes, which follow the keyboard layout, not scancodes. As in ToMouseButton, out
// stays unwritten on false.
bool ToKey(SDL_Keycode sdl, Key& out) {
    switch (sdl) {
        case SDLK_LEFT:
            out = Key::LeftArrow;
            return true;
        case SDLK_RIGHT:
            out = Key::RightArrow;
            return true;
        case SDLK_UP:
            out = Key::UpArrow;
            return true;
        case SDLK_DOWN:
            out = Key::DownArrow;
            return true;
        case SDLK_ESCAPE:
            out = Key::Escape;
            return true;
        default:
            return false;
    }
}

// SDL_GetTouchDeviceType on an id SDL does not know asks the video driver to re-read its devices
// (and needs one running): look the id up among the known devices instead.
SDL_TouchDeviceType TypeOfTouchDevice(SDL_TouchID id) {
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i) {
        if (SDL_GetTouchDevice(i) == id) {
            return SDL_GetTouchDeviceType(id);
        }
    }
    return SDL_TOUCH_DEVICE_INVALID;
}

}  // namespace

void SdlInput::ReportDevices() {
    _input.ReportMousePresent(true);
    _input.ReportKeyboardPresent(true);
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i) {
        // A trackpad that reports touches is no touch screen.
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) {
            // Remembered so that HandleFinger does not report the screen again at the first touch.
            _touchPresent = true;
            _input.ReportTouchscreenPresent(true);
            return;
        }
    }
}

bool SdlInput::IsTouchscreen(SDL_TouchDeviceType type) {
    switch (type) {
        case SDL_TOUCH_DEVICE_DIRECT:
        case SDL_TOUCH_DEVICE_INVALID:
            return true;
        case SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE:
        case SDL_TOUCH_DEVICE_INDIRECT_RELATIVE:
            return false;
    }
    // Reached only by a value outside the enumerators above, which counts as no touch screen.
    return false;
}

void SdlInput::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    // A size of 0 or less becomes 1, which keeps the divisions by the window size finite.
    const auto atLeastOne = [](int v) { return static_cast<float>(v > 0 ? v : 1); };
    const float ww = atLeastOne(windowWidth), wh = atLeastOne(windowHeight);
    const float dw = atLeastOne(drawableWidth), dh = atLeastOne(drawableHeight);
    // The floats come straight from ints, so exact comparison is enough. Unchanged sizes end here
    // and cause no extra move reports.
    if (ww == _windowWidth && wh == _windowHeight && dw == _drawableWidth &&
        dh == _drawableHeight) {
        return;
    }
    // The sizes must be stored before the replay below, because both conversions read these
    // fields.
    _windowWidth = ww;
    _windowHeight = wh;
    _drawableWidth = dw;
    _drawableHeight = dh;
    // Nothing moved in the window, but its pixels did.
    if (_pointerKnown) {
        _input.ReportMouseMove(WindowToPixels(_pointer.x, _pointer.y));
    }
    for (const Finger& f : _fingers) {
        if (f.down) {
            // The kept point is divided by the new window size: a finger held at x 400 was at 0.5
            // of a window 800 wide and is at 0.25 once the window is 1600 wide.
            _input.ReportFingerMove(
                static_cast<std::int64_t>(f.id),
                NormalisedToPixels(f.window.x / _windowWidth, f.window.y / _windowHeight));
        }
    }
}

Vec2 SdlInput::WindowToPixels(float x, float y) const {
    // The centre of the pixel under the pointer, counted from the bottom-left corner.
    const float sx = _drawableWidth / _windowWidth;
    const float sy = _drawableHeight / _windowHeight;
    // With an 800x600 window and a 1600x1200 drawable both scales are 2: window point (0, 0) gives
    // (1, 1199), and the bottom row, y 599, gives y 1.
    return {(x + 0.5f) * sx, _drawableHeight - (y + 0.5f) * sy};
}

Vec2 SdlInput::NormalisedToPixels(float x, float y) const {
    // Fingers may lie outside 0..1 (a drag that leaves the window); the pixels follow.
    return {x * _drawableWidth, (1.f - y) * _drawableHeight};
}

void SdlInput::PointerAt(float x, float y) {
    _pointerKnown = true;
    _pointer = {x, y};
    _input.ReportMouseMove(WindowToPixels(x, y));
}

void SdlInput::PointerLeft(SDL_Window* window) {
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window, &wx, &wy);
    // Desktop position minus window position: a pointer at desktop x 90 beside a window at x 100
    // gives -10, which is left of the window.
    float x = static_cast<float>(gx - wx);
    float y = static_cast<float>(gy - wy);
    if (x >= 0.f && x < _windowWidth && y >= 0.f && y < _windowHeight) {
        // Covered by another window, or a platform without a global pointer: just outside.
        x = -1.f;
        y = -1.f;
    }
    PointerAt(x, y);
}

SdlInput::Finger* SdlInput::FindFinger(SDL_FingerID id) {
    for (Finger& f : _fingers) {
        // A lifted finger leaves its old id in the slot, so an id counts only while the slot is
        // down.
        if (f.down && f.id == id) {
            return &f;
        }
    }
    return nullptr;
}

void SdlInput::HandleFinger(const SDL_TouchFingerEvent& event, Uint32 type) {
    if (!IsTouchscreen(TypeOfTouchDevice(event.touchId))) {
        return;  // a trackpad's touches: its pointer comes as mouse events
    }
    if (!_touchPresent) {
        _touchPresent = true;
        _input.ReportTouchscreenPresent(true);
    }
    const Vec2 window{event.x * _windowWidth, event.y * _windowHeight};
    Finger* kept = FindFinger(event.fingerId);
    // Only a finger that has no slot yet takes a free one; a repeated down event for the same id
    // reuses its slot. When all slots are taken, kept stays null: the finger is still reported
    // below, but SetSizes cannot replay it.
    if (type == SDL_FINGERDOWN && kept == nullptr) {
        for (Finger& f : _fingers) {
            if (!f.down) {
                kept = &f;
                kept->id = event.fingerId;
                kept->down = true;
                break;
            }
        }
    }
    if (kept != nullptr) {
        kept->window = window;
        // Lifting the finger frees its slot for the next one.
        kept->down = type != SDL_FINGERUP;
    }
    const Vec2 p = NormalisedToPixels(event.x, event.y);
    const auto finger = static_cast<std::int64_t>(event.fingerId);
    if (type == SDL_FINGERDOWN) {
        _input.ReportFingerDown(finger, p);
    } else if (type == SDL_FINGERMOTION) {
        _input.ReportFingerMove(finger, p);
    } else {
        // Handle passes on only three event types, so what is left here is SDL_FINGERUP.
        _input.ReportFingerUp(finger, p);
    }
}

bool SdlInput::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                // True although nothing is reported: the event is still input, and the caller
                // learns that it was dealt with.
                return true;  // the touch screen speaks for itself
            }
            PointerAt(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) {
                return true;
            }
            MouseButton button;
            if (ToMouseButton(event.button.button, button)) {
                // The position goes first, so that the press or release happens where the event
                // says, even if no motion event came before it.
                PointerAt(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
                _input.ReportMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) {
                return true;
            }
            float y = event.wheel.preciseY;
            // With a flipped wheel SDL delivers the opposite sign, so -1.5 is turned back into
            // 1.5. preciseY keeps the fractions of smooth scrolling.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                y = -y;
            }
            _input.ReportScroll(y);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key;
            // Auto-repeat is dropped, so a held key gives one down report and one up report. ToKey
            // comes last in the test, and key is read only after it has been written.
            if (event.key.repeat == 0 && ToKey(event.key.keysym.sym, key)) {
                _input.ReportKey(key, event.type == SDL_KEYDOWN);
            }
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event.tfinger, event.type);
            return true;
        default:
            return false;
    }
}

}  // namespace VellmoorApp::Host
