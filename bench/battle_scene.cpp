#include "bench/battle_scene.h"

#include <algorithm>

#include "battle/damage.h"
#include "battle/units/unit_ex.h"
#include "battle/units/zombie.h"
#include "battle/weapons/bullet_reserve.h"
#include "battle/weapons/gun_base.h"
#include "core/sys.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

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

namespace {

// The character, or null before the level has made it.
bulwark::unit_ex* the_character() {
    bulwark::sys* game = bulwark::sys::instance();
    engine::SceneObject* player = game ? game->m_player.get() : nullptr;
    return player ? player->get_component<bulwark::unit_ex>() : nullptr;
}

}  // namespace

bulwark::gun_base* character_gun() {
    bulwark::unit_ex* character = the_character();
    return character ? character->get_select_gun() : nullptr;
}

// Made out of the scene as the level makes its guns' few: the fan keeps far more in the air than
// any gun fires, and a window that needed new ones would time their making.
void make_fan_bullets_ahead() {
    bulwark::gun_base* gun = character_gun();
    bulwark::sys* game = bulwark::sys::instance();
    if (!gun || !gun->m_reserve || !gun->m_bullet || !game) {
        return;
    }
    gun->m_reserve->fill(*gun->m_bullet, kBattleBullets, &game->object());
    gun->m_bullet_res.reserve(gun->m_bullet_res.size() + kBattleBullets);
}

