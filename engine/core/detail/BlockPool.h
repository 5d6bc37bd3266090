#pragma once
// Recycled memory for routine frames and their book-keeping. A big fall starts and ends a
// routine per bubble, thousands in one frame, and the general-purpose heap is slow at that rate.
// Blocks come in 64-byte size classes up to 2 KiB (larger ones go straight to the heap), carved
// from bigger chunks and reused once freed. Sanitizer builds skip the reuse, so use-after-free
// stays visible there.

#include <cstddef>
#include <memory>
#include <utility>

namespace engine::detail {

void* AllocateBlock(std::size_t size);
void FreeBlock(void* block, std::size_t size) noexcept;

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

}  // namespace engine::detail
