/*
 * Attaches components for AddComponent, once RefusesComponents has let them through, and answers
 * questions that depend on the transform hierarchy.
 */
#include "host/core/Object.h"

#include "host/core/Log.h"
#include "host/core/Scene.h"

namespace VellmoorApp::Host {

Object::Object(Scene& scene, std::string name)
    : _scene(&scene), _name(std::move(name)), _transform(*this) {}

Object::~Object() = default;

bool Object::ActiveInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->Parent()) {
        // The walk starts at the object itself; one inactive object on the way up is enough.
        if (!t->GetObject()._active) {
            return false;
        }
    }
    return true;
}

bool Object::RefusesComponents() const {
    if (!_destroyRequested) {
        return false;
    }
    // It would escape the destruction under way and outlive its object.
    Log::Error("Object '" + _name + "': cannot add a component to an object being destroyed");
    return true;
}

void Object::Attach(const std::shared_ptr<Component>& component, bool updates, bool lateUpdates) {
    // The owner is set first and OnCreate runs last, so OnCreate can already use the object, its
    // scene and its other components.
    component->_object = this;
    _components.push_back(component);
    _scene->OnComponentAdded(*component, updates, lateUpdates);
    component->OnCreate();
}

Ref<Object> Object::FindChild(std::string_view name) const {
    for (Transform* child : _transform.Children()) {
        Object& o = child->GetObject();
        // Looks at direct children only, and the first match wins. A child whose destruction is
        // merely requested is still found.
        if (!o._destroyed && o._name == name) {
            return o.SelfRef();
        }
    }
    return {};
}

}  // namespace VellmoorApp::Host
