#pragma once
// The player's selection: an ordered set of distinct live entities, with views of the selected
// units and workers. Entries whose entity has been destroyed stay until the next read of Items.
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <ranges>
#include <vector>

#include "host/core/Event.h"
#include "host/core/Ref.h"

namespace VellmoorApp::Rts {

class Entity;
class Unit;
class Worker;

class SelectionManager {
public:
    SelectionManager() = default;

    // Drops destroyed entries, then answers the live selection itself (not a copy): a later Set
    // changes what an earlier result shows.
    const std::vector<Host::Ref<Entity>>& Items();

    // The entries of Items that are a T, in selection order (read at once, destroyed ones
    // dropped). Units() includes workers. Callers of Units() and Workers() include
    // entities/Unit.h and entities/Worker.h.
    template <class T>
    std::vector<Host::Ref<T>> ItemsOf();
    template <class U = Unit>
    std::vector<Host::Ref<U>> Units() {
        return ItemsOf<U>();
    }
    template <class W = Worker>
    std::vector<Host::Ref<W>> Workers() {
        return ItemsOf<W>();
    }

    // Replaces the selection: deselects the present entries, empties the list, then takes the
    // given entities in order, skipping absent ones and repeats, and raises Changed, always.
    // Linear in the old and new sizes: a repeat is told by the entity's selected flag, so the
    // selection must be the only writer of that flag while an entity is in a match.
    template <std::ranges::input_range R>
    requires std::convertible_to<std::ranges::range_reference_t<R>, Host::Ref<Entity>>
    void Set(const R& entities);
    void Set(std::initializer_list<Host::Ref<Entity>> entities);
    void Set(std::nullptr_t);  // none: empties the selection
    void Clear() { Set(nullptr); }

    Host::Event<>& Changed() { return _changed; }

private:
    void BeginSet();
    void Take(const Host::Ref<Entity>& entity);
    void EndSet();
    void Prune();

    std::vector<Host::Ref<Entity>> _items;
    Host::Event<> _changed;
};

template <class T>
std::vector<Host::Ref<T>> SelectionManager::ItemsOf() {
    Prune();
    std::vector<Host::Ref<T>> out;
    for (const Host::Ref<Entity>& e : _items) {
        if (Host::Ref<T> t = e.template As<T>()) {
            if (out.empty()) {
                out.reserve(_items.size());
            }
            out.push_back(std::move(t));
        }
    }
    return out;
}

template <std::ranges::input_range R>
requires std::convertible_to<std::ranges::range_reference_t<R>, Host::Ref<Entity>>
void SelectionManager::Set(const R& entities) {
    // The list is emptied before `entities` is read, so a view of this selection reads empty.
    BeginSet();
    for (const auto& e : entities) {
        Take(e);
    }
    EndSet();
}

}  // namespace VellmoorApp::Rts
