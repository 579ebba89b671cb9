// Bullet allocates through btAlignedAlloc as it runs: a compound pair's child algorithms when
// the pair is made, the manifold list of each compound test, manifolds beyond its pool. Those
// blocks come from free lists by size here and go back to them, so that a running battle
// allocates nothing once the lists have grown.
#include "engine/physics/bullet_memory.h"

#include "engine/base/kept_memory.h"
#include "engine/base/object_heap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdlib>
#include <mutex>

namespace {

constexpr std::size_t grain = 64;
constexpr std::size_t small_classes = 64;  // blocks up to 4 KiB, in steps of 64 bytes
// Larger blocks in powers of two from 8 KiB to 256 KiB: the arrays Bullet doubles as a battle
// grows (the pair cache's pairs and hash tables); larger ones go to malloc.
constexpr std::size_t large_classes = 6;
constexpr std::size_t classes = small_classes + large_classes;
constexpr std::size_t smallest_large = 8192;
// Before each block: its class, padded so that the block keeps malloc's alignment.
struct alignas(16) Header {
    std::size_t size_class;
};
struct FreeBlock {
    FreeBlock* next;
};

struct FreeLists {
    std::mutex lock;
    std::array<FreeBlock*, classes> heads{};
};

FreeLists& lists() {
    static FreeLists* kept = new FreeLists;  // never freed: Bullet may free after exit starts
    return *kept;
}

std::size_t block_bytes(std::size_t size_class) {
    if (size_class < small_classes) {
        return (size_class + 1) * grain;
    }
    return smallest_large << (size_class - small_classes);
}

// The class of a block of size bytes; classes when none is large enough.
std::size_t class_of(std::size_t size) {
    if (size <= small_classes * grain) {
        return size == 0 ? 0 : (size - 1) / grain;
    }
    std::size_t c = small_classes;
    while (c < classes && block_bytes(c) < size) {
        ++c;
    }
    return c;
}

// Blocks are made in batches (many of the small sizes, a few of the larger, two of the
// largest: a pair cache grows its hash table and its chain of links together), so that the
// lists reach a battle's high-water mark in few steps: a list of Bullet's growing in play (a
// bigger island of contacts, more pairs) finds its block waiting.
std::size_t batch(std::size_t size_class) {
    if (size_class < 16) {
        return 16;
    }
    return size_class < small_classes ? 4 : 2;
}

void* new_block(std::size_t size_class) {
    // Kept on the lists for the program's life, so never given back to the heap.
    auto* header = static_cast<Header*>(
        engine::object_heap_allocate(sizeof(Header) + block_bytes(size_class)));
    header->size_class = size_class;
    return header + 1;
}

// Called with the lock held and the list empty.
void refill(FreeLists& l, std::size_t size_class) {
    for (std::size_t i = 0; i < batch(size_class); ++i) {
        engine::keep_on_list(l.heads[size_class], new_block(size_class), block_bytes(size_class));
    }
}

void* allocate(std::size_t size) {
    const std::size_t c = class_of(size);
    if (c >= classes) {
        auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + size));
        header->size_class = classes;
        return header + 1;
    }
    FreeLists& l = lists();
    std::lock_guard<std::mutex> hold(l.lock);
    if (!l.heads[c]) {
        refill(l, c);
    }
    FreeBlock* block = l.heads[c];
    engine::unpoison_kept(block, block_bytes(c));
    l.heads[c] = block->next;
    return block;
}

void release(void* p) {
    if (!p) {
        return;
    }
    Header* header = static_cast<Header*>(p) - 1;
    const std::size_t c = header->size_class;
    if (c >= classes) {
        std::free(header);
        return;
    }
    FreeLists& l = lists();
    std::lock_guard<std::mutex> hold(l.lock);
    engine::keep_on_list(l.heads[c], p, block_bytes(c));
}

}  // namespace

namespace engine {

bool install_bullet_memory() {
    static const bool installed = [] {
        btAlignedAllocSetCustom(allocate, release);
        // A batch of each size to begin with.
        FreeLists& l = lists();
        std::lock_guard<std::mutex> hold(l.lock);
        for (std::size_t c = 0; c < classes; ++c) {
            refill(l, c);
        }
        return true;
    }();
    return installed;
}

}  // namespace engine
