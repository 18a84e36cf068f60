#pragma once
// A list that keeps its entries in the order they were added and removes any of them in constant
// time: a removed entry leaves a hole (a value-initialised E: null pointer, absent Ref) and the
// holes are closed in one pass once they outnumber the live entries, so removal costs O(1)
// amortised. Each entry knows its slot (the caller stores it, as Add answers it, and hands it to
// Remove); closing the holes tells the caller every entry's new slot. Walkers skip the holes.
// Close holes only where nobody walks the list (Compact says when it did).
#include <cstddef>
#include <utility>
#include <vector>

namespace VellmoorApp::Host {

template <class E>
class StableList {
public:
    // Appends e (never a hole value); answers its slot.
    int Add(E e) {
        _entries.push_back(std::move(e));
        ++_live;
        return static_cast<int>(_entries.size() - 1);
    }
    // Leaves a hole at slot; a negative slot (never added, or removed already) changes nothing.
    void Remove(int slot) { Take(slot); }
    // As Remove, answering the entry that stood there (a hole value when there was none).
    E Take(int slot) {
        if (slot < 0 || static_cast<std::size_t>(slot) >= _entries.size() ||
            _entries[static_cast<std::size_t>(slot)] == E{}) {
            return E{};
        }
        E taken = std::move(_entries[static_cast<std::size_t>(slot)]);
        _entries[static_cast<std::size_t>(slot)] = E{};
        --_live;
        return taken;
    }
    // Closes the holes when they outnumber the live entries (or always, with force), keeping the
    // order. keep(e) may drop more entries (answer false); moved(e, slot) learns each kept
    // entry's new slot. Answers whether it compacted.
    template <class Keep, class Moved>
    bool Compact(Keep keep, Moved moved, bool force = false) {
        if (!force && (_entries.size() < MinCompactSize || Holes() <= _live)) {
            return false;
        }
        std::size_t out = 0;
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            if (_entries[i] == E{} || !keep(_entries[i])) {
                continue;
            }
            if (out != i) {
                _entries[out] = std::move(_entries[i]);
            }
            moved(_entries[out], static_cast<int>(out));
            ++out;
        }
        _entries.resize(out);
        _live = out;
        return true;
    }

    // Slots in use, holes included: walk 0..Extent() and skip the holes.
    std::size_t Extent() const { return _entries.size(); }
    std::size_t Live() const { return _live; }
    std::size_t Holes() const { return _entries.size() - _live; }
    const E& operator[](std::size_t slot) const { return _entries[slot]; }
    E& operator[](std::size_t slot) { return _entries[slot]; }
    // The entries, holes included, in the order added.
    const std::vector<E>& Entries() const { return _entries; }
    void Clear() {
        _entries.clear();
        _live = 0;
    }

private:
    static constexpr std::size_t MinCompactSize = 32;  // below this, holes cost nothing to walk
    std::vector<E> _entries;
    std::size_t _live = 0;
};

}  // namespace VellmoorApp::Host
