/*
 * Registers each event system with its scene's UiSystem and asks that same UiSystem which one is
 * current.
 */
#include "host/ui/EventSystem.h"

#include "host/ui/UiSystem.h"

namespace VellmoorApp::Host {

EventSystem* EventSystem::Current(Scene& scene) {
    return UiSystem::Of(scene).CurrentEventSystem();
}

void EventSystem::OnCreate() {
    UiSystem::Of(GetScene()).AddEventSystem(SelfAs<EventSystem>());
}

}  // namespace VellmoorApp::Host
