// Destroying objects and components, frame after frame, allocates nothing once the world's lists
// have grown to what a frame destroys: the lists keep their room from one frame to the next.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "tests/support/counting/counting_allocator.h"

namespace {

using engine::SceneObject;

// Counts its frames; destroyed, it takes its partner's object with it at once, as a hook may.
class Tally : public engine::Component {
    BULWARK_COMPONENT(Tally)
public:
    SceneObject* partner = nullptr;
    int frames = 0;

protected:
    void update() override { ++frames; }
    void on_destroy() override {
        if (partner) {
            world().destroy_immediate(*partner);
        }
    }
};

struct Doomed {
    SceneObject* object;
    SceneObject* partner;
    Tally* spare;
};

// An object with a child and a grandchild, the partner its tally takes along (with a child of
// its own), and a second tally on a keeper object, destroyed alone.
Doomed make_doomed(engine::World& world, SceneObject& keeper, int n) {
    const std::string name = std::to_string(n);
    SceneObject& object = world.create_object("doomed " + name);
    SceneObject& child = world.create_object("child " + name, &object);
    world.create_object("grandchild " + name, &child);
    SceneObject& partner = world.create_object("partner " + name);
    world.create_object("partner's child " + name, &partner);
    object.add_component<Tally>().partner = &partner;
    return {&object, &partner, &keeper.add_component<Tally>()};
}

TEST(DestroyingFrames, AllocateNothingOnceTheListsHaveGrown) {
    constexpr int warm_up = 5;
    constexpr int measured = 30;
    engine::World world{1};
    SceneObject& keeper = world.create_object("keeper");
    std::vector<Doomed> doomed;
    for (int n = 0; n < warm_up + measured; ++n) {
        doomed.push_back(make_doomed(world, keeper, n));
    }
    world.step(1.0f / 60.0f);
    auto frame = [&](const Doomed& d) {
        world.destroy(*d.object);
        world.destroy(*d.spare);
        world.step(1.0f / 60.0f);
    };
    for (int n = 0; n < warm_up; ++n) {
        frame(doomed[static_cast<std::size_t>(n)]);
    }
    const std::size_t before = bulwark::testing::allocation_count();
    for (int n = warm_up; n < warm_up + measured; ++n) {
        frame(doomed[static_cast<std::size_t>(n)]);
    }
    EXPECT_EQ(bulwark::testing::allocation_count() - before, 0u);
    // All of it went: each object with its children, each partner with its child, each spare.
    EXPECT_EQ(world.roots().size(), 1u);
    EXPECT_EQ(keeper.get_component<Tally>(), nullptr);
}

}  // namespace
