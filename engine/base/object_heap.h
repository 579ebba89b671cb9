#pragma once

#include <cstddef>

namespace engine {

// Blocks for what a frame walks through (scene objects, components, their life tokens, the
// physics library's blocks), carved one after another from 2 MiB chunks that the kernel is
// asked to back with huge pages: a frame of a big battle reads a few lines of tens of thousands
// of such blocks, and spread over small pages their address translations missed all the while.
// A block given back waits on a free list of its size for the next one; chunks are kept for
// the program's life. Larger blocks, and every block in a build with the address sanitizer
// (which guards each heap block itself), come from operator new.
inline constexpr std::size_t largest_object_block = 4096;

void* object_heap_allocate(std::size_t bytes);
// bytes: what was asked for when the block was allocated.
void object_heap_release(void* block, std::size_t bytes) noexcept;
// The blocks the heap has handed out as the sanitizer's own allocations: in a build with the
// address sanitizer, every block it gave; elsewhere none. A count of the program's heap
// allocations leaves these out there, as the other builds take them from the lists.
std::size_t object_heap_sanitizer_blocks();

// A base whose class allocation functions take the heap: what derives from it is made with new
// as before, and lies in the heap.
struct ObjectHeapPlaced {
    static void* operator new(std::size_t bytes) { return object_heap_allocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept {
        object_heap_release(block, bytes);
    }
};

// An allocator over the heap, for the containers and shared records of those objects.
template <class T>
struct ObjectHeapAllocator {
    using value_type = T;
    ObjectHeapAllocator() = default;
    template <class U>
    ObjectHeapAllocator(const ObjectHeapAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(object_heap_allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { object_heap_release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const ObjectHeapAllocator<U>&) const {
        return true;
    }
};

}  // namespace engine
