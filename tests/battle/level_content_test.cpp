#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "battle/create_zombie.h"
#include "battle/dressing/expression.h"
#include "battle/dressing/hair.h"
#include "battle/dressing/presentation.h"
#include "battle/dressing/sky.h"
#include "battle/enemy_init.h"
#include "battle/joystick.h"
#include "battle/placement/cam_control.h"
#include "battle/placement/model_drage.h"
#include "battle/unit_calls.h"
#include "battle/units/unit_ex.h"
#include "battle/units/zombie.h"
#include "content/battle/battle_content.h"
#include "content/battle/dressing_content.h"
#include "content/start_scene.h"
#include "core/config.h"
#include "core/message.h"
#include "core/message_center.h"
#include "core/other_item.h"
#include "core/sys.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/base/trace.h"
#include "engine/physics/cloth.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "tests/battle/shipped_level.h"
#include "tests/support/battle_fixture.h"
#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"

namespace bulwark {
namespace {

// The level scene on the game's own configuration, with the battle's calls at hand.
class LevelContentTest : public testing::ShippedLevelTest {
protected:
    battle_unit_calls calls;
};

TEST_F(LevelContentTest, EveryEnemyTypeOfTheConfigurationHasATemplateThatLoadsItsSection) {
    const config& c = *game->m_config;
    int types = 0;
    for (int type = 1; c.get_config_value("enemy_type", std::to_string(type)) != "null"; ++type) {
        const std::string name = c.get_config_value("enemy_type", std::to_string(type));
        engine::SceneObject* prototype = world.templates().get("unit/" + name);
        ASSERT_NE(prototype, nullptr) << name;
        engine::SceneObject& copy = world.instantiate(*prototype);
        auto* unit = copy.get_component<zombie>();
        ASSERT_NE(unit, nullptr) << name;
        EXPECT_NO_THROW(unit->load_config()) << name;
        EXPECT_TRUE(unit->m_isLoadXml) << name;
        EXPECT_GT(unit->m_max_hp, 0) << name;
        ++types;
    }
    EXPECT_EQ(types, static_cast<int>(content::zombie_kinds().size()));
}

// The tables of battle_content.cpp against the configuration: the zombie kinds are its
// "enemy_type" rows in their order, each with its section; every gun of the character has its
// "gun_" section with an index of its own, and the character carries them in table order.
TEST_F(LevelContentTest, TheGunAndZombieTablesMatchTheConfigurationsRowsAndSections) {
    const config& c = *game->m_config;
    const std::vector<std::string> kinds = content::zombie_kinds();
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const std::string type = std::to_string(k + 1);
        EXPECT_EQ(c.get_config_value("enemy_type", type), kinds[k]) << type;
        EXPECT_EQ(c.get_config_value(kinds[k], "index"), type) << kinds[k];
    }
    EXPECT_EQ(c.get_config_value("enemy_type", std::to_string(kinds.size() + 1)), "null");
    const std::vector<std::string> guns = content::gun_sections();
    ASSERT_FALSE(guns.empty());
    std::set<std::string> indices;
    for (const std::string& gun : guns) {
        const std::string index = c.get_config_value("gun_" + gun, "index");
        EXPECT_NE(index, "null") << gun;
        EXPECT_TRUE(indices.insert(index).second) << gun << " shares index " << index;
    }
    engine::SceneObject* prototype = world.templates().get("unit/player");
    ASSERT_NE(prototype, nullptr);
    auto* player = prototype->get_component<unit_ex>();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->m_guns.size(), guns.size());
    for (std::size_t k = 0; k < guns.size(); ++k) {
        EXPECT_EQ(player->m_guns[k]->name(), guns[k]);
    }
}

