#include "battle/hud/hud_calls.h"

#include "battle/hud/damage_text.h"
#include "battle/hud/hud_base.h"
#include "battle/hud/hud_fort.h"
#include "battle/hud/hud_player.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace bulwark {

void battle_hud_calls::add_hud_component(engine::SceneObject& hud, const std::string& type) {
    if (type == "player") {
        hud.add_component<HUDPlayer>();
    } else if (type == "fort") {
        hud.add_component<HUDFort>();
    } else {
        hud.add_component<HudBase>();
    }
}

void battle_hud_calls::init_damage_text(engine::SceneObject& number, engine::SceneObject& unit) {
    auto* text = number.get_component<damage_text>();
    if (!text) {
        engine::DebugLog::write("damage number '" + number.name() + "' has no damage_text");
        return;
    }
    text->init();
    text->m_unit = &unit;
}

engine::SceneObject* battle_hud_calls::oldest_damage_text(engine::SceneObject& root) {
    damage_text* oldest = nullptr;
    for (engine::Transform* child : root.transform().children()) {
        auto* text = child->object().get_component<damage_text>();
        if (text && child->object().active_self() && (!oldest || text->m_angle > oldest->m_angle)) {
            oldest = text;
        }
    }
    return oldest ? &oldest->object() : nullptr;
}

void install_battle_hud_calls(engine::World& world) {
    static battle_hud_calls calls;
    world.provide<hud_calls>(&calls);
}

}  // namespace bulwark
