#include "engine/core/BlockPool.h"

#include <algorithm>
#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_BLOCK_POOL_REUSE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_BLOCK_POOL_REUSE 0
#endif
#endif
#ifndef ENGINE_BLOCK_POOL_REUSE
#define ENGINE_BLOCK_POOL_REUSE 1
#endif

namespace engine {

#if ENGINE_BLOCK_POOL_REUSE
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;            // up to 2 KiB
constexpr std::size_t kChunkBytes = 16 * 1024;  // blocks are carved from chunks this big

struct FreeBlockLink {
    FreeBlockLink* next;
};

// One pool per thread, so no locking: routines live on the main thread, but a frame may be
// made or freed elsewhere and simply joins that thread's pool. Chunks are never handed back:
// the pool keeps the high-water mark of its busiest frame (about a megabyte for the biggest
// fall), and a block freed during static teardown never finds its memory gone.
struct Pool {
    std::array<FreeBlockLink*, kClasses> free{};
    std::array<std::size_t, kClasses> count{};  // blocks on each free list
};

thread_local Pool* tPool = nullptr;

Pool& ThisThreadsPool() {
    if (!tPool) tPool = new Pool;
    return *tPool;
}

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }

// Puts a new chunk's blocks on the class's free list.
void Carve(Pool& pool, std::size_t c) {
    const std::size_t blockSize = (c + 1) * kGranule;
    const std::size_t count = std::max<std::size_t>(4, kChunkBytes / blockSize);
    auto* chunk = static_cast<unsigned char*>(::operator new(blockSize * count));
    FreeBlockLink* head = pool.free[c];
    for (std::size_t i = count; i-- > 0;) {
        auto* link = reinterpret_cast<FreeBlockLink*>(chunk + i * blockSize);
        link->next = head;
        head = link;
    }
    pool.free[c] = head;
    pool.count[c] += count;
}

}  // namespace

void* AllocateBlock(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    Pool& pool = ThisThreadsPool();
    if (!pool.free[c]) Carve(pool, c);
    FreeBlockLink* block = pool.free[c];
    pool.free[c] = block->next;
    --pool.count[c];
    // A big fall takes blocks by the thousand in one frame, and a block freed a while ago is no
    // longer in the cache: the next one's line is fetched while this one is being filled.
    if (pool.free[c]) __builtin_prefetch(pool.free[c], 1);
    return block;
}

void ReserveBlocks(std::size_t count) {
    Pool& pool = ThisThreadsPool();
    for (std::size_t c = 0; c <= ClassOf(kReservedBlockBytes); ++c)
        while (pool.count[c] < count) Carve(pool, c);
}

void FreeBlock(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(block);
        return;
    }
    Pool& pool = ThisThreadsPool();
    auto* link = static_cast<FreeBlockLink*>(block);
    link->next = pool.free[c];
    pool.free[c] = link;
    ++pool.count[c];
}

#else

void* AllocateBlock(std::size_t size) { return ::operator new(size); }
void FreeBlock(void* block, std::size_t) noexcept { ::operator delete(block); }
void ReserveBlocks(std::size_t) {}

#endif

}  // namespace engine