// A gun the character carries can be bought only through its arsenal row: every gun section's
// index names a "weapoom_data" row of a gun (not a prop) with its prices, an icon that has a
// picture, and a name and a description that the language table holds.
TEST_F(LevelContentTest, EveryGunOfTheCharacterHasItsArsenalRowIconAndTexts) {
    const config& c = *game->m_config;
    for (const std::string& gun : content::gun_sections()) {
        const int index = std::stoi(c.get_config_value("gun_" + gun, "index"));
        ASSERT_TRUE(c.get_weapon_list().contains(index))
            << gun << ": no weapoom_data row " << index;
        EXPECT_EQ(c.get_weapin_list_value(index, "props"), "0") << gun;
        for (const char* price : {"gold", "unlock"}) {
            EXPECT_NE(c.get_weapin_list_value(index, price), "null") << gun << " " << price;
        }
        const std::string icon = c.get_weapin_list_value(index, "icon");
        EXPECT_TRUE(std::filesystem::exists(testing::game_assets() / "icon" / (icon + ".png")))
            << gun << ": no picture for its icon " << icon;
        for (const char* text : {"name", "description"}) {
            EXPECT_NE(c.get_language(c.get_weapin_list_value(index, text)), "")
                << gun << ": its " << text << " id has no text";
        }
    }
}

std::vector<std::string> comma_list(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (std::size_t comma = text.find(','); comma != std::string::npos;
         comma = text.find(',', start)) {
        items.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    items.push_back(text.substr(start));
    return items;
}

// A gun's card shows only figures its shots use, each as its section has it: the attack (a
// shotgun's followed by its pellets), the seconds between shots and the magazine. The
// character aims within its own range whatever it holds, so no card shows a range, nor does
// its description speak of one.
TEST_F(LevelContentTest, AGunsCardShowsOnlyTheFiguresItsShotsUse) {
    const config& c = *game->m_config;
    const std::map<std::string, std::string> section_key = {
        {"1", "attack"}, {"4", "design_interval"}, {"5", "bullet"}};
    for (const std::string& gun : content::gun_sections()) {
        SCOPED_TRACE(gun);
        const int index = std::stoi(c.get_config_value("gun_" + gun, "index"));
        const int rows = std::stoi(c.get_weapin_list_value(index, "property_num"));
        const std::vector<std::string> ids =
            comma_list(c.get_weapin_list_value(index, "weapoom_fort_property"));
        const std::vector<std::string> values =
            comma_list(c.get_weapin_list_value(index, "property_value"));
        ASSERT_LE(static_cast<std::size_t>(rows), std::min(ids.size(), values.size()));
        const std::string description =
            c.get_language(c.get_weapin_list_value(index, "description"));
        for (const char* range : {"range", "Range", "射程"}) {
            EXPECT_EQ(description.find(range), std::string::npos) << description;
        }
        for (int row = 0; row < rows; ++row) {
            const auto key = section_key.find(ids[row]);
            ASSERT_NE(key, section_key.end())
                << "row " << ids[row] << " ("
                << c.get_language(c.get_weapoom_fort_property_value(std::stoi(ids[row]), "name"))
                << ") is no figure of the gun's shots";
            const std::string& shown = values[row];
            EXPECT_EQ(shown.substr(0, shown.find(' ')),
                      c.get_config_value("gun_" + gun, key->second))
                << key->second;
        }
    }
}

TEST_F(LevelContentTest, TheLevelSceneHandsItsCharacterAndSpawnerToTheGameState) {
    load_level();
    ASSERT_TRUE(game->m_player);
    EXPECT_EQ(game->m_player->name(), "player");
    EXPECT_TRUE(game->m_player->compare_tag("player"));
    auto* player = game->m_player->get_component<unit_ex>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->m_move_joystick);
    EXPECT_TRUE(player->_cont);
    EXPECT_EQ(player->m_max_hp, 200);
    ASSERT_TRUE(game->m_create_zombie);
    EXPECT_EQ(game->m_create_zombie->m_zombie_res.size(), 3u);
    EXPECT_TRUE(game->m_create_zombie->m_enemy_init);
    // Layers 5 and above, so that the bit numbers the bullets and decals compute from their
    // masks fall on the default layer, where the solid colliders lie.
    for (const char* name : {"enemy", "player", "fort", "terrain"}) {
        EXPECT_GE(physics.layers().name_to_layer(name), 5) << name;
    }
    EXPECT_GE(physics.layers().name_to_layer("Water"), 0);
    EXPECT_FALSE(log.contains("exception"));
}

