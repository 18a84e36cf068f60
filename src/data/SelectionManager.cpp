#include "data/SelectionManager.h"

#include <algorithm>

#include "entities/Entity.h"

namespace VellmoorApp::Rts {

const std::vector<Host::Ref<Entity>>& SelectionManager::Items() {
    Prune();
    return _items;
}

void SelectionManager::Set(std::initializer_list<Host::Ref<Entity>> entities) {
    BeginSet();
    for (const Host::Ref<Entity>& e : entities) {
        Take(e);
    }
    EndSet();
}

void SelectionManager::Set(std::nullptr_t) {
    BeginSet();
    EndSet();
}

void SelectionManager::BeginSet() {
    for (const Host::Ref<Entity>& e : _items) {
        if (Entity* entity = e.Get()) {
            entity->SetSelected(false);
        }
    }
    _items.clear();
}

void SelectionManager::Take(const Host::Ref<Entity>& entity) {
    if (!entity || std::find(_items.begin(), _items.end(), entity) != _items.end()) {
        return;
    }
    _items.push_back(entity);
    entity->SetSelected(true);
}

void SelectionManager::EndSet() {
    _changed.Raise();
}

void SelectionManager::Prune() {
    std::erase_if(_items, [](const Host::Ref<Entity>& e) { return !e; });
}

}  // namespace VellmoorApp::Rts
