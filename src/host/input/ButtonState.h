#pragma once

namespace VellmoorApp::Host {

// One button or key as the game polls it during a frame.
struct ButtonState {
    bool held = false;      // down at the end of the input phase
    bool pressed = false;   // went down during the frame (also when it came up again)
    bool released = false;  // came up during the frame
};

}  // namespace VellmoorApp::Host