// The level's scene comes with its sky after the level's "start_game" was delivered; the first
// wave still darkens towards night, and the intermission brings the day back.
TEST_F(LevelContentTest, TheSkyDarkensDuringTheFirstWaveAndBrightensInTheIntermission) {
    step(2);
    message_ptr start = make_message("start_game");
    start->m_string = {"level1,start", "1"};
    cmessage_center::post(start);
    step(2);
    ASSERT_EQ(game->m_now_level_director, "level1,start");
    load_level();
    auto* stages = world.find_component<sky>();
    ASSERT_NE(stages, nullptr);
    ASSERT_GE(stages->m_light_colors.size(), 4u);
    EXPECT_TRUE(stages->isNight);
    EXPECT_FALSE(stages->isPause);
    // Quicker stages keep the walk short; the walk itself is the content's.
    stages->m_times = 2.0f;
    step(60 * 2);
    EXPECT_GE(stages->m_end_pos, 2);
    const engine::Color dusk = stages->m_light->color;
    EXPECT_LT(dusk.r + dusk.g + dusk.b, 2.5f);
    // Deep in the night it is dark enough for the character's flash light (the sun's mean
    // channel under a half), and the moonlight with the sky light still lights the field enough
    // to tell the kinds apart.
    step(60 * 4);
    ASSERT_GE(stages->m_end_pos, 3);
    const engine::Color night = stages->m_light->color;
    EXPECT_LT((night.r + night.g + night.b) * 0.33f, 0.5f);
    EXPECT_GE(night.r, 0.3f);
    const engine::Color sky_light = stages->m_amb_colors.back();
    EXPECT_GE(sky_light.r + sky_light.g + sky_light.b, 0.9f);
    EXPECT_GE(night.r + night.g + night.b + sky_light.r + sky_light.g + sky_light.b, 2.3f);

    cmessage_center::post(make_message("game_intermission"));
    step(2);
    EXPECT_FALSE(stages->isNight);
    EXPECT_FALSE(stages->isPause);
    step(60 * 4);
    EXPECT_TRUE(stages->isPause);
    EXPECT_EQ(stages->m_end_pos, 0);
    const engine::Color noon = stages->m_light_colors[0];
    EXPECT_NEAR(stages->m_light->color.g, noon.g, 0.05f);
    EXPECT_NEAR(stages->m_light->color.b, noon.b, 0.05f);
}

