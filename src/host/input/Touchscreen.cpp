/*
 * Counts the fingers now down by checking the fixed slots.
 */
#include "host/input/Touchscreen.h"

namespace VellmoorApp::Host {

int Touchscreen::PressedCount() const {
    int n = 0;
    for (const Touch& t : _touches) {
        n += t.pressed ? 1 : 0;
    }
    return n;
}

}  // namespace VellmoorApp::Host
