#pragma once

#include <cstddef>

namespace engine {

// Gives SQLite an allocator of its own: blocks from free lists by size that are kept for the
// program's life, so that a preference written in play (a coin taken) finds the blocks its
// statement needs waiting instead of going to malloc. Must run before SQLite is initialised
// (the first connection opened, a file system registered); later calls do nothing. True
// when SQLite takes the allocator, false when it was initialised before with its own.
bool install_sqlite_memory();

// What the allocator has asked of the heap so far: the batches its lists were filled from
// and the blocks too large for any list.
std::size_t sqlite_memory_heap_requests();

}  // namespace engine