// Every head of the character grins by its own amount and keeps its size through its poses;
// the long-haired one wears a ponytail of jointed bones, drawn by pieces that follow them, that
// stays tied to the back of its head as the character moves.
TEST_F(LevelContentTest, TheCharactersHeadsGrinHoldTheirScaleAndOneWearsAJointedPonytail) {
    engine::AnimationSystem animation{world};
    load_level();
    auto* player = game->m_player->get_component<unit_ex>();
    ASSERT_EQ(player->m_units.size(), 3u);
    for (auto& figure : player->m_units) {
        figure->set_active(true);
    }
    step(30);
    for (std::size_t k = 0; k < player->m_units.size(); ++k) {
        engine::SceneObject* head = player->m_units[k]->find_child("body/head");
        ASSERT_NE(head, nullptr) << k;
        EXPECT_NEAR(head->transform().local_scale().y, 1.08f, 1e-5f) << k;
        auto* face = head->get_component<expression>();
        ASSERT_NE(face, nullptr) << k;
        EXPECT_TRUE(face->ready()) << k;
        const auto& morphed = head->find_child("face")->get_component<engine::MeshFilter>()->mesh();
        EXPECT_NE(morphed.vertices(), face->m_Meshes[0]->vertices()) << k;
        EXPECT_EQ(head->find_child("ponytail") != nullptr, k == 1) << k;
    }
    engine::SceneObject* tie = player->m_units[1]->find_child("body/head/ponytail");
    ASSERT_NE(tie, nullptr);
    auto* locks = tie->get_component<hair>();
    ASSERT_TRUE(locks->m_hair_root);
    ASSERT_EQ(locks->m_joint.size(), 3u);
    const auto* skin = tie->get_component<content::hair_skin>();
    for (const auto& bone : locks->m_joint) {
        EXPECT_TRUE(bone->get_component<engine::ConfigurableJoint>());
        EXPECT_EQ(bone->transform().parent(), &locks->m_hair_root->transform());
    }
    for (engine::Vec3 move : {engine::Vec3(0.0f, 0.0f, 0.0f), engine::Vec3(3.0f, 0.0f, -2.0f)}) {
        game->m_player->transform().set_position(game->m_player->transform().position() + move);
        step(20);
        // The top bone hangs from the tie and each piece sits on its bone.
        EXPECT_LT(
            (skin->m_bones[0]->transform().position() - tie->transform().position()).magnitude(),
            0.05f);
        for (std::size_t i = 0; i < skin->m_bones.size(); ++i) {
            EXPECT_LT((skin->m_pieces[i]->transform().position() -
                       skin->m_bones[i]->transform().position())
                          .magnitude(),
                      1e-4f)
                << i;
        }
        EXPECT_LT(skin->m_bones[2]->transform().position().y,
                  tie->transform().position().y - 0.15f);
    }
    EXPECT_FALSE(log.contains("mesh morpher"));

    // Asked for a smile by its state's name, every face eases into the full grin.
    message_ptr smile = make_message("face_ex_name");
    smile->m_string = {"face_smile"};
    cmessage_center::post(smile);
    step(60);
    for (auto& figure : player->m_units) {
        EXPECT_FLOAT_EQ(figure->find_child("body/head")->get_component<expression>()->m_lerp, 1.0f);
    }
}

// A runner from the middle spawn point walks down the field, turns to the character when the
// lure reaches it, and bites: the character at the field's centre loses hit points. The bonus
// hit points keep it standing under the character's fire.
TEST_F(LevelContentTest, ASpawnedZombieWalksDownTheFieldAndAttacksTheCharacter) {
    load_level();
    calls.InitPlayerData(*game);
    calls.InitLevelEnemyNum(*game, 2, 2);
    calls.InstantiateZombie(*game, 2, 1, 2000, 0, 0, 0);
    auto* player = game->m_player->get_component<unit_ex>();
    zombie* runner = game->m_create_zombie->m_zombies.back()->get_component<zombie>();
    const float start_z = runner->transform().position().z;
    step(120);
    EXPECT_LT(runner->transform().position().z, start_z - 3.0f);
    EXPECT_EQ(player->m_cur_hp, 200);
    step(60 * 14);
    EXPECT_LT(player->m_cur_hp, 200);
    EXPECT_FALSE(runner->m_isMove);
    EXPECT_LT(
        engine::Vec3::distance(runner->transform().position(), player->transform().position()),
        2.0f);
    EXPECT_FALSE(log.contains("exception"));
}

// A gun zombie in range stands and shoots the character, playing only states its template has.
TEST_F(LevelContentTest, AGunZombieShootsTheCharacterWithTheStatesOfItsTemplate) {
    load_level();
    calls.InitPlayerData(*game);
    calls.InitLevelEnemyNum(*game, 4, 1);
    calls.InstantiateZombie(*game, 4, 1, 1000, 0, 0, 0);
    auto* player = game->m_player->get_component<unit_ex>();
    zombie* gunner = game->m_create_zombie->m_zombies.back()->get_component<zombie>();
    gunner->transform().set_position(engine::Vec3(0.0f, 0.0f, 6.0f));
    step(180);
    EXPECT_LT(player->m_cur_hp, 200);
    EXPECT_FALSE(log.contains("no state"));
}

