#include "data/SelectionManager.h"

#include <vector>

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
    // BeginSet has cleared the flag of everything selected before, so a flag seen here means
    // this walk took the entity already: one test per entry instead of a search of the list.
    Entity* e = entity.Get();
    if (!e || e->Selected()) {
        return;
    }
    _items.push_back(entity);
    e->SetSelected(true);
}

void SelectionManager::EndSet() {
    _changed.Raise();
}

void SelectionManager::Prune() {
    std::erase_if(_items, [](const Host::Ref<Entity>& e) { return !e; });
}

}  // namespace VellmoorApp::Rts
