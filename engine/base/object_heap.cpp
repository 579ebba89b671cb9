#include "engine/base/object_heap.h"

#include "engine/base/kept_memory.h"

#include <sys/mman.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>

namespace engine {

#if defined(__SANITIZE_ADDRESS__)

namespace {
std::atomic<std::size_t> g_sanitizer_blocks{0};
}  // namespace

void* object_heap_allocate(std::size_t bytes) {
    g_sanitizer_blocks.fetch_add(1, std::memory_order_relaxed);
    return ::operator new(bytes);
}

std::size_t object_heap_sanitizer_blocks() {
    return g_sanitizer_blocks.load(std::memory_order_relaxed);
}

void object_heap_release(void* block, std::size_t) noexcept {
    ::operator delete(block);
}

#else

namespace {

constexpr std::size_t chunk_bytes = std::size_t{2} << 20;
constexpr std::size_t grain = 16;
constexpr std::size_t classes = largest_object_block / grain;

struct FreeBlock {
    FreeBlock* next;
};

struct Heap {
    std::mutex lock;
    std::array<FreeBlock*, classes> heads{};
    unsigned char* next = nullptr;  // the rest of the newest chunk
    unsigned char* end = nullptr;
};

Heap& heap() {
    static Heap* kept = new Heap;  // never freed: objects may be freed after exit starts
    return *kept;
}

std::size_t class_of(std::size_t bytes) {
    return bytes == 0 ? 0 : (bytes - 1) / grain;
}

// Called with the lock held. What was left of the chunk before (less than a block) is lost.
void new_chunk(Heap& h) {
    void* chunk = std::aligned_alloc(chunk_bytes, chunk_bytes);
    if (!chunk) {
        throw std::bad_alloc();
    }
    // Only a hint: without huge pages the chunk works as well, only slower to walk.
    madvise(chunk, chunk_bytes, MADV_HUGEPAGE);
    h.next = static_cast<unsigned char*>(chunk);
    h.end = h.next + chunk_bytes;
}

}  // namespace

void* object_heap_allocate(std::size_t bytes) {
    if (bytes > largest_object_block) {
        return ::operator new(bytes);
    }
    const std::size_t c = class_of(bytes);
    const std::size_t block = (c + 1) * grain;
    Heap& h = heap();
    std::lock_guard<std::mutex> hold(h.lock);
    if (FreeBlock* free = h.heads[c]) {
        h.heads[c] = free->next;
        return free;
    }
    if (static_cast<std::size_t>(h.end - h.next) < block) {
        new_chunk(h);
    }
    void* carved = h.next;
    h.next += block;
    return carved;
}

std::size_t object_heap_sanitizer_blocks() {
    return 0;
}

void object_heap_release(void* block, std::size_t bytes) noexcept {
    if (!block) {
        return;
    }
    if (bytes > largest_object_block) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = class_of(bytes);
    Heap& h = heap();
    std::lock_guard<std::mutex> hold(h.lock);
    keep_on_list(h.heads[c], block, (c + 1) * grain);
}

#endif

}  // namespace engine
