#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

// Memory that a free list keeps for reuse is poisoned for the address sanitizer while it
// waits, so that a use after it was given back is still caught; nothing happens in other
// builds.
inline void poison_kept(void* p, std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(p, bytes);
#else
    (void)p;
    (void)bytes;
#endif
}

inline void unpoison_kept(void* p, std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#else
    (void)p;
    (void)bytes;
#endif
}

// A block of bytes put at the head of a free list whose link is its first word: everything
// after the link is poisoned.
template <class Node>
void keep_on_list(Node*& head, void* block, std::size_t bytes) {
    auto* node = static_cast<Node*>(block);
    node->next = head;
    head = node;
    poison_kept(reinterpret_cast<unsigned char*>(node) + sizeof(Node), bytes - sizeof(Node));
}

}  // namespace engine
