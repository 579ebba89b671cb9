#pragma once

#include <atomic>
#include <cstddef>

// Counts every heap allocation made through operator new in the benchmark program that
// includes counting_allocator.cpp, so that a benchmark can show a steady state allocates
// nothing.
namespace bench {
std::size_t allocation_count();
}
