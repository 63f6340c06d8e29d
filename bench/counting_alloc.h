// A counting allocator: the program's operator new and delete replaced by ones
// that count the allocations made, so a benchmark can tell how many a frame makes.
// Counts every C++ allocation of the process (the engine, the game, the benchmark
// itself); SDL and the other C libraries allocate with malloc and are not counted.
// Include from exactly one file of a benchmark program.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace benchkit {

inline std::atomic<std::uint64_t> g_allocations{0};

// Allocations made so far by operator new.
inline std::uint64_t allocations() { return g_allocations.load(std::memory_order_relaxed); }

inline void* countedAlloc(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

inline void* countedAlignedAlloc(std::size_t n, std::align_val_t a) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(a);
    void* p = nullptr;
    if (posix_memalign(&p, align < sizeof(void*) ? sizeof(void*) : align, n ? n : 1) == 0) return p;
    throw std::bad_alloc();
}

}  // namespace benchkit

void* operator new(std::size_t n) { return benchkit::countedAlloc(n); }
void* operator new[](std::size_t n) { return benchkit::countedAlloc(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return benchkit::countedAlloc(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return benchkit::countedAlloc(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) { return benchkit::countedAlignedAlloc(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return benchkit::countedAlignedAlloc(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
