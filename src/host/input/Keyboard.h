#pragma once
// The keyboard as polled state, written by the frame's input phase (InputSystem). Only the keys the
// game reads exist.
#include "host/input/ButtonState.h"

namespace VellmoorApp::Host {

enum class Key { LeftArrow = 0, RightArrow, UpArrow, DownArrow, Escape, Count };

class Keyboard {
public:
    bool Present() const { return _present; }
    const ButtonState& operator[](Key k) const { return _keys[static_cast<int>(k)]; }

private:
    friend class InputSystem;
    bool _present = false;
    ButtonState _keys[static_cast<int>(Key::Count)];
};

}  // namespace VellmoorApp::Host
