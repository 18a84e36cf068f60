#pragma once
// A snapshot of the world's registry filtered to one kind of entity (GameWorld::EntitiesOf), in
// registration order. It keeps its entries alive while it is held, so a walk over it survives
// registrations and rebuilds of the world's views made meanwhile (it simply does not show them).
// Readers still test each entry for presence.
#include <cstddef>
#include <memory>
#include <vector>

#include "host/core/Ref.h"

namespace VellmoorApp::Rts {

template <class T>
class EntityList {
public:
    using List = std::vector<Host::Ref<T>>;
    using value_type = Host::Ref<T>;
    using iterator = typename List::const_iterator;
    using const_iterator = iterator;

    EntityList() : _list(std::make_shared<const List>()) {}
    explicit EntityList(std::shared_ptr<const List> list) : _list(std::move(list)) {}

    iterator begin() const { return _list->begin(); }
    iterator end() const { return _list->end(); }
    std::size_t size() const { return _list->size(); }
    bool empty() const { return _list->empty(); }
    const Host::Ref<T>& operator[](std::size_t i) const { return (*_list)[i]; }

    bool operator==(const List& other) const { return *_list == other; }
    bool operator==(const EntityList& other) const { return *_list == *other._list; }

private:
    std::shared_ptr<const List> _list;
};

}  // namespace VellmoorApp::Rts
