#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/object_heap.h"

namespace {

struct Block {
    unsigned char* at;
    std::size_t bytes;
    unsigned char fill;
};

// Enough blocks of each size to fill several chunks, each filled with its own byte: none may
// overlap another, whatever its size, and each keeps the alignment an object needs.
TEST(ObjectHeap, BlocksOfEverySizeStayApartAndAligned) {
    const std::size_t sizes[] = {1, 15, 16, 17, 424, 600, 4095, 4096, 4097, 100000};
    std::vector<Block> blocks;
    unsigned char fill = 1;
    for (int round = 0; round < 600; ++round) {
        for (std::size_t bytes : sizes) {
            auto* at = static_cast<unsigned char*>(engine::object_heap_allocate(bytes));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % alignof(std::max_align_t), 0u);
            std::memset(at, fill, bytes);
            blocks.push_back({at, bytes, fill});
            fill = static_cast<unsigned char>(fill % 250 + 1);
        }
    }
    for (const Block& b : blocks) {
        for (std::size_t i = 0; i < b.bytes; i += 7) {
            ASSERT_EQ(b.at[i], b.fill) << b.bytes << "-byte block overwritten at " << i;
        }
        ASSERT_EQ(b.at[b.bytes - 1], b.fill);
    }
    for (const Block& b : blocks) {
        engine::object_heap_release(b.at, b.bytes);
    }
}

// A pool's object destroyed and made again takes the memory it left: a battle that spawns and
// kills all the while asks the system for nothing.
TEST(ObjectHeap, ABlockGivenBackIsTakenByTheNextOfItsSize) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's build hands every block to operator new";
#else
    void* first = engine::object_heap_allocate(424);
    engine::object_heap_release(first, 424);
    void* again = engine::object_heap_allocate(420);
    EXPECT_EQ(again, first);
    void* other = engine::object_heap_allocate(424);
    EXPECT_NE(other, first);
    engine::object_heap_release(other, 424);
    engine::object_heap_release(again, 420);
#endif
}

}  // namespace
