// Real levels played headless: once the battle is under way, a frame in which nothing new
// happens allocates nothing on the heap; camera lookups, queries and per-frame lists all reuse
// what they have. "Nothing new": no bus message delivered in the frame or the next (a message
// posted in one frame is delivered in the next), no object or component made or destroyed in
// the frame or the one before, no log line; the count ends with the level.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "tests/support/headless_run.h"

namespace {
std::atomic<std::size_t> g_allocations{0};
}

// The sanitizer's own operator new is replaced here, so its pairing check would see its free
// meet ours.
extern "C" const char* __asan_default_options() {
    return "alloc_dealloc_mismatch=0";
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
// GCC cannot see that these operator deletes pair with the operator new above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using bulwark::app::GameHost;

// Counts the bus's deliveries.
class Deliveries : public engine::Component, public bulwark::IMessage {
    BULWARK_COMPONENT(Deliveries)
public:
    std::size_t count = 0;
    bool over = false;
    void message(const bulwark::s_message& message) override {
        ++count;
        over = over || message.m_type == bulwark::msg::game_win ||
               message.m_type == bulwark::msg::game_over;
    }
};

// Objects and components, which grow when something is made (a pool grows, a sound starts)
// and shrink when something goes.
std::size_t parts_under(const engine::Transform& t) {
    std::size_t n = 1 + t.object().components().size();
    for (const engine::Transform* child : t.children()) {
        n += parts_under(*child);
    }
    return n;
}

std::size_t part_count(const engine::World& world) {
    std::size_t n = 0;
    for (const engine::SceneObject* root : world.roots()) {
        n += parts_under(root->transform());
    }
    return n;
}

struct Frames {
    int steady = 0;
    int steady_with_zombies = 0;
    int allocating = 0;
    std::string first_allocating;
};

Frames play(const std::string& level, int warm_up, int measured) {
    GameHost::Config config;
    config.assets_root = bulwark::testing::source_dir() / "content/assets";
    config.seed = 1;
    config.local_time_ms = 1767268800000;  // the headless start, 2026-01-01T12:00:00
    engine::LogCapture log;
    GameHost host(config);
    EXPECT_TRUE(host.start());
    engine::World& world = host.world();
    world.step(1.0f / 60.0f);
    engine::SceneObject& watcher = world.create_object("deliveries");
    world.keep_across_loads(watcher);
    auto& deliveries = watcher.add_component<Deliveries>();
    bulwark::cmessage_center::instance()->add_handle(&deliveries);
    for (std::string_view type : {bulwark::msg::start_game, bulwark::msg::play_director}) {
        auto message = bulwark::make_message(type);
        message->m_string = {level + ",start", "1"};
        bulwark::cmessage_center::post(message);
    }
    auto frame = [&] {
        host.input().begin_frame();
        world.step(1.0f / 60.0f);
    };
    for (int i = 0; i < warm_up; ++i) {
        frame();
    }
    struct Record {
        bool delivered;
        bool remade;
        bool zombies;
        std::size_t allocations;
    };
    std::vector<Record> records;
    for (int i = 0; i < measured; ++i) {
        const std::size_t delivered = deliveries.count;
        const std::size_t objects = part_count(world);
        const std::uint64_t made_parts = world.components_made();
        const std::size_t lines = log.lines().size();
        const std::size_t before = g_allocations.load();
        frame();
        const std::size_t made = g_allocations.load() - before;
        const bulwark::sys* game = bulwark::sys::instance();
        records.push_back({deliveries.count != delivered,
                           part_count(world) != objects || world.components_made() != made_parts ||
                               log.lines().size() != lines,
                           game && game->m_units.size() > 1, made});
        if (deliveries.over) {
            break;
        }
    }
    // A message posted in a frame is delivered in the next: a frame before a delivery posted.
    Frames frames;
    for (std::size_t i = 0; i + 1 < records.size(); ++i) {
        const Record& r = records[i];
        // A component made in a frame joins the frame passes at the start of the next.
        const bool after_making = i > 0 && records[i - 1].remade;
        if (r.delivered || r.remade || after_making || records[i + 1].delivered) {
            continue;
        }
        ++frames.steady;
        frames.steady_with_zombies += r.zombies ? 1 : 0;
        if (r.allocations > 0 && frames.allocating++ == 0) {
            frames.first_allocating = "frame " + std::to_string(warm_up + i + 1) + ": " +
                                      std::to_string(r.allocations) + " allocations";
        }
    }
    bulwark::cmessage_center::instance()->remove_handle(&deliveries);
    return frames;
}

class SteadyFrames : public ::testing::TestWithParam<const char*> {};

// 10 s of warm-up (the pools have grown), then up to 60 s of battle, to the level's end.
TEST_P(SteadyFrames, AllocateNothing) {
    const Frames frames = play(GetParam(), 600, 3600);
    EXPECT_EQ(frames.allocating, 0) << frames.first_allocating;
    // The check means something only if the zombies were on the field in many such frames.
    EXPECT_GT(frames.steady_with_zombies, 200);
}

INSTANTIATE_TEST_SUITE_P(Levels, SteadyFrames, ::testing::Values("level1", "level6", "level12"),
                         [](const auto& case_info) { return std::string(case_info.param); });

}  // namespace
