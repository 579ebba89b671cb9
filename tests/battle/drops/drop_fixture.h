#pragma once

#include <string>
#include <vector>

#include "battle/drops/coin.h"
#include "battle/units/unit_base.h"
#include "content/battle/drop_content.h"
#include "core/message_center.h"
#include "core/other_item.h"
#include "tests/support/battle_fixture.h"

namespace bulwark::testing {

// Collects the type of every message the bus delivers.
class bus_log : public engine::Component, public IMessage {
    BULWARK_COMPONENT(bus_log)

public:
    std::vector<std::string> types;

    void message(const s_message& message) override { types.push_back(message.m_type); }
    void net_message(const s_net_message&) override {}
    int count(const std::string& type) const {
        int n = 0;
        for (const std::string& t : types) {
            n += t == type ? 1 : 0;
        }
        return n;
    }

protected:
    void on_create() override { cmessage_center::instance()->add_handle(this); }
};

// The battle world with the content's drop and drone templates in the named pools, a bus log
// and, unless a test makes the real character, a still stand-in for it: a bare unit at the
// origin that nothing moves.
class DropTest : public BattleTest {
protected:
    // Frame times that are exact in binary, so that timelines can be counted by hand. At a
    // tenth of a second the scatter slides out within the first frame and a drop in range
    // lands on its target in one frame.
    static constexpr float kTenth = 0.1f;
    static constexpr float kSixtyFourth = 1.0f / 64.0f;

    DropTest() {
        engine::SceneObject& pool_root = *world.find("other_item");
        pool_root.create_child("Drone_white").set_active(false);
        content::build_drop_templates(pool_root);
        bus = &world.create_object("bus_log").add_component<bus_log>();
        engine::SceneObject& stand_in = world.create_object("player");
        stand_in.set_tag("player");
        character = &stand_in.add_component<unit_base>();
        game->m_player = &stand_in;
        step();
    }

    // A drop from the named pool at the position, started as the loot split starts it.
    coin& drop(const std::string& pool, int value, engine::Vec3 at, bool guide = false) {
        engine::SceneObject* item = game->GetOhterItem(pool);
        item->transform().set_position(at);
        sys::InitPickup(*item, value, guide);
        item->set_active(true);
        return *item->get_component<coin>();
    }

    bool active(const engine::Component& c) const { return c.object().active_self(); }

    bus_log* bus = nullptr;
    unit_base* character = nullptr;
};

}  // namespace bulwark::testing