// Keeps the character's gun's bullets flying: whenever fewer than kBattleBullets are in the air,
// more leave the muzzle, fanned out over 60 degrees so that they cross the whole field.
void keep_bullets_flying(int& fan) {
    bulwark::gun_base* gun = character_gun();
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

namespace {

// The zombies on the field, alive.
template <class Visit>
void each_zombie(Visit&& visit) {
    bulwark::sys* game = bulwark::sys::instance();
    if (!game) {
        return;
    }
    for (const auto& unit : game->m_units) {
        auto* z = unit ? unit->get_component<bulwark::zombie>() : nullptr;
        if (z && z->m_cur_hp > 0) {
            visit(*unit, *z);
        }
    }
}

const engine::Transform::Children kNone;

float level_distance2(engine::Vec3 a, engine::Vec3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

}  // namespace

void CrowdWatch::open() {
    m_starts.clear();
    each_zombie([this](const engine::SceneObject& unit, const bulwark::zombie&) {
        m_starts[&unit] = unit.transform().position();
    });
    m_second_ago = m_starts;
}

void CrowdSpread::place_arrivals() {
    const bulwark::sys* game = bulwark::sys::instance();
    const std::size_t units = game ? game->m_units.size() : 0;
    if (units == m_units) {
        return;
    }
    m_units = units;
    each_zombie([this](engine::SceneObject& unit, const bulwark::zombie&) {
        if (const auto [placed, arrived] = m_spots.try_emplace(&unit, m_spots.size()); arrived) {
            unit.transform().set_position(spot(placed->second));
        }
    });
}

void CrowdSpread::place_all() {
    place_arrivals();
    for (const auto& [unit, index] : m_spots) {
        unit->transform().set_position(spot(index));
        unit->transform().set_euler_angles(engine::Vec3(0.0f, 180.0f, 0.0f));
    }
}

// The field runs from x -12 to 12 between its side walls and from the defence line (its face
// at z -17.5, bitten from 1.5 m) to 36; the defences stand within x -6 to 6 from z -2 to 18.
// The zombies walk towards -z at 1.2 m/s, 6 m in the growth's window and 12 m in the longest;
// 0.85 m apart, their capsules (0.4 m) stay out of each other's reach.
engine::Vec3 CrowdSpread::spot(std::size_t index) {
    constexpr float gap = 0.85f;
    constexpr float far_z = 35.4f;
    constexpr std::size_t lane_columns = 6;     // x 7.225 to 11.475 on each side
    constexpr std::size_t lane_rows = 54;       // z 35.4 down to -9.65
    constexpr std::size_t middle_columns = 16;  // x -6.375 to 6.375, z 35.4 down to 27.75
    if (index < 2 * lane_columns * lane_rows) {
        const std::size_t row = index / (2 * lane_columns);
        const std::size_t column = index % (2 * lane_columns);
        const float side = column < lane_columns ? -1.0f : 1.0f;
        const float x = 7.225f + gap * static_cast<float>(column % lane_columns);
        return {side * x, 0.0f, far_z - gap * static_cast<float>(row)};
    }
    const std::size_t rest = index - 2 * lane_columns * lane_rows;
    const float x = -6.375f + gap * static_cast<float>(rest % middle_columns);
    return {x, 0.0f, far_z - gap * static_cast<float>(rest / middle_columns)};
}

void LineHolder::hold() {
    bulwark::sys* game = bulwark::sys::instance();
    if (!game) {
        return;
    }
    engine::SceneObject* fort_root = game->m_fort_root.get();
    for (engine::Transform* child : fort_root ? fort_root->transform().children() : kNone) {
        if (auto* fort = child->object().get_component<bulwark::defence_target>()) {
            const int full = m_full.emplace(fort, fort->fort_hp).first->second;
            fort->fort_hp = std::max(fort->fort_hp, full);
        }
    }
    if (bulwark::unit_ex* character = the_character()) {
        const int full = m_full.emplace(character, character->m_cur_hp).first->second;
        character->m_cur_hp = std::max(character->m_cur_hp, full);
    }
}

void CrowdWatch::sample(bool level_over) {
    ++m_frames;
    const bulwark::unit_ex* character = the_character();
    const bool on = character && character->m_cur_hp > 0 && !level_over &&
                    character->world().clock().time_scale() > 0.0f;
    m_live += on ? 1 : 0;
    if (m_frames % 60 == 0) {
        sample_second();
    }
}

void CrowdWatch::sample_second() {
    bulwark::sys* game = bulwark::sys::instance();
    std::vector<engine::Vec3> defences;
    engine::SceneObject* fort_root = game ? game->m_fort_root.get() : nullptr;
    for (engine::Transform* child : fort_root ? fort_root->transform().children() : kNone) {
        auto* fort = child->object().get_component<bulwark::defence_target>();
        if (child->object().active_in_hierarchy() && fort && fort->fort_hp > 0) {
            defences.push_back(child->position());
        }
    }
    // Those that stood through the second, and of them those pressed at a defence: within
    // reach of one, or against one that is, so that the pile crowding at a defence counts.
    std::vector<engine::Vec3> stood;
    int zombies = 0;
    each_zombie([&](const engine::SceneObject& unit, const bulwark::zombie&) {
        ++zombies;
        const engine::Vec3 at = unit.transform().position();
        const auto before = m_second_ago.find(&unit);
        if (before != m_second_ago.end() && (at - before->second).magnitude() < kMovedMetres) {
            stood.push_back(at);
        }
        m_second_ago[&unit] = at;
    });
    std::vector<bool> pressed(stood.size(), false);
    std::vector<std::size_t> reached;
    const auto within = [](engine::Vec3 a, engine::Vec3 b, float metres) {
        return level_distance2(a, b) < metres * metres;
    };
    for (std::size_t i = 0; i < stood.size(); ++i) {
        if (std::any_of(defences.begin(), defences.end(),
                        [&](engine::Vec3 d) { return within(stood[i], d, kAtDefenceMetres); })) {
            pressed[i] = true;
            reached.push_back(i);
        }
    }
    while (!reached.empty()) {
        const engine::Vec3 from = stood[reached.back()];
        reached.pop_back();
        for (std::size_t i = 0; i < stood.size(); ++i) {
            if (!pressed[i] && within(stood[i], from, kAgainstMetres)) {
                pressed[i] = true;
                reached.push_back(i);
            }
        }
    }
    const auto pressing = std::count(pressed.begin(), pressed.end(), true);
    if (m_frames > 60) {
        m_pressing += zombies > 0 ? static_cast<double>(pressing) / zombies : 0.0;
        ++m_seconds;
    }
}

double CrowdWatch::live_share() const {
    return m_frames > 0 ? static_cast<double>(m_live) / m_frames : 0.0;
}

double CrowdWatch::pressing_share() const {
    return m_seconds > 0 ? m_pressing / m_seconds : 0.0;
}

double CrowdWatch::moving_share() const {
    int moved = 0;
    each_zombie([&](const engine::SceneObject& unit, const bulwark::zombie&) {
        const auto start = m_starts.find(&unit);
        if (start != m_starts.end() &&
            (unit.transform().position() - start->second).magnitude() >= kMovedMetres) {
            ++moved;
        }
    });
    return m_starts.empty() ? 0.0
                            : static_cast<double>(moved) / static_cast<double>(m_starts.size());
}

}  // namespace bench
