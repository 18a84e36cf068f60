/*
 * Tells interface objects from match objects by the name of the topmost ancestor alone, so a
 * child's own name never matters.
 */
#include "support/InterfaceObjects.h"

#include <string>

namespace VellmoorApp::Rts::Testing {

bool IsInterfaceObject(const Host::Object& object) {
    // An object without a parent is its own root, so the named objects themselves match too.
    const Host::Transform* root = &object.GetTransform();
    while (root->Parent()) {
        root = root->Parent();
    }
    const std::string& name = root->GetObject().Name();
    return name == "Main Camera" || name == "Hud" || name == "EventSystem";
}

std::vector<std::string> NonInterfaceObjects(const Host::Scene& scene) {
    std::vector<std::string> out;
    for (const auto& o : scene.Objects()) {
        if (!IsInterfaceObject(*o)) {
            out.push_back(o->Name());
        }
    }
    return out;
}

}  // namespace VellmoorApp::Rts::Testing
