#pragma once
// The scene: owns every Object, drives the component callbacks and carries out destruction at
// one point of the frame. Frame order: the systems' input phase; Start for new components,
// Update, LateUpdate; the destructions requested during the frame (destroy callbacks first,
// children with their parents); the systems' simulation (navigation); the systems' render phase.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "host/core/Object.h"
#include "host/core/PtrView.h"
#include "host/core/Random.h"
#include "host/core/Ref.h"
#include "host/core/SceneSystem.h"
#include "host/core/StableList.h"
#include "host/core/Time.h"

namespace VellmoorApp::Host {

class Scene {
public:
    Scene();
    ~Scene();  // destroys every object, running their destroy callbacks
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Ref<Object> CreateObject(std::string name);
    // Deferred: carried out at the end of the current frame (or of the next one, when asked
    // between frames). The object's children go with it.
    void Destroy(Object& object);
    void Destroy(const Ref<Object>& object);
    void Destroy(Component& component);
    // Carries out the pending destructions now: between frames only (the frame does this
    // itself); asked from inside a frame it logs an error and does nothing.
    void FlushDestroyed();

    // Manual clock: advance the time by dt seconds (unscaled) and run one frame.
    void Step(float dt);
    // One frame, in the order above. Asked for from inside a frame, it logs an error instead.
    void Frame();

    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    Random& GetRandom() { return _random; }

    // Every object in creation order (children included), as plain pointers valid for this frame.
    using ObjectView = PtrView<Object, std::shared_ptr<Object>>;
    ObjectView Objects() const { return ObjectView(_objects.Entries(), _objects.Live()); }
    Ref<Object> Find(std::string_view name) const;
    Ref<Object> FindWithTag(std::string_view tag) const;
    template <class T>
    Ref<T> FindFirst() const;  // first live component of type T, in object creation order

    // A per-scene service, made on first use.
    template <class T>
    T& System();
    template <class T>
    T* FindSystem() const;

private:
    friend class Object;
    void OnComponentAdded(Component& component, bool updates, bool lateUpdates);
    void RunStarts();
    void RunPhase(void (SceneSystem::*phase)(Scene&));
    void RunUpdates(StableList<Component*>& list, void (Component::*callback)());
    void MarkForDestroy(Object& object, std::vector<Object*>& out);
    void Release(Component& component);
    void CompactLists();

    Time _time;
    Random _random;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> _systems;
    // Held in creation order; a destruction leaves a hole, closed once holes abound, so a flush
    // costs what it destroys.
    StableList<std::shared_ptr<Object>> _objects;
    StableList<Component*> _updates;      // components with an Update, in add order
    StableList<Component*> _lateUpdates;  // components with a LateUpdate, in add order
    StableList<Component*> _toStart;      // added and not yet started, in add order
    std::vector<Object*> _destroyObjects;
    std::vector<Component*> _destroyComponents;
    bool _tearingDown = false;
    bool _inFrame = false;
    bool _flushing = false;
};

template <class T>
Ref<T> Scene::FindFirst() const {
    for (const auto& o : _objects.Entries()) {
        if (o && !o->_destroyed) {
            if (auto r = o->GetComponent<T>()) {
                return r;
            }
        }
    }
    return {};
}

template <class T>
T& Scene::System() {
    if (T* s = FindSystem<T>()) {
        return *s;
    }
    auto sys = std::make_unique<T>();
    T& ref = *sys;
    _systems.emplace_back(std::type_index(typeid(T)), std::move(sys));
    return ref;
}

template <class T>
T* Scene::FindSystem() const {
    for (const auto& [type, sys] : _systems) {
        if (type == std::type_index(typeid(T))) {
            return static_cast<T*>(sys.get());
        }
    }
    return nullptr;
}

}  // namespace VellmoorApp::Host
