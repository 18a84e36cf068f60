#pragma once
// Replaces the global operator new and delete with versions that count every allocation, so a
// benchmark can report what its timed loop allocates. Include from exactly one source file of a
// benchmark program: the replacements are program-wide.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace VellmoorApp::Bench {

inline std::atomic<long long>& AllocationCounter() {
    static std::atomic<long long> count{0};
    return count;
}

// Allocations made so far by the whole program.
inline long long Allocations() {
    return AllocationCounter().load(std::memory_order_relaxed);
}

}  // namespace VellmoorApp::Bench

void* operator new(std::size_t size) {
    VellmoorApp::Bench::AllocationCounter().fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
// The library's temporary buffers (stable_partition, stable_sort) ask for these: left to the
// runtime, their blocks would come back through the free below, and go uncounted.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    VellmoorApp::Bench::AllocationCounter().fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
// GCC cannot see that every pointer reaching these came from the malloc in operator new above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
