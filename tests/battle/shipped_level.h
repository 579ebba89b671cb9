#pragma once

#include <string>

#include "content/battle/battle_content.h"
#include "core/config.h"
#include "core/message_center.h"
#include "core/other_item.h"
#include "core/sys.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "tests/support/battle_fixture.h"

namespace bulwark::testing {

// The shipped battle content on the game's own assets, sounds included: the templates, and the
// level scene on demand, with the game state (and the named pools and the damage numbers' root
// it needs) kept across its load as the start scene keeps it.
class ShippedLevelTest : public BattleWorldTest {
protected:
    ShippedLevelTest() : BattleWorldTest(game_assets()) {
        audio.attach(world);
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
    // The world's objects go while the audio system they play on is still there.
    ~ShippedLevelTest() override {
        world.clear();
        world.provide<engine::AudioSystem>(nullptr);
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

    engine::AudioSystem audio{assets};
    sys* game = nullptr;
};

}  // namespace bulwark::testing
