#pragma once
// A read-only walk over the things an owner holds (the scene's objects, an object's components),
// yielding plain pointers: valid for the current frame only, they give nobody a share in the
// things' lifetime, so a destroyed thing reads as absent through its Refs whoever walked it. Empty
// slots of the owner's list are skipped. Do not keep the view across a frame, nor walk it while
// destructions are carried out.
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
        T* operator*() const { return _at->get(); }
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
        using Base = typename std::vector<Holder>::const_iterator;
        iterator(Base at, Base end) : _at(at), _end(end) { Skip(); }
        void Skip() {
            while (_at != _end && !*_at) {
                ++_at;
            }
        }
        Base _at{};
        Base _end{};
    };
    using const_iterator = iterator;
    using value_type = T*;

    // live: how many entries of list are not empty.
    PtrView(const std::vector<Holder>& list, std::size_t live) : _list(&list), _live(live) {}

    iterator begin() const { return iterator(_list->begin(), _list->end()); }
    iterator end() const { return iterator(_list->end(), _list->end()); }
    std::size_t size() const { return _live; }
    bool empty() const { return _live == 0; }

private:
    const std::vector<Holder>* _list;
    std::size_t _live;
};

}  // namespace VellmoorApp::Host
