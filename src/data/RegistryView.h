#pragma once
// A walk over the world's entity registry (GameWorld::Entities), in registration order. It covers
// the entries there when it was taken: entities that register meanwhile are left for the next
// walk, and one that unregisters meanwhile is skipped from then on. While any view is held the
// registry neither moves nor frees an entry, so the references a walk hands out stay valid
// whatever registers or unregisters. Readers still test each entry for presence. Meant for
// walks within a frame: a view held for long only keeps the registry from closing its gaps.
#include <cstddef>
#include <deque>
#include <iterator>
#include <memory>
#include <vector>

#include "host/core/Ref.h"

namespace VellmoorApp::Rts {

class Entity;

namespace detail {
// The registry's storage, shared with the views. A deque: appending moves no entry.
struct RegistrySlots {
    std::deque<Host::Ref<Entity>> entries;  // an unregistered entry is left empty: a gap
    std::size_t live = 0;                   // entries that are not gaps
};
}  // namespace detail

class RegistryView {
public:
    using Entry = Host::Ref<Entity>;

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = const Entry*;
        using reference = const Entry&;

        iterator() = default;
        const Entry& operator*() const { return _slots->entries[_at]; }
        const Entry* operator->() const { return &**this; }
        iterator& operator++() {
            ++_at;
            Skip();
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++*this;
            return old;
        }
        // n entries on (gaps not counted), or the end.
        iterator operator+(difference_type n) const {
            iterator it = *this;
            for (; n > 0 && it._at != it._end; --n) {
                ++it;
            }
            return it;
        }
        bool operator==(const iterator& other) const { return _at == other._at; }

    private:
        friend class RegistryView;
        iterator(const detail::RegistrySlots* slots, std::size_t at, std::size_t end)
            : _slots(slots), _at(at), _end(end) {
            Skip();
        }
        void Skip() {
            while (_at != _end && _slots->entries[_at].Identity() == nullptr) {
                ++_at;
            }
        }
        const detail::RegistrySlots* _slots = nullptr;
        std::size_t _at = 0;
        std::size_t _end = 0;
    };
    using const_iterator = iterator;
    using value_type = Entry;

    explicit RegistryView(std::shared_ptr<const detail::RegistrySlots> slots)
        : _slots(std::move(slots)), _extent(_slots->entries.size()) {}

    iterator begin() const { return iterator(_slots.get(), 0, _extent); }
    iterator end() const { return iterator(_slots.get(), _extent, _extent); }
    std::size_t size() const;
    bool empty() const { return begin() == end(); }
    const Entry& front() const { return *begin(); }  // requires !empty()
    const Entry& back() const;                       // requires !empty()

    // A copy of the entries the walk would see, for keeping beyond the walk.
    operator std::vector<Entry>() const { return std::vector<Entry>(begin(), end()); }
    bool operator==(const std::vector<Entry>& other) const;
    bool operator==(const RegistryView& other) const;

private:
    std::shared_ptr<const detail::RegistrySlots> _slots;
    std::size_t _extent;  // entries when the view was taken
};

inline std::size_t RegistryView::size() const {
    if (_extent == _slots->entries.size()) {
        return _slots->live;  // nothing registered since: every live entry is in the walk
    }
    std::size_t n = 0;
    for (auto it = begin(); it != end(); ++it) {
        ++n;
    }
    return n;
}

inline const RegistryView::Entry& RegistryView::back() const {
    std::size_t at = _extent;
    while (at > 0 && _slots->entries[at - 1].Identity() == nullptr) {
        --at;
    }
    return _slots->entries[at - 1];
}

inline bool RegistryView::operator==(const std::vector<Entry>& other) const {
    auto it = begin();
    for (const Entry& e : other) {
        if (it == end() || !(*it == e)) {
            return false;
        }
        ++it;
    }
    return it == end();
}

inline bool RegistryView::operator==(const RegistryView& other) const {
    auto a = begin();
    auto b = other.begin();
    for (; a != end() && b != other.end(); ++a, ++b) {
        if (!(*a == *b)) {
            return false;
        }
    }
    return a == end() && b == other.end();
}

}  // namespace VellmoorApp::Rts
