#pragma once
// What start-up's interface wiring leaves in a scene after the match is torn down: the camera it
// made, and the display with its event system. Everything else came from the match.
#include <string>
#include <vector>

#include "host/core/Scene.h"

namespace VellmoorApp::Rts::Testing {

// Whether the object is the "Main Camera", the "Hud" or the "EventSystem", or lies under one.
bool IsInterfaceObject(const Host::Object& object);
// The scene's objects that are not the interface's, by name.
std::vector<std::string> NonInterfaceObjects(const Host::Scene& scene);

}  // namespace VellmoorApp::Rts::Testing
