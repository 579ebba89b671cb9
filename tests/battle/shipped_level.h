#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/battle/battle_content.h"
#include "content/battle/world_calls.h"
#include "core/config.h"
#include "core/message_center.h"
#include "core/other_item.h"
#include "core/sys.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/pref_store.h"
#include "engine/res/assets.h"
#include "engine/services/device.h"
#include "tests/support/world_fixture.h"

namespace bulwark::testing {

inline std::filesystem::path shipped_assets() {
    const char* source = std::getenv("BULWARK_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content" / "assets";
}

// The shipped battle content on the game's own assets, sounds included: the templates, and the
// level scene on demand, with the game state kept across its load.
class ShippedLevelTest : public WorldTest {
protected:
    ShippedLevelTest() {
        world.provide<engine::Assets>(&assets);
        world.provide<engine::Device>(&device);
        world.provide<engine::Input>(&input);
        world.provide<engine::PrefStore>(prefs.get());
        world.provide<engine::PhysicsWorld>(&physics);
        world.add_system(physics);
        audio.attach(world);
        content::install_world_calls(world);
        content::register_battle_content(world);
        engine::SceneObject& bus = world.create_object("bus");
        bus.add_component<cmessage_center>();
        world.keep_across_loads(bus);
        engine::SceneObject& object = world.create_object("sys");
        game = &object.add_component<sys>();
        game->m_config = &object.create_child("config").add_component<config>();
        game->m_damage_text_root = &object.create_child("damage_text_root");
        engine::SceneObject& drops = object.create_child("other_item");
        for (const char* name : {"damage_text", "coin", "dia"}) {
            drops.create_child(name).set_active(false);
        }
        game->m_other_item = &drops.add_component<OtherItem>();
        world.keep_across_loads(object);
    }
    ~ShippedLevelTest() override {
        world.clear();
        world.remove_system(physics);
        world.provide<engine::PhysicsWorld>(nullptr);
    }

    void load_level() {
        ASSERT_TRUE(world.load_scene(content::kLevelScene));
        step();
    }

    // How many sounds of the path are playing on the game state's temporary sources.
    int playing(const std::string& path) {
        const engine::ClipPtr clip = audio.load_clip(path);
        int count = 0;
        for (const auto* source : game->object().get_components<engine::AudioSource>()) {
            if (clip && source->clip() && source->clip()->name() == clip->name()) {
                ++count;
            }
        }
        return count;
    }

    engine::Assets assets{shipped_assets()};
    engine::Device device;
    engine::Input input;
    std::unique_ptr<engine::PrefStore> prefs = engine::PrefStore::in_memory();
    engine::PhysicsWorld physics;
    engine::AudioSystem audio{assets};
    sys* game = nullptr;
};

}  // namespace bulwark::testing
