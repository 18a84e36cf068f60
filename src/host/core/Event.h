#pragma once
// A list of listeners called in the order they subscribed. Subscribing hands out an id; the id
// removes exactly that listener, and an id that is not subscribed changes nothing.
//
// Raising walks a snapshot of the list: a listener added or removed while the event is being
// raised takes effect from the next raise on. The list is copied on subscribe and unsubscribe
// (rare), never on raise, so raising allocates nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace VellmoorApp::Host {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Id = std::uint64_t;
    static constexpr Id NoListener = 0;  // never handed out

    // An empty listener is not subscribed and gets NoListener.
    Id Subscribe(Listener listener);
    // True when the id was subscribed and is now removed.
    bool Unsubscribe(Id id);
    // Without listeners nothing happens.
    void Raise(Args... args) const;

    std::size_t ListenerCount() const { return _entries ? _entries->size() : 0; }

private:
    struct Entry {
        Id id;
        Listener listener;
    };
    std::shared_ptr<const std::vector<Entry>> _entries;
    Id _nextId = 1;
};

template <class... Args>
typename Event<Args...>::Id Event<Args...>::Subscribe(Listener listener) {
    if (!listener) {
        return NoListener;
    }
    auto entries = _entries ? std::make_shared<std::vector<Entry>>(*_entries)
                            : std::make_shared<std::vector<Entry>>();
    const Id id = _nextId++;
    entries->push_back({id, std::move(listener)});
    _entries = std::move(entries);
    return id;
}

template <class... Args>
bool Event<Args...>::Unsubscribe(Id id) {
    if (!_entries || id == NoListener) {
        return false;
    }
    for (std::size_t i = 0; i < _entries->size(); ++i) {
        if ((*_entries)[i].id == id) {
            auto entries = std::make_shared<std::vector<Entry>>(*_entries);
            entries->erase(entries->begin() + static_cast<std::ptrdiff_t>(i));
            if (entries->empty()) {
                _entries.reset();
            } else {
                _entries = std::move(entries);
            }
            return true;
        }
    }
    return false;
}

template <class... Args>
void Event<Args...>::Raise(Args... args) const {
    // Holding the snapshot keeps it alive even if a listener unsubscribes or destroys the owner.
    const std::shared_ptr<const std::vector<Entry>> snapshot = _entries;
    if (!snapshot) {
        return;
    }
    for (const Entry& e : *snapshot) {
        e.listener(args...);
    }
}

}  // namespace VellmoorApp::Host
