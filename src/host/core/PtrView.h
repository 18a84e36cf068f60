#pragma once
// A read-only walk over the things an owner holds (the scene's objects, an object's components),
// yielding plain pointers: valid for the current frame only, they give nobody a share in the
// things' lifetime, so a destroyed thing reads as absent through its Refs whoever walked it. Empty
// slots of the owner's list are skipped. The walk covers the entries there when the view was
// taken: things created meanwhile (the list may grow and move under it) are left for the next
// walk. Do not keep the view across a frame, nor walk it while destructions are carried out.
#include <cstddef>
#include <iterator>
#include <vector>

namespace VellmoorApp::Host {

template <class T, class Holder>
class PtrView {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;

        iterator() = default;
        T* operator*() const { return (*_list)[_at].get(); }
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
        bool operator==(const iterator& other) const { return _at == other._at; }

    private:
        friend class PtrView;
        // By index: growing the list may move its entries, which would strand an iterator.
        iterator(const std::vector<Holder>* list, std::size_t at, std::size_t end)
            : _list(list), _at(at), _end(end) {
            Skip();
        }
        void Skip() {
            while (_at != _end && !(*_list)[_at]) {
                ++_at;
            }
        }
        const std::vector<Holder>* _list = nullptr;
        std::size_t _at = 0;
        std::size_t _end = 0;
    };
    using const_iterator = iterator;
    using value_type = T*;

    // live: how many entries of list are not empty.
    PtrView(const std::vector<Holder>& list, std::size_t live)
        : _list(&list), _extent(list.size()), _live(live) {}

    iterator begin() const { return iterator(_list, 0, _extent); }
    iterator end() const { return iterator(_list, _extent, _extent); }
    std::size_t size() const { return _live; }
    bool empty() const { return _live == 0; }

private:
    const std::vector<Holder>* _list;
    std::size_t _extent;  // entries when the view was taken
    std::size_t _live;
};

}  // namespace VellmoorApp::Host