// A mine laid at the character's feet goes off under the zombie that comes to bite it, which
// stops a little short of the character.
TEST_F(LevelContentTest, AMineLaidOnTheFieldBlowsUpUnderAWalkingZombie) {
    load_level();
    calls.InitPlayerData(*game);
    auto* player = game->m_player->get_component<unit_ex>();
    player->set_enabled(false);
    player->transform().set_position(engine::Vec3(0.0f, 0.5f, 4.0f));
    player->landmine();
    calls.InitLevelEnemyNum(*game, 1, 1);
    calls.InstantiateZombie(*game, 1, 1, 0, 0, 0, 0);
    zombie* walker = game->m_create_zombie->m_zombies.back()->get_component<zombie>();
    walker->transform().set_position(engine::Vec3(0.0f, 0.0f, 9.0f));
    step(60 * 5);
    EXPECT_TRUE(log.contains("landmine: "));
    EXPECT_LT(walker->get_hp(), walker->get_max_hp());
}

struct AimCase {
    int gun;
    int kind;
};

void PrintTo(const AimCase& c, std::ostream* out) {
    *out << "gun " << c.gun << " against kind " << c.kind;
}

class AimTest : public LevelContentTest, public ::testing::WithParamInterface<AimCase> {};

// The character turns to the zombie and its bullets fly down its aim line, so that even the
// slim runner is hit: every gun against the runner and the pistol against every kind.
TEST_P(AimTest, TheCharactersShotsHitTheZombieItAimsAt) {
    const AimCase c = GetParam();
    load_level();
    calls.InitPlayerData(*game);
    game->m_Paid_gun.push_back(c.gun);
    auto* player = game->m_player->get_component<unit_ex>();
    player->set_gun(c.gun);
    calls.InitLevelEnemyNum(*game, c.kind, 1);
    calls.InstantiateZombie(*game, c.kind, 1, 0, 0, 0, 0);
    zombie* target = game->m_create_zombie->m_zombies.back()->get_component<zombie>();
    // Switched off, it stands where it is put, 8 units ahead and off the field's axis.
    target->transform().set_position(engine::Vec3(2.5f, 0.0f, 8.0f));
    target->set_enabled(false);
    const int before = target->get_hp();
    EXPECT_EQ(before, target->get_max_hp());
    // A second and a half: the minigun's one-second spin-up is over and every gun has fired.
    step(90);
    EXPECT_LT(target->get_hp(), target->get_max_hp())
        << "gun " << c.gun << ", kind "
        << content::zombie_kinds()[static_cast<std::size_t>(c.kind - 1)];
}

INSTANTIATE_TEST_SUITE_P(GunsAndKinds, AimTest,
                         ::testing::Values(AimCase{1, 1}, AimCase{1, 2}, AimCase{1, 3},
                                           AimCase{1, 4}, AimCase{1, 5}, AimCase{1, 6},
                                           AimCase{4, 2}, AimCase{5, 2}, AimCase{6, 2},
                                           AimCase{7, 2}));

// The big gun taken last hangs on the character's back while the pistol is in hand, and the
// medkit's heal shows its green shimmer on the character.
TEST_F(LevelContentTest, TheCharacterCarriesItsBigGunOnItsBackAndShimmersWhenHealed) {
    load_level();
    calls.InitPlayerData(*game);
    auto* player = game->m_player->get_component<unit_ex>();
    game->m_Paid_gun.push_back(4);
    player->set_gun(4);
    player->set_gun(1);
    const engine::Transform* back = game->m_player->transform().find("back_guns/shotgun");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->object().active_self());
    player->AddHp();
    engine::Transform* shimmer = game->m_player->transform().find("WarpGreen(Clone)");
    ASSERT_NE(shimmer, nullptr);
    EXPECT_NE(shimmer->object().get_component_in_children<engine::ParticleSystem>(), nullptr);
}

