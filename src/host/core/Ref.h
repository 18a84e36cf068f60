#pragma once
// Ref<T>: a weak handle to a scene thing (object, component) or a host asset. It reads as absent
// once its target is destroyed, never dangles, and compares by identity. Hold Refs across frames;
// the raw pointer from Get() is valid only until the end of the current frame. Dereferencing an
// absent Ref (-> or *) stops the program with a message, in every build: test it first when it
// may be absent.
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace VellmoorApp::Host {

namespace detail {
// Writes which kind of Ref was dereferenced while absent to stderr and aborts.
[[noreturn]] void DereferencedAbsentRef(const std::type_info& type);
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& target) : _weak(target), _raw(target.get()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : _weak(other._weak), _raw(other._raw) {}

    // Present: the target exists and has not been destroyed.
    bool Present() const { return _raw != nullptr && !_weak.expired(); }
    explicit operator bool() const { return Present(); }

    T* Get() const { return Present() ? _raw : nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (!Present()) {
            detail::DereferencedAbsentRef(typeid(T));
        }
        return *_raw;
    }

    // Same target (also after it is gone). Absent-from-the-start Refs are all equal.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return _raw == other._raw && !_weak.owner_before(other._weak) &&
               !other._weak.owner_before(_weak);
    }
    bool operator==(std::nullptr_t) const { return !Present(); }

    // The target as a U when it is one (dynamic cast), else an absent Ref.
    template <class U>
    Ref<U> As() const {
        Ref<U> r;
        if (U* u = dynamic_cast<U*>(Get())) {
            r._weak = std::weak_ptr<U>(std::shared_ptr<U>(_weak.lock(), u));
            r._raw = u;
        }
        return r;
    }
    template <class U>
    bool Is() const {
        return dynamic_cast<U*>(Get()) != nullptr;
    }

    void Reset() { *this = Ref(); }
    const T* Identity() const { return _raw; }

private:
    template <class U>
    friend class Ref;
    std::weak_ptr<T> _weak;
    T* _raw = nullptr;
};

template <class T>
Ref(std::shared_ptr<T>) -> Ref<T>;

}  // namespace VellmoorApp::Host

template <class T>
struct std::hash<VellmoorApp::Host::Ref<T>> {
    std::size_t operator()(const VellmoorApp::Host::Ref<T>& r) const noexcept {
        return std::hash<const void*>()(r.Identity());
    }
};
