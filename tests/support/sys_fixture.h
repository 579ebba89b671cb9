#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/object_pool.h"
#include "core/other_item.h"
#include "core/scenes_manager.h"
#include "core/sys.h"
#include "engine/input/input.h"
#include "engine/prefs/pref_store.h"
#include "tests/support/core_fixture.h"

namespace bulwark::testing {

// The game state among the objects it works with: the bus, a recorder registered after it,
// the director, the scene loader, the named pools, the wait panel and the defence root, with
// an in-memory store and input. Scenes "quick" (empty) and "level" are registered.
class SysTest : public CoreTest {
protected:
    SysTest() : m_prefs(engine::PrefStore::in_memory()) {
        world.provide<engine::PrefStore>(m_prefs.get());
        world.provide<engine::Input>(&input);
        world.scenes().add("level", [](engine::World&) {});
    }

    // Builds the objects; the first frame is not run.
    sys& make_state() {
        world.keep_across_loads(make_bus().object());
        fort_root = &world.create_object("fort_root");
        world.keep_across_loads(*fort_root);
        sys& game = make_game();
        world.keep_across_loads(game.object());
        game.m_messages.emplace_back(&make_recorder("panel").object());
        levels = &world.create_object("director").add_component<director>();
        engine::SceneObject& loader = world.create_object("loader");
        world.keep_across_loads(loader);
        game.m_scenesManager = &loader.add_component<ScenesManager>();
        engine::SceneObject& pools = world.create_object("pools");
        world.keep_across_loads(pools);
        coin_template = &pools.create_child("coin");
        coin_template->set_active(false);
        game.m_other_item = &pools.add_component<OtherItem>();
        wait = &world.create_object("wait");
        world.keep_across_loads(*wait);
        game.m_wait = wait;
        return game;
    }

    engine::PrefStore& prefs() { return *m_prefs; }

    // "<type>@<frame>" of what the panel recorder received, for one type.
    std::vector<std::string> received(const std::string& type) const {
        std::vector<std::string> out;
        for (const std::string& line : journal) {
            if (line.rfind("panel:" + type + "@", 0) == 0) {
                out.push_back(line.substr(6));
            }
        }
        return out;
    }

    engine::Input input;
    engine::SceneObject* fort_root = nullptr;
    engine::SceneObject* coin_template = nullptr;
    engine::SceneObject* wait = nullptr;
    director* levels = nullptr;

private:
    std::unique_ptr<engine::PrefStore> m_prefs;
};

}  // namespace bulwark::testing
