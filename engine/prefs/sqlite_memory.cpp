// SQLite allocates as it runs a statement (cursors, records, the pages it reads and writes)
// and frees it all again when the statement is reset. Here those blocks come from free lists
// by size and go back to them, so that once a store is open the lists hold what its writes
// need and a write takes nothing from the heap.
#include "engine/prefs/sqlite_memory.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/base/kept_memory.h"

namespace {

// Block sizes: steps of 16 bytes to 128, then four steps to each doubling up to 64 KiB (a
// page cache's batch of pages). Larger blocks (a whole database image) go to malloc.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kFirstSteps = 8;
constexpr std::size_t kStepsPerDoubling = 4;
constexpr std::size_t kDoublings = 9;
constexpr std::size_t kClasses = kFirstSteps + kStepsPerDoubling * kDoublings;
// A batch of blocks is carved from one request of about this much.
constexpr std::size_t kBatchBytes = std::size_t{16} << 10;

constexpr std::array<std::size_t, kClasses> block_sizes() {
    std::array<std::size_t, kClasses> sizes{};
    std::size_t c = 0;
    for (; c < kFirstSteps; ++c) {
        sizes[c] = (c + 1) * kGrain;
    }
    for (std::size_t low = kFirstSteps * kGrain; c < kClasses; low *= 2) {
        for (std::size_t step = 1; step <= kStepsPerDoubling; ++step) {
            sizes[c++] = low + step * (low / kStepsPerDoubling);
        }
    }
    return sizes;
}
constexpr std::array<std::size_t, kClasses> kBlockSizes = block_sizes();

// Before each block: its class (kClasses for a block of its own) and how many bytes it holds,
// padded so that the block keeps malloc's alignment.
struct alignas(16) Header {
    std::size_t size_class;
    std::size_t bytes;
};
struct FreeBlock {
    FreeBlock* next;
};

struct FreeLists {
    std::mutex lock;
    std::array<FreeBlock*, kClasses> heads{};
    std::size_t heap_requests = 0;
};

FreeLists& lists() {
    static FreeLists* kept = new FreeLists;  // never freed: blocks live to the program's end
    return *kept;
}

// The class of a block of size bytes; kClasses when none is large enough.
std::size_t class_of(std::size_t size) {
    return static_cast<std::size_t>(std::lower_bound(kBlockSizes.begin(), kBlockSizes.end(), size) -
                                    kBlockSizes.begin());
}

Header* header_of(void* block) {
    return static_cast<Header*>(block) - 1;
}

// Called with the lock held and the list empty. The batch is kept for the program's life.
void refill(FreeLists& l, std::size_t size_class) {
    const std::size_t bytes = kBlockSizes[size_class];
    const std::size_t stride = sizeof(Header) + bytes;
    const std::size_t count = std::max<std::size_t>(2, kBatchBytes / stride);
    auto* batch = static_cast<unsigned char*>(std::malloc(count * stride));
    if (!batch) {
        return;
    }
    ++l.heap_requests;
    for (std::size_t i = count; i-- > 0;) {
        auto* header = reinterpret_cast<Header*>(batch + i * stride);
        *header = {size_class, bytes};
        engine::keep_on_list(l.heads[size_class], header + 1, bytes);
    }
}

void* allocate(int size) {
    const auto wanted = static_cast<std::size_t>(std::max(size, 0));
    const std::size_t c = class_of(wanted);
    FreeLists& l = lists();
    std::lock_guard<std::mutex> hold(l.lock);
    if (c == kClasses) {
        auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + wanted));
        if (!header) {
            return nullptr;
        }
        ++l.heap_requests;
        *header = {kClasses, wanted};
        return header + 1;
    }
    if (!l.heads[c]) {
        refill(l, c);
    }
    FreeBlock* block = l.heads[c];
    if (!block) {
        return nullptr;
    }
    engine::unpoison_kept(block, kBlockSizes[c]);
    l.heads[c] = block->next;
    return block;
}

void release(void* block) {
    if (!block) {
        return;
    }
    Header* header = header_of(block);
    if (header->size_class == kClasses) {
        std::free(header);
        return;
    }
    FreeLists& l = lists();
    std::lock_guard<std::mutex> hold(l.lock);
    engine::keep_on_list(l.heads[header->size_class], block, header->bytes);
}

int size_of(void* block) {
    return block ? static_cast<int>(header_of(block)->bytes) : 0;
}

// A block that still holds the new size is kept as it is.
void* resize(void* block, int size) {
    if (!block) {
        return allocate(size);
    }
    const std::size_t held = header_of(block)->bytes;
    if (static_cast<std::size_t>(std::max(size, 0)) <= held) {
        return block;
    }
    void* moved = allocate(size);
    if (moved) {
        std::memcpy(moved, block, held);
        release(block);
    }
    return moved;
}

int round_up(int size) {
    const std::size_t c = class_of(static_cast<std::size_t>(std::max(size, 0)));
    return c == kClasses ? (size + 7) & ~7 : static_cast<int>(kBlockSizes[c]);
}

int start(void*) {
    return SQLITE_OK;
}

void stop(void*) {}

}  // namespace

namespace engine {

bool install_sqlite_memory() {
    static const bool installed = [] {
        static const sqlite3_mem_methods methods{allocate, release, resize, size_of,
                                                 round_up, start,   stop,   nullptr};
        return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
    }();
    return installed;
}

std::size_t sqlite_memory_heap_requests() {
    FreeLists& l = lists();
    std::lock_guard<std::mutex> hold(l.lock);
    return l.heap_requests;
}

}  // namespace engine
