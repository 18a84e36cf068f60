#include "host/core/Scene.h"

#include <algorithm>

namespace VellmoorApp::Host {

Scene::Scene() = default;

Scene::~Scene() {
    _tearingDown = true;
    for (const auto& o : _objects) {
        if (!o->GetTransform().Parent()) {
            Destroy(*o);
        }
    }
    FlushDestroyed();
    // Destroy callbacks may not create objects during teardown; whatever slipped through goes too.
    _objects.clear();
    _systems.clear();
}

Ref<Object> Scene::CreateObject(std::string name) {
    auto object = std::make_shared<Object>(*this, std::move(name));
    _objects.push_back(object);
    return Ref<Object>(object);
}

void Scene::OnComponentAdded(Component& component) {
    if (component._updates) {
        _updates.push_back(&component);
    }
    if (component._lateUpdates) {
        _lateUpdates.push_back(&component);
    }
    _toStart.push_back(&component);
}

void Scene::Destroy(Object& object) {
    if (object._destroyRequested) {
        return;
    }
    object._destroyRequested = true;
    _destroyObjects.push_back(&object);
}

void Scene::Destroy(const Ref<Object>& object) {
    if (Object* o = object.Get()) {
        Destroy(*o);
    }
}

void Scene::Destroy(Component& component) {
    if (component._destroyRequested) {
        return;
    }
    component._destroyRequested = true;
    _destroyComponents.push_back(&component);
}

void Scene::Step(float dt) {
    _time.Advance(dt);
    Frame();
}

void Scene::RunStarts() {
    // Components added by a Start are started in the same pass.
    while (!_toStart.empty()) {
        std::vector<Component*> batch;
        batch.swap(_toStart);
        for (Component* c : batch) {
            if (!c->_destroyed && !c->_started) {
                c->_started = true;
                c->Start();
            }
        }
    }
}

void Scene::RunPhase(void (SceneSystem::*phase)(Scene&)) {
    // Systems made during the phase join from the next one: the list may grow under us.
    const std::size_t count = _systems.size();
    for (std::size_t i = 0; i < count; ++i) {
        (_systems[i].second.get()->*phase)(*this);
    }
}

void Scene::Frame() {
    RunPhase(&SceneSystem::Input);
    RunStarts();
    // Components added during this pass wait for the next frame.
    const std::size_t count = _updates.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _updates[i];
        if (c->_started && !c->_destroyed && c->IsActiveAndEnabled()) {
            c->Update();
        }
    }
    const std::size_t lateCount = _lateUpdates.size();
    for (std::size_t i = 0; i < lateCount; ++i) {
        Component* c = _lateUpdates[i];
        if (c->_started && !c->_destroyed && c->IsActiveAndEnabled()) {
            c->LateUpdate();
        }
    }
    FlushDestroyed();
    RunPhase(&SceneSystem::Simulate);
    RunPhase(&SceneSystem::Render);
}

void Scene::MarkForDestroy(Object& object, std::vector<Object*>& out) {
    if (object._destroyed) {
        return;
    }
    object._destroyed = true;
    object._destroyRequested = true;
    out.push_back(&object);
    for (Transform* child : object.GetTransform().Children()) {
        MarkForDestroy(child->GetObject(), out);
    }
}

void Scene::FlushDestroyed() {
    if (_destroyObjects.empty() && _destroyComponents.empty()) {
        return;
    }
    // Phase 1: destroy callbacks. Everything stays readable meanwhile; callbacks may ask for more.
    std::vector<Object*> doomedObjects;
    std::vector<Component*> doomedComponents;
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        std::vector<Object*> objects;
        objects.swap(_destroyObjects);
        std::vector<Component*> components;
        components.swap(_destroyComponents);

        std::vector<Object*> marked;
        for (Object* o : objects) {
            MarkForDestroy(*o, marked);
        }
        for (Object* o : marked) {
            for (const auto& c : o->_components) {
                if (!c->_destroyed) {
                    c->_destroyRequested = true;
                    c->_destroyed = true;
                    c->OnDestroy();
                }
            }
        }
        for (Component* c : components) {
            if (!c->_destroyed) {
                c->_destroyed = true;
                c->OnDestroy();
                doomedComponents.push_back(c);
            }
        }
        doomedObjects.insert(doomedObjects.end(), marked.begin(), marked.end());
    }

    // Phase 2: release. Refs to the released things read as absent from here on.
    const auto gone = [](Component* c) { return c->_destroyed; };
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), gone), _updates.end());
    _lateUpdates.erase(std::remove_if(_lateUpdates.begin(), _lateUpdates.end(), gone),
                       _lateUpdates.end());
    _toStart.erase(std::remove_if(_toStart.begin(), _toStart.end(),
                                  [](Component* c) { return c->_destroyed; }),
                   _toStart.end());
    for (Component* c : doomedComponents) {
        Object& o = *c->_object;
        if (o._destroyed) {
            continue;  // released with its object below
        }
        auto& list = o._components;
        list.erase(
            std::remove_if(list.begin(), list.end(),
                           [c](const std::shared_ptr<Component>& p) { return p.get() == c; }),
            list.end());
    }
    for (Object* o : doomedObjects) {
        Transform& t = o->GetTransform();
        if (t.Parent() && !t.Parent()->GetObject()._destroyed) {
            t.SetParent(nullptr, false);
        }
        t.DetachChildren();
        t._parent = nullptr;
    }
    // Keep the doomed objects alive until every pointer between them is cut, then drop them.
    std::vector<std::shared_ptr<Object>> released;
    auto keep =
        std::stable_partition(_objects.begin(), _objects.end(),
                              [](const std::shared_ptr<Object>& o) { return !o->_destroyed; });
    released.assign(std::make_move_iterator(keep), std::make_move_iterator(_objects.end()));
    _objects.erase(keep, _objects.end());
    for (auto& o : released) {
        o->_components.clear();
    }
    released.clear();
}

}  // namespace VellmoorApp::Host

namespace VellmoorApp::Host {

Ref<Object> Scene::Find(std::string_view name) const {
    for (const auto& o : _objects) {
        if (!o->_destroyed && o->Name() == name) {
            return Ref<Object>(o);
        }
    }
    return {};
}

Ref<Object> Scene::FindWithTag(std::string_view tag) const {
    for (const auto& o : _objects) {
        if (!o->_destroyed && o->Tag() == tag) {
            return Ref<Object>(o);
        }
    }
    return {};
}

}  // namespace VellmoorApp::Host
