#include "bench/battle_scene.h"

#include "battle/units/unit_ex.h"
#include "battle/weapons/gun_base.h"
#include "core/sys.h"
#include "engine/scene/scene_object.h"

namespace bench {

// Zombies of the walker type with enough hit points to outlive the measurement; the line holds
// for the same reason. Defences of every kind stand in five rows of six in the zombies' way.
std::string battle_script(int zombies, float spread_seconds) {
    std::string s = "<root>\n<start>\n";
    s += "<part type=\"InitScenes\" v0=\"level\"/>\n<part type=\"InitPlayerData\"/>\n";
    s += "<part type=\"InitLevelGlod\" v0=\"600\"/>\n";
    s += "<part type=\"InitButtomLine\" v0=\"100000000\"/>\n";
    s += "<part type=\"InitLevelEnemyNum\" v0=\"1\" v1=\"" + std::to_string(zombies) + "\"/>\n";
    s += "<part type=\"AllEnemyNum\" v0=\"" + std::to_string(zombies) + "\"/>\n";
    s += "<part type=\"AllLevelNum\" v0=\"1\"/>\n<part type=\"CurrentLevelNum\" v0=\"1\"/>\n";
    for (int i = 0; i < kBattleDefences; ++i) {
        const int kind = 1 + i % 8;
        s += "<part type=\"InitScenesFort\" v0=\"" + std::to_string(kind) + "\" v1=\"" +
             std::to_string(1 + i % 6) + "\" v2=\"" + std::to_string(12 + i / 6) + "\"/>\n";
    }
    s += "<part type=\"play_director\" v0=\"battle,wave\"/>\n</start>\n<wave>\n";
    for (int i = 0; i < zombies; ++i) {
        const float at =
            1.0f + spread_seconds * static_cast<float>(i) / static_cast<float>(zombies);
        s += "<part type=\"ins_unit\" v0=\"1\" v1=\"" + std::to_string(i % 3) +
             "\" v2=\"1000000\" v3=\"0\" v4=\"0\" v5=\"0\" time_delayed=\"" + std::to_string(at) +
             "\"/>\n";
    }
    s += "</wave>\n</root>\n";
    return s;
}

bool field_full(int zombies) {
    const bulwark::sys* game = bulwark::sys::instance();
    return game && game->m_units.size() > static_cast<std::size_t>(zombies);
}

// Keeps the character's gun's bullets flying: whenever fewer than kBattleBullets are in the air,
// more leave the muzzle, fanned out over 60 degrees so that they cross the whole field.
void keep_bullets_flying(int& fan) {
    bulwark::sys* game = bulwark::sys::instance();
    engine::SceneObject* player = game ? game->m_player.get() : nullptr;
    auto* character = player ? player->get_component<bulwark::unit_ex>() : nullptr;
    bulwark::gun_base* gun = character ? character->get_select_gun() : nullptr;
    if (!gun) {
        return;
    }
    int flying = 0;
    for (const auto& shot : gun->m_bullet_res) {
        flying += shot && shot->active_self() ? 1 : 0;
    }
    // A few a frame, as a gun would fire them, so that the flights are spread along the field.
    for (int i = 0; i < 12 && flying < kBattleBullets; ++i, ++flying) {
        engine::SceneObject* shot = gun->create_bullet();
        if (!shot) {
            return;
        }
        shot->set_active(true);
        engine::Vec3 angles = shot->transform().euler_angles();
        angles.y += static_cast<float>(fan++ % 61) - 30.0f;
        shot->transform().set_euler_angles(angles);
    }
}

}  // namespace bench
