#pragma once
// Recycled memory for routine frames and their book-keeping. A big fall starts and ends a
// routine per bubble, thousands in one frame, and the general-purpose heap is slow at that rate.
// Blocks come in 64-byte size classes up to 2 KiB (larger ones go straight to the heap), carved
// from bigger chunks and reused once freed. Sanitizer builds skip the reuse, so use-after-free
// stays visible there.

#include <cstddef>
#include <memory>
#include <utility>

namespace engine {

void* AllocateBlock(std::size_t size);
void FreeBlock(void* block, std::size_t size) noexcept;

// Makes sure each size class up to kReservedBlockBytes holds at least `count` free blocks on this
// thread, with their memory touched now. A level asks at load for as many as its board can drop
// at once (a routine, a flight and their book-keeping per bubble), so the first big fall finds
// its memory ready instead of faulting it in mid-frame.
inline constexpr std::size_t kReservedBlockBytes = 384;
void ReserveBlocks(std::size_t count);

template <class T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FreeBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept {
        return true;
    }
};

// A shared object, with its count, in one recycled block.
template <class T, class... Args>
std::shared_ptr<T> MakePooled(Args&&... args) {
    return std::allocate_shared<T>(BlockAllocator<T>(), std::forward<Args>(args)...);
}

}  // namespace engine
