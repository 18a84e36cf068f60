#pragma once

namespace VellmoorApp::Host {

// One button or key as the game polls it during a frame. A button changes at most once per frame
// (InputSystem carries a second change to the next frame), so a press reads held in its frame and
// every press and release is seen in its own frame, in order. Only when a backend floods the
// queue past its bound are the changes of a frame merged: then pressed and released may both be
// set and held tells the last state.
struct ButtonState {
    bool held = false;      // down at the end of the input phase
    bool pressed = false;   // went down during the frame
    bool released = false;  // came up during the frame
};

}  // namespace VellmoorApp::Host
