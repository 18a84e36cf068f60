#include "host/app/SdlInput.h"

#include "host/input/InputSystem.h"

namespace VellmoorApp::Host {

namespace {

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

}  // namespace

void SdlInput::ReportDevices() {
    _input.ReportMousePresent(true);
    _input.ReportKeyboardPresent(true);
    if (SDL_GetNumTouchDevices() > 0) {
        _touchPresent = true;
        _input.ReportTouchscreenPresent(true);
    }
}

void SdlInput::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    _windowWidth = static_cast<float>(windowWidth > 0 ? windowWidth : 1);
    _windowHeight = static_cast<float>(windowHeight > 0 ? windowHeight : 1);
    _drawableWidth = static_cast<float>(drawableWidth > 0 ? drawableWidth : 1);
    _drawableHeight = static_cast<float>(drawableHeight > 0 ? drawableHeight : 1);
}

Vec2 SdlInput::WindowToPixels(float x, float y) const {
    // The centre of the pixel under the pointer, counted from the bottom-left corner.
    const float sx = _drawableWidth / _windowWidth;
    const float sy = _drawableHeight / _windowHeight;
    return {(x + 0.5f) * sx, _drawableHeight - (y + 0.5f) * sy};
}

Vec2 SdlInput::NormalisedToPixels(float x, float y) const {
    // Fingers may lie outside 0..1 (a drag that leaves the window); the pixels follow.
    return {x * _drawableWidth, (1.f - y) * _drawableHeight};
}

void SdlInput::PointerLeft(SDL_Window* window) {
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window, &wx, &wy);
    float x = static_cast<float>(gx - wx);
    float y = static_cast<float>(gy - wy);
    if (x >= 0.f && x < _windowWidth && y >= 0.f && y < _windowHeight) {
        // Covered by another window, or a platform without a global pointer: just outside.
        x = -1.f;
        y = -1.f;
    }
    _input.ReportMouseMove(WindowToPixels(x, y));
}

bool SdlInput::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                return true;  // the touch screen speaks for itself
            }
            _input.ReportMouseMove(WindowToPixels(static_cast<float>(event.motion.x),
                                                  static_cast<float>(event.motion.y)));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) {
                return true;
            }
            MouseButton button;
            if (ToMouseButton(event.button.button, button)) {
                _input.ReportMouseMove(WindowToPixels(static_cast<float>(event.button.x),
                                                      static_cast<float>(event.button.y)));
                _input.ReportMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) {
                return true;
            }
            float y = event.wheel.preciseY;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                y = -y;
            }
            _input.ReportScroll(y);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key;
            if (event.key.repeat == 0 && ToKey(event.key.keysym.sym, key)) {
                _input.ReportKey(key, event.type == SDL_KEYDOWN);
            }
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!_touchPresent) {
                _touchPresent = true;
                _input.ReportTouchscreenPresent(true);
            }
            const Vec2 p = NormalisedToPixels(event.tfinger.x, event.tfinger.y);
            const auto finger = static_cast<std::int64_t>(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN) {
                _input.ReportFingerDown(finger, p);
            } else if (event.type == SDL_FINGERMOTION) {
                _input.ReportFingerMove(finger, p);
            } else {
                _input.ReportFingerUp(finger, p);
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace VellmoorApp::Host
