#pragma once

#include <cstddef>

namespace bulwark::testing {

// Every heap allocation the program has made so far: malloc, calloc, realloc and the aligned
// allocations, which operator new and the libraries (Bullet allocates through malloc) all end
// in. Only a program linked with the bulwark_counting_allocator library counts.
std::size_t allocation_count();

}  // namespace bulwark::testing