// The medkit's card shows the hit points its heal gives, and its description names the same
// figure: the heal is a fixed amount, not a share of the character's health.
TEST_F(LevelContentTest, TheMedkitsCardShowsTheHitPointsItsHealGives) {
    load_level();
    calls.InitPlayerData(*game);
    const config& c = *game->m_config;
    const int medkit = 8;
    ASSERT_EQ(c.get_weapin_list_value(medkit, "props"), "1");
    ASSERT_EQ(c.get_weapin_list_value(medkit, "weapoom_fort_property"), "3");
    const std::string shown = c.get_weapin_list_value(medkit, "property_value");
    ASSERT_TRUE(shown.starts_with('+')) << shown;
    auto* player = game->m_player->get_component<unit_ex>();
    player->m_max_hp = 10000;
    player->m_cur_hp = 1;
    player->AddHp();
    const std::string given = std::to_string(player->m_cur_hp - 1);
    EXPECT_EQ(shown.substr(1), given);
    EXPECT_NE(c.get_language(c.get_weapin_list_value(medkit, "description")).find(given),
              std::string::npos);
}

// Each gun of the character, firing at a zombie, sounds its own shot (the minigun its wind-up
// and, when the zombie falls, its run-down) and its reload, and its bullets sound their hits
// and leave blood on the body and on the ground.
struct FeedbackCase {
    int gun;
    std::vector<std::string> sounds;
};

void PrintTo(const FeedbackCase& c, std::ostream* out) {
    *out << "gun " << c.gun;
}

class FeedbackTest : public LevelContentTest, public ::testing::WithParamInterface<FeedbackCase> {
protected:
    engine::RenderSystem render{world};
};

