#pragma once
// The interface's event system: the first active and enabled one of a scene (in creation order)
// is the current one, and its PointerInputModule turns the frame's pointer input into button
// states and clicks, during the frame's input phase, right after the devices latch (UiSystem).
// Others stay idle while it is there.
#include "host/core/Component.h"

namespace VellmoorApp::Host {

class Scene;

class EventSystem final : public Component {
public:
    // The scene's current event system, valid for this frame; nullptr when there is none.
    static EventSystem* Current(Scene& scene);

protected:
    void OnCreate() override;
};

}  // namespace VellmoorApp::Host
