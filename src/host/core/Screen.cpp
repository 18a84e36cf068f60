/*
 * Clamps each side on its own, so 0 x 720 is stored as 1 x 720.
 */
#include "host/core/Screen.h"

namespace VellmoorApp::Host {

void Screen::SetSize(int width, int height) {
    _width = width < 1 ? 1 : width;
    _height = height < 1 ? 1 : height;
}

}  // namespace VellmoorApp::Host
