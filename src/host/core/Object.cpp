#include "host/core/Object.h"

#include "host/core/Scene.h"

namespace VellmoorApp::Host {

Object::Object(Scene& scene, std::string name)
    : _scene(&scene), _name(std::move(name)), _transform(*this) {}

Object::~Object() = default;

bool Object::ActiveInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->Parent()) {
        if (!t->GetObject()._active) {
            return false;
        }
    }
    return true;
}

void Object::Attach(const std::shared_ptr<Component>& component) {
    component->_object = this;
    _components.push_back(component);
    _scene->OnComponentAdded(*component);
    component->OnCreate();
}

Ref<Object> Object::FindChild(std::string_view name) const {
    for (Transform* child : _transform.Children()) {
        Object& o = child->GetObject();
        if (!o._destroyed && o._name == name) {
            return o.SelfRef();
        }
    }
    return {};
}

}  // namespace VellmoorApp::Host
