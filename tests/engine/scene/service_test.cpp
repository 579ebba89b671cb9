/*
 * Checks how a world looks up services by type. A world keeps the pointer it was given, so a find
 * returns the address of the caller's own object, and worlds do not share entries.
 */
#include <gtest/gtest.h>

#include "engine/scene/world.h"

namespace {

struct Audio {
    int id = 0;
};
struct Input {
    int id = 0;
};

// Each world finds its own service of a type, as provided last, and none once withdrawn.
TEST(WorldServiceTest, EachWorldFindsWhatItProvidedLast) {
    engine::World first(1);
    engine::World second(2);
    Audio a{1};
    Audio b{2};
    Input keys{3};
    EXPECT_EQ(first.find_service<Audio>(), nullptr);
    first.provide(&a);
    second.provide(&b);
    second.provide(&keys);
    EXPECT_EQ(first.find_service<Audio>(), &a);
    EXPECT_EQ(first.find_service<Input>(), nullptr);
    EXPECT_EQ(second.find_service<Audio>(), &b);
    EXPECT_EQ(second.find_service<Input>(), &keys);
    first.provide(&b);
    EXPECT_EQ(first.find_service<Audio>(), &b);
    // A bare nullptr carries no type to deduce, so the service withdrawn is named.
    first.provide<Audio>(nullptr);
    EXPECT_EQ(first.find_service<Audio>(), nullptr);
    EXPECT_THROW(first.service<Audio>(), std::runtime_error);
    EXPECT_EQ(second.find_service<Audio>(), &b);
}

}  // namespace