TEST_P(FeedbackTest, AGunFiringAtAZombieIsHeardAndLeavesBlood) {
    const FeedbackCase& c = GetParam();
    testing::TempDir dir;
    const auto path = dir.path() / "trace.jsonl";
    {
        engine::Trace trace(path.string());
        engine::Trace::set_active(&trace);
        load_level();
        calls.InitPlayerData(*game);
        game->m_Paid_gun.push_back(c.gun);
        game->m_player->get_component<unit_ex>()->set_gun(c.gun);
        calls.InitLevelEnemyNum(*game, 2, 1);
        calls.InstantiateZombie(*game, 2, 1, 0, 0, 0, 0);
        zombie* target = game->m_create_zombie->m_zombies.back()->get_component<zombie>();
        target->transform().set_position(engine::Vec3(2.5f, 0.0f, 8.0f));
        target->set_enabled(false);
        step(60 * 4);
        engine::Trace::set_active(nullptr);
    }
    const std::vector<std::string> lines = testing::lines_of(path);
    std::vector<std::string> wanted = c.sounds;
    wanted.insert(wanted.end(), {"reload", "hit_"});
    for (const std::string& sound : wanted) {
        EXPECT_FALSE(testing::lines_with(lines, {R"("kind":"sound","name":")" + sound}).empty())
            << sound;
    }
    for (const char* target : {"ground", "model"}) {
        EXPECT_FALSE(testing::lines_with(lines, {R"("kind":"decal","texture":"texture/blood_)",
                                                 std::string(R"("target":")") + target})
                         .empty())
            << target;
    }
}

INSTANTIATE_TEST_SUITE_P(Guns, FeedbackTest,
                         ::testing::Values(FeedbackCase{1, {"shot_handgun"}},
                                           FeedbackCase{4, {"shot_shotgun"}},
                                           FeedbackCase{5, {"shot_sniper"}},
                                           FeedbackCase{6, {"shot_smg"}},
                                           FeedbackCase{7, {"minigun_start", "minigun_end"}}));

// The battle camera as the level ships it, in a window of each shape the game shows whole: a
// walker half-way up its walk from the spawn points to the defence line stands tall enough to
// read and the character taller, and wherever the rig's rectangle lets it follow the character,
// the line and the placement cells' whole width at the line and half-way up stay in the
// picture, and the farthest cells within the reach of the drag's ground ray.
struct ShapeCase {
    int width;
    int height;
};

class BattleCameraTest : public LevelContentTest, public ::testing::WithParamInterface<ShapeCase> {
protected:
    static constexpr float kLineZ = -18.0f;
    static constexpr float kMidField = 6.0f;
    static constexpr float kCellsHalfWidth = 6.0f;
    static constexpr float kCellsFarZ = 17.0f;

    // The lowest and highest screen row of the meshes of the object and its children.
    static std::pair<float, float> rows(const engine::Camera& eye,
                                        const engine::SceneObject& unit) {
        float low = 1e9f;
        float high = -1e9f;
        for (const auto* part : unit.get_components_in_children<engine::MeshRenderer>()) {
            const engine::Mesh* mesh = part->mesh();
            if (!mesh || !part->object().active_in_hierarchy()) {
                continue;
            }
            const engine::Vec3 lo = mesh->bounds().min();
            const engine::Vec3 hi = mesh->bounds().max();
            for (int corner = 0; corner < 8; ++corner) {
                const engine::Vec3 local((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                                         (corner & 4) ? hi.z : lo.z);
                const float row =
                    eye.world_to_screen_point(part->transform().transform_point(local)).y;
                low = std::min(low, row);
                high = std::max(high, row);
            }
        }
        return {low, high};
    }
    static float height(const engine::Camera& eye, const engine::SceneObject& unit) {
        const auto [low, high] = rows(eye, unit);
        return high - low;
    }
    static bool in_picture(const engine::Camera& eye, engine::Vec3 point) {
        const engine::Vec3 p = eye.world_to_screen_point(point);
        return p.z > 0.0f && p.x >= 0.0f && p.x <= static_cast<float>(eye.pixel_width()) &&
               p.y >= 0.0f && p.y <= static_cast<float>(eye.pixel_height());
    }

    engine::Screen screen;
};

TEST_P(BattleCameraTest, AWalkerHalfWayUpTheFieldIsAFigureAndTheLineAndWidthStayInView) {
    screen.width = GetParam().width;
    screen.height = GetParam().height;
    world.provide<engine::Screen>(&screen);
    load_level();
    calls.InitPlayerData(*game);
    calls.InitLevelEnemyNum(*game, 1, 1);
    calls.InstantiateZombie(*game, 1, 1, 0, 0, 0, 0);
    zombie* walker = game->m_create_zombie->m_zombies.back()->get_component<zombie>();
    walker->set_enabled(false);
    walker->transform().set_position(engine::Vec3(0.0f, 0.0f, kMidField));
    step(2);
    const engine::Camera* eye = engine::Camera::main(world);
    ASSERT_NE(eye, nullptr);
    const float walker_px = height(*eye, walker->object());
    EXPECT_GE(walker_px, 40.0f);
    EXPECT_GT(height(*eye, *game->m_player), walker_px);

    engine::SceneObject* rig = world.find("cam_control");
    ASSERT_NE(rig, nullptr);
    const engine::Vec4 rect = rig->get_component<cam_control>()->m_rect;
    for (const float x : {rect.x, rect.y}) {
        for (const float z : {rect.z, rect.w}) {
            game->m_player->transform().set_position(engine::Vec3(x, 0.5f, z));
            step(60 * 8);
            const std::string at = std::to_string(x) + ", " + std::to_string(z);
            EXPECT_NEAR(rig->transform().position().x, x, 0.1f) << at;
            EXPECT_NEAR(rig->transform().position().z, z, 0.1f) << at;
            EXPECT_TRUE(in_picture(*eye, engine::Vec3(0.0f, 1.5f, kLineZ))) << at;
            for (const float far_z : {-kCellsFarZ, kCellsFarZ}) {
                EXPECT_LT(engine::Vec3::distance(eye->transform().position(),
                                                 engine::Vec3(kCellsHalfWidth, 0.0f, far_z)),
                          ModelDrage::kGroundRayLength)
                    << at << ": " << far_z;
            }
            for (const float side : {-kCellsHalfWidth, kCellsHalfWidth}) {
                for (const float along : {kLineZ, kMidField}) {
                    EXPECT_TRUE(in_picture(*eye, engine::Vec3(side, 0.0f, along)))
                        << at << ": " << side << ", " << along;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BattleCameraTest,
                         ::testing::Values(ShapeCase{1280, 720}, ShapeCase{960, 720}));

}  // namespace
}  // namespace bulwark
