#pragma once
// Base of everything that lives on a scene object. The scene drives the callbacks:
// OnCreate while the component is being added, Start before its first update, Update and
// LateUpdate every frame, OnDestroy when its destruction is carried out at the end of a frame.
// The scene's per-frame passes visit only the components whose class (or a base below this one)
// overrides Update, respectively LateUpdate: Object::AddComponent reads that off the type.
#include <memory>

#include "host/core/Ref.h"

namespace VellmoorApp::Host {

class Object;
class Scene;
class Transform;

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Object& GetObject() const { return *_object; }
    Transform& GetTransform() const;
    Scene& GetScene() const;

    // Disabled components get no updates; subclasses react through OnEnable / OnDisable.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Destruction has been asked for and will be carried out at the end of the frame.
    bool DestroyRequested() const { return _destroyRequested; }

    template <class T>
    Ref<T> GetComponent() const;
    Ref<Component> SelfRef() { return Ref<Component>(shared_from_this()); }
    template <class T>
    Ref<T> SelfAs() {
        return SelfRef().template As<T>();
    }

protected:
    virtual void OnCreate() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Object;
    friend class Scene;

    Object* _object = nullptr;
    bool _enabled = true;
    bool _started = false;
    bool _destroyRequested = false;
    bool _destroyed = false;  // OnDestroy has run
    int _updateSlot = -1;     // in the scene's update pass; -1 when not in it
    int _lateUpdateSlot = -1;
    int _startSlot = -1;  // waiting for its Start
};

}  // namespace VellmoorApp::Host
