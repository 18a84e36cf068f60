#pragma once
// Put on a canvas's object, it lets the event system hit the canvas's press targets. A canvas
// without one is drawn but never catches a press.
#include "host/core/Component.h"

namespace VellmoorApp::Host {

class GraphicRaycaster final : public Component {};

}  // namespace VellmoorApp::Host
