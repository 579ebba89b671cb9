/*
 * Attaches the HUD component that matches a unit's type, starts damage numbers, and picks the
 * oldest number still showing so it can be reused. The search for the oldest runs over a
 * remembered list of a root's damage_text components, which list_numbers refills when it no longer
 * matches the scene; when no list can be kept, the children are searched directly. One static
 * instance, handed to the world as its hud_calls service, holds that list for all callers.
 */
#include "battle/hud/hud_calls.h"

#include <algorithm>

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

// The largest m_angle counts as the oldest. Inactive numbers are passed over, a tie keeps the
// earlier sibling, and null comes back when no number is active.
engine::SceneObject* battle_hud_calls::oldest_damage_text(engine::SceneObject& root) {
    damage_text* oldest = nullptr;
    const auto consider = [&oldest](damage_text* text) {
        if (text && (!oldest || text->m_angle > oldest->m_angle) && text->object().active_self()) {
            oldest = text;
        }
    };
    if (list_numbers(root)) {
        for (const engine::Ref<damage_text>& text : m_numbers.texts) {
            consider(text.get());
        }
    } else {
        for (engine::Transform* child : root.transform().children()) {
            consider(child->object().get_component<damage_text>());
        }
    }
    return oldest ? &oldest->object() : nullptr;
}

bool battle_hud_calls::list_numbers(engine::SceneObject& root) {
    const engine::Transform::Children& children = root.transform().children();
    const auto gone = [](const engine::Ref<damage_text>& text) { return !text; };
    // Comparing the children catches additions, removals and reordering; the check for empty refs
    // catches a damage_text that vanished while its object stayed a child.
    if (m_numbers.root == &root && m_numbers.children == children &&
        std::none_of(m_numbers.texts.begin(), m_numbers.texts.end(), gone)) {
        return true;
    }
    m_numbers.root = &root;
    m_numbers.children = children;
    m_numbers.texts.clear();
    for (engine::Transform* child : children) {
        auto* text = child->object().get_component<damage_text>();
        if (!text) {
            // Clearing the root makes the next call fail the comparison above, so the half-filled
            // texts are never taken for a full list.
            m_numbers.root = nullptr;
            return false;
        }
        m_numbers.texts.emplace_back(text);
    }
    return true;
}

void install_battle_hud_calls(engine::World& world) {
    static battle_hud_calls calls;
    world.provide<hud_calls>(&calls);
}

}  // namespace bulwark
