#pragma once
// A named scene object: active flag, tag, transform and components. Created and destroyed only
// through its Scene.
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "host/core/Component.h"
#include "host/core/PtrView.h"
#include "host/core/Ref.h"
#include "host/core/Transform.h"

namespace VellmoorApp::Host {

class Scene;

class Object : public std::enable_shared_from_this<Object> {
public:
    Object(Scene& scene, std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene& GetScene() const { return *_scene; }

    bool ActiveSelf() const { return _active; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active) { _active = active; }

    bool DestroyRequested() const { return _destroyRequested; }
    Ref<Object> SelfRef() { return Ref<Object>(shared_from_this()); }

    // Adds T (after the companions that T::RequiredComponents lists, when missing); T's
    // OnCreate runs before this returns. An object being destroyed (asked for, or under way)
    // takes nothing: that logs an error and answers an absent Ref.
    template <class T, class... Args>
    Ref<T> AddComponent(Args&&... args);

    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    T* FindComponent() const;  // raw lookup, valid for this frame only
    template <class T>
    Ref<T> GetComponentInParent() const;  // this object first, then up the parents
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren() const;  // this object and all descendants

    // Every component in add order (destroyed ones too until their destruction is carried
    // out), as plain pointers valid for this frame.
    using ComponentView = PtrView<Component, std::shared_ptr<Component>>;
    ComponentView Components() const { return ComponentView(_components, _components.size()); }
    Ref<Object> FindChild(std::string_view name) const;

private:
    friend class Scene;
    friend class Transform;
    void Attach(const std::shared_ptr<Component>& component, bool updates, bool lateUpdates);
    bool RefusesComponents() const;  // logs why
    template <class Tuple>
    void AddRequired();
    // Whether T, or a class between it and Component, overrides the callback. An override the
    // Object may not name (protected or private in T) is an override too.
    template <class T>
    static constexpr bool OverridesUpdate() {
        if constexpr (requires { &T::Update; }) {
            return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        } else {
            return true;
        }
    }
    template <class T>
    static constexpr bool OverridesLateUpdate() {
        if constexpr (requires { &T::LateUpdate; }) {
            return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        } else {
            return true;
        }
    }

    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    bool _active = true;
    bool _destroyRequested = false;
    bool _destroyed = false;
    int _slot = -1;  // in the scene's object list
    Transform _transform;
    std::vector<std::shared_ptr<Component>> _components;
};

template <class Tuple>
void Object::AddRequired() {
    [this]<class... Rs>(std::tuple<Rs...>*) {
        ((GetComponent<Rs>() ? void() : void(AddComponent<Rs>())), ...);
    }(static_cast<Tuple*>(nullptr));
}

template <class T, class... Args>
Ref<T> Object::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    if (RefusesComponents()) {
        return {};
    }
    if constexpr (requires { typename T::RequiredComponents; }) {
        AddRequired<typename T::RequiredComponents>();
    }
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    Attach(component, OverridesUpdate<T>(), OverridesLateUpdate<T>());
    return Ref<T>(component);
}

template <class T>
T* Object::FindComponent() const {
    for (const auto& c : _components) {
        if (c->_destroyed) {
            continue;
        }
        if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
Ref<T> Object::GetComponent() const {
    for (const auto& c : _components) {
        if (c->_destroyed) {
            continue;
        }
        if (auto t = std::dynamic_pointer_cast<T>(c)) {
            return Ref<T>(t);
        }
    }
    return {};
}

template <class T>
Ref<T> Object::GetComponentInParent() const {
    for (const Transform* t = &_transform; t; t = t->Parent()) {
        if (auto r = t->GetObject().GetComponent<T>()) {
            return r;
        }
    }
    return {};
}

template <class T>
std::vector<Ref<T>> Object::GetComponentsInChildren() const {
    std::vector<Ref<T>> out;
    std::vector<const Object*> stack{this};
    while (!stack.empty()) {
        const Object* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->_components) {
            if (!c->_destroyed) {
                if (auto t = std::dynamic_pointer_cast<T>(c)) {
                    out.emplace_back(t);
                }
            }
        }
        const auto& children = o->_transform.Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back(&(*it)->GetObject());
        }
    }
    return out;
}

template <class T>
Ref<T> Component::GetComponent() const {
    return _object->GetComponent<T>();
}

}  // namespace VellmoorApp::Host
