#include "host/core/Scene.h"

#include <algorithm>

#include "host/core/Log.h"

namespace VellmoorApp::Host {

Scene::Scene() = default;

Scene::~Scene() {
    _tearingDown = true;
    _inFrame = false;
    for (const auto& o : _objects.Entries()) {
        if (o && !o->GetTransform().Parent()) {
            Destroy(*o);
        }
    }
    FlushDestroyed();
    // Destroy callbacks may not create objects during teardown; whatever slipped through goes too.
    _objects.Clear();
    _systems.clear();
}

Ref<Object> Scene::CreateObject(std::string name) {
    auto object = std::make_shared<Object>(*this, std::move(name));
    object->_slot = _objects.Add(object);
    return Ref<Object>(object);
}

void Scene::OnComponentAdded(Component& component, bool updates, bool lateUpdates) {
    if (updates) {
        component._updateSlot = _updates.Add(&component);
    }
    if (lateUpdates) {
        component._lateUpdateSlot = _lateUpdates.Add(&component);
    }
    component._startSlot = _toStart.Add(&component);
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
    // Components added by a Start join the end of the list and are started in the same pass.
    for (std::size_t i = 0; i < _toStart.Extent(); ++i) {
        Component* c = _toStart[i];
        if (!c) {
            continue;
        }
        c->_startSlot = -1;
        if (!c->_destroyed && !c->_started) {
            c->_started = true;
            c->Start();
        }
    }
    _toStart.Clear();
}

void Scene::RunPhase(void (SceneSystem::*phase)(Scene&)) {
    // Systems made during the phase join from the next one: the list may grow under us.
    const std::size_t count = _systems.size();
    for (std::size_t i = 0; i < count; ++i) {
        (_systems[i].second.get()->*phase)(*this);
    }
}

void Scene::RunUpdates(StableList<Component*>& list, void (Component::*callback)()) {
    // Components added during this pass wait for the next frame. Nothing leaves the list before
    // the frame's destructions, so the slots walked stay put.
    const std::size_t count = list.Extent();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c && c->_started && !c->_destroyed && c->IsActiveAndEnabled()) {
            (c->*callback)();
        }
    }
}

void Scene::Frame() {
    if (_inFrame) {
        Log::Error("Scene: a frame was asked for inside a frame; ignored");
        return;
    }
    _inFrame = true;
    RunPhase(&SceneSystem::Input);
    RunStarts();
    RunUpdates(_updates, &Component::Update);
    RunUpdates(_lateUpdates, &Component::LateUpdate);
    _inFrame = false;
    FlushDestroyed();
    _inFrame = true;
    RunPhase(&SceneSystem::Simulate);
    RunPhase(&SceneSystem::Render);
    _inFrame = false;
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

void Scene::Release(Component& c) {
    _updates.Remove(c._updateSlot);
    _lateUpdates.Remove(c._lateUpdateSlot);
    _toStart.Remove(c._startSlot);
    c._updateSlot = -1;
    c._lateUpdateSlot = -1;
    c._startSlot = -1;
}

void Scene::CompactLists() {
    const auto all = [](const auto&) { return true; };
    _objects.Compact(all, [](const std::shared_ptr<Object>& o, int slot) { o->_slot = slot; });
    _updates.Compact(all, [](Component* c, int slot) { c->_updateSlot = slot; });
    _lateUpdates.Compact(all, [](Component* c, int slot) { c->_lateUpdateSlot = slot; });
    _toStart.Compact(all, [](Component* c, int slot) { c->_startSlot = slot; });
}

void Scene::FlushDestroyed() {
    if (_inFrame) {
        // The frame's own passes are walking the lists this would change.
        Log::Error("Scene: FlushDestroyed was called during a frame; the frame carries it out");
        return;
    }
    if (_flushing || (_destroyObjects.empty() && _destroyComponents.empty())) {
        return;  // a destroy callback asking again: the flush under way carries it out
    }
    _flushing = true;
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
            // Nothing can be added to a marked object, so this list holds still.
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
    for (Component* c : doomedComponents) {
        Object& o = *c->_object;
        if (o._destroyed) {
            continue;  // released with its object below
        }
        Release(*c);
        auto& list = o._components;
        list.erase(
            std::remove_if(list.begin(), list.end(),
                           [c](const std::shared_ptr<Component>& p) { return p.get() == c; }),
            list.end());
    }
    for (Object* o : doomedObjects) {
        for (const auto& c : o->_components) {
            Release(*c);
        }
        Transform& t = o->GetTransform();
        if (t.Parent() && !t.Parent()->GetObject()._destroyed) {
            t.SetParent(nullptr, false);
        }
        t.DetachChildren();
        t._parent = nullptr;
    }
    // Keep the doomed objects alive until every pointer between them is cut, then drop them.
    std::vector<std::shared_ptr<Object>> released;
    released.reserve(doomedObjects.size());
    for (Object* o : doomedObjects) {
        released.push_back(_objects.Take(o->_slot));
        o->_slot = -1;
    }
    for (auto& o : released) {
        if (o) {
            o->_components.clear();
        }
    }
    released.clear();
    CompactLists();
    _flushing = false;
}

}  // namespace VellmoorApp::Host

namespace VellmoorApp::Host {

Ref<Object> Scene::Find(std::string_view name) const {
    for (const auto& o : _objects.Entries()) {
        if (o && !o->_destroyed && o->Name() == name) {
            return Ref<Object>(o);
        }
    }
    return {};
}

Ref<Object> Scene::FindWithTag(std::string_view tag) const {
    for (const auto& o : _objects.Entries()) {
        if (o && !o->_destroyed && o->Tag() == tag) {
            return Ref<Object>(o);
        }
    }
    return {};
}

}  // namespace VellmoorApp::Host
