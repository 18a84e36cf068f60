#pragma once
// The mouse as polled state, written by the frame's input phase (InputSystem). Positions are pixels
// with the origin at the bottom-left corner of the window; they may lie outside it.
#include "host/core/Math.h"
#include "host/input/ButtonState.h"

namespace VellmoorApp::Host {

enum class MouseButton { Left = 0, Middle = 1, Right = 2 };

class Mouse {
public:
    bool Present() const { return _present; }
    Vec2 Position() const { return _position; }
    const ButtonState& Button(MouseButton b) const { return _buttons[static_cast<int>(b)]; }
    const ButtonState& Left() const { return Button(MouseButton::Left); }
    const ButtonState& Middle() const { return Button(MouseButton::Middle); }
    const ButtonState& Right() const { return Button(MouseButton::Right); }
    float ScrollY() const {
        return _scrollY;
    }  // vertical wheel of this frame, + away from the user

private:
    friend class InputSystem;
    bool _present = false;
    Vec2 _position{0.f};
    ButtonState _buttons[3];
    float _scrollY = 0.f;
};

}  // namespace VellmoorApp::Host
