#pragma once
// A walk over the world's entity registry (GameWorld::Entities), in registration order. It covers
// the entries there when it was taken: entities that register meanwhile are left for the next
// walk, and one that unregisters meanwhile is skipped from then on. While any view is held the
// registry neither moves nor frees an entry, so the references a walk hands out stay valid
// whatever registers or unregisters. Readers still test each entry for presence. Meant for
// walks within a frame: a view held for long only keeps the registry from closing its gaps.
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "host/core/Ref.h"

namespace VellmoorApp::Rts {

class Entity;

namespace detail {
// The registry's storage, shared with the views: entries in chunks that never move, so that
// appending leaves every entry where it was. An entry that left is an empty Ref: a gap.
class RegistrySlots {
public:
    static constexpr std::size_t ChunkSize = 256;

    std::size_t Size() const { return _size; }  // gaps included
    std::size_t Live() const { return _live; }  // gaps excluded
    const Host::Ref<Entity>& operator[](std::size_t i) const {
        return _chunks[i / ChunkSize][i % ChunkSize];
    }
    void Append(Host::Ref<Entity> e) {
        if (_size == _chunks.size() * ChunkSize) {
            _chunks.push_back(std::make_unique<Host::Ref<Entity>[]>(ChunkSize));
        }
        At(_size++) = std::move(e);
        ++_live;
    }
    void Leave(std::size_t i) {
        At(i).Reset();
        --_live;
    }
    void LeaveAll() {
        for (std::size_t i = 0; i < _size; ++i) {
            At(i).Reset();
        }
        _live = 0;
    }
    // Closes the gaps, keeping the order; moved(entry, index) learns each entry's new index.
    template <class Moved>
    void CloseGaps(Moved moved) {
        std::size_t out = 0;
        for (std::size_t i = 0; i < _size; ++i) {
            if (At(i).Identity() == nullptr) {
                continue;
            }
            if (out != i) {
                At(out) = std::move(At(i));
                At(i).Reset();
                moved(At(out), out);
            }
            ++out;
        }
        _size = out;
        _chunks.resize((out + ChunkSize - 1) / ChunkSize);
    }

private:
    Host::Ref<Entity>& At(std::size_t i) { return _chunks[i / ChunkSize][i % ChunkSize]; }

    std::vector<std::unique_ptr<Host::Ref<Entity>[]>> _chunks;
    std::size_t _size = 0;
    std::size_t _live = 0;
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
        const Entry& operator*() const { return *_entry; }
        const Entry* operator->() const { return _entry; }
        iterator& operator++() {
            Advance();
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
            if (_at != _end) {
                _entry = &(*_slots)[_at];
            }
            Skip();
        }
        // Within a chunk the next entry is the next element: no lookup.
        void Advance() {
            ++_at;
            if (_at == _end) {
                return;
            }
            if (_at % detail::RegistrySlots::ChunkSize == 0) {
                _entry = &(*_slots)[_at];
            } else {
                ++_entry;
            }
        }
        void Skip() {
            while (_at != _end && _entry->Identity() == nullptr) {
                Advance();
            }
        }
        const detail::RegistrySlots* _slots = nullptr;
        const Entry* _entry = nullptr;
        std::size_t _at = 0;
        std::size_t _end = 0;
    };
    using const_iterator = iterator;
    using value_type = Entry;

    explicit RegistryView(std::shared_ptr<const detail::RegistrySlots> slots)
        : _slots(std::move(slots)), _extent(_slots->Size()) {}

    iterator begin() const { return iterator(_slots.get(), 0, _extent); }
    iterator end() const { return iterator(_slots.get(), _extent, _extent); }
    std::size_t size() const;
    bool empty() const { return begin() == end(); }
    const Entry& front() const { return *begin(); }  // requires !empty()
    const Entry& back() const;                       // requires !empty()

    // A copy of the entries the walk would see, for keeping beyond the walk.
    operator std::vector<Entry>() const { return std::vector<Entry>(begin(), end()); }
    bool operator==(const std::vector<Entry>& other) const;

private:
    std::shared_ptr<const detail::RegistrySlots> _slots;
    std::size_t _extent;  // entries when the view was taken
};

inline std::size_t RegistryView::size() const {
    if (_extent == _slots->Size()) {
        return _slots->Live();  // nothing registered since: every live entry is in the walk
    }
    std::size_t n = 0;
    for (auto it = begin(); it != end(); ++it) {
        ++n;
    }
    return n;
}

inline const RegistryView::Entry& RegistryView::back() const {
    std::size_t at = _extent;
    while (at > 0 && (*_slots)[at - 1].Identity() == nullptr) {
        --at;
    }
    return (*_slots)[at - 1];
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

}  // namespace VellmoorApp::Rts
