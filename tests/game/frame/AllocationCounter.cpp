/*
 * Counts allocations by replacing the global operators new and delete for the whole program. Each
 * new goes through Allocate or AllocateAligned, which raise one shared counter, and the throwing
 * forms then pass the result to OrThrow. An AllocationScope notes the counter when it is built and
 * reports the growth since, so scopes can nest and none resets another. The counter is shared by
 * all threads, so a scope also sees what other threads allocate meanwhile.
 */
#include "tests/game/frame/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialised, so it is ready even for allocations made by static constructors. Relaxed
// increments suffice because it orders no other data.
std::atomic<size_t> gAllocations{0};

// malloc(0) may return null, which OrThrow would take for a failure, so an empty request asks for
// one byte.
void* Allocate(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

// aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up: 40
// bytes at 32 give (40 + 31) / 32 * 32 = 64.
void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = ((size ? size : 1) + align - 1) / align * align;
    return std::aligned_alloc(align, rounded);
}

// The nothrow forms skip this and hand null to their caller.
void* OrThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

namespace frame_test {

AllocationScope::AllocationScope() : start_(gAllocations.load()) {}
size_t AllocationScope::Count() const { return gAllocations.load() - start_; }

}  // namespace frame_test

// Every form is replaced, so no allocation reaches the sanitizer's own operators and every
// delete meets the malloc it belongs to.
void* operator new(std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new[](std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return OrThrow(AllocateAligned(size, a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return OrThrow(AllocateAligned(size, a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, a);
}

// Memory from malloc and aligned_alloc alike goes back through free, so the size and alignment
// arguments can be ignored.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
