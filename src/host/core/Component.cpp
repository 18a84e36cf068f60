/*
 * Reaches the transform and scene through the owning object, which Object::Attach sets before
 * OnCreate, and turns changes of the enabled flag into callbacks.
 */
#include "host/core/Component.h"

#include "host/core/Object.h"

namespace VellmoorApp::Host {

Transform& Component::GetTransform() const {
    return _object->GetTransform();
}
Scene& Component::GetScene() const {
    return _object->GetScene();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    // After OnDestroy the flag still changes, but no callback runs.
    if (_destroyed) {
        return;
    }
    if (enabled) {
        OnEnable();
    } else {
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _object->ActiveInHierarchy();
}

}  // namespace VellmoorApp::Host
