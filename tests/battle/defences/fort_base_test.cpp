#include <gtest/gtest.h>

#include <string_view>

#include <stdexcept>
#include <string>

#include "battle/defences/fort_base.h"
#include "core/game_player.h"
#include "core/object_pool.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_collider.h"
#include "tests/battle/defences/defence_fixture.h"
#include "tests/battle/defences/kinds_fixture.h"
#include "tests/support/silent_wav.h"

namespace bulwark {
namespace {

using testing::DefenceTest;

float bright_of(const engine::SceneObject& model) {
    return model.get_component<engine::MeshRenderer>()->material().get_float("_bright");
}

bool shown(const engine::SceneObject* object) {
    return object && object->active_self();
}

struct StatsCase {
    int type;
    int max_hp, attack, range, loss, last, last_time, retard;
    bool obstruct, suffer, bullet, enemy_bullet, auger;
    float auger_distance;
};

// Row 1 has every flag at 1 and "bullet_auger" 0, which leaves the distance as it was (9);
// row 2 has "move" 2 (not 1, so no obstruction) and "bullet_auger" 3.
TEST_F(DefenceTest, TheSetUpReadsTheRowOfItsTypeAndShowsTheEditState) {
    const StatsCase cases[] = {
        {1, 100, 0, 0, 0, 0, 0, 0, true, true, true, true, false, 9.0f},
        {2, 101, 15, 2, 3, 4, 5, 6, false, false, false, false, true, 3.0f},
    };
    for (const StatsCase& c : cases) {
        FortBase& fort = *forts->Getfort(c.type)->get_component<FortBase>();
        fort.object().set_active(true);
        fort.fort_bullet_auger_distance = 9.0f;
        fort.fort_IsStatic = true;
        fort.fort_IsDestroy = true;
        fort.InitFortDate(c.type);
        SCOPED_TRACE(c.type);
        EXPECT_EQ(fort.fort_type, c.type);
        EXPECT_EQ(fort.fort_Max_hp, c.max_hp);
        EXPECT_EQ(fort.fort_hp, c.max_hp);
        EXPECT_EQ(fort.fort_attack, c.attack);
        EXPECT_EQ(fort.fort_range, c.range);
        EXPECT_EQ(fort.fort_loss, c.loss);
        EXPECT_EQ(fort.fort_last, c.last);
        EXPECT_EQ(fort.fort_last_time, c.last_time);
        EXPECT_EQ(fort.fort_retard, c.retard);
        EXPECT_EQ(fort.fort_IsObstruct, c.obstruct);
        EXPECT_EQ(fort.fort_IsSuffer, c.suffer);
        EXPECT_EQ(fort.fort_bullet, c.bullet);
        EXPECT_EQ(fort.fort_enemy_bullet, c.enemy_bullet);
        EXPECT_EQ(fort.fort_bullet_auger, c.auger);
        EXPECT_EQ(fort.fort_bullet_auger_distance, c.auger_distance);
        EXPECT_FALSE(fort.fort_IsStatic);
        EXPECT_FALSE(fort.fort_IsDestroy);
        EXPECT_TRUE(shown(fort.m_hud.get()));
        EXPECT_TRUE(shown(fort.m_hud->find_child("edit")));
        EXPECT_FALSE(shown(fort.m_hud->find_child("destroy")));
        EXPECT_TRUE(shown(fort.object().find_child("Plane")));
        EXPECT_TRUE(shown(fort.fort_complete_mesh.get()));
        EXPECT_FALSE(shown(fort.fort_incomplete_mesh.get()));
        EXPECT_TRUE(fort.get_component<engine::BoxCollider>()->enabled());
    }
}

// Row 5 has "hp" and "attack" but no "range": the set-up stops at that parse.
TEST_F(DefenceTest, AMissingValueStopsTheSetUpWhereItIsRead) {
    FortBase& fort = *forts->Getfort(5)->get_component<FortBase>();
    fort.object().set_active(true);
    fort.fort_range = 42;
    EXPECT_THROW(fort.InitFortDate(5), std::invalid_argument);
    EXPECT_EQ(fort.fort_Max_hp, 50);
    EXPECT_EQ(fort.fort_attack, 7);
    EXPECT_EQ(fort.fort_range, 42);
    EXPECT_FALSE(shown(fort.object().find_child("Plane")));
}

// By hand: 10 / 100 * 15 = 1.5 -> 2; 0.3f * 100 lies just above 30 -> 31; 0.3f * 120 = 36;
// 0.5 * 15 = 7.5 -> 8.
TEST(FortBonus, EachLevelAddsATenthOfTheMaximumRoundedUpInSinglePrecision) {
    const struct {
        int level, max_hp, bonus;
    } cases[] = {{0, 100, 0}, {1, 15, 2}, {3, 100, 31}, {3, 120, 36}, {5, 15, 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(FortBase::bonus_hp(c.level, c.max_hp), c.bonus) << c.level << " " << c.max_hp;
    }
}

// Half of 100 is 50 and half of 101 is 50 too (whole-number division).
TEST_F(DefenceTest, TheDamagedModelShowsFromHalfTheHitPointsDownAndFlashes) {
    const struct {
        int type, damage;
        bool damaged;
    } cases[] = {{1, 49, false}, {1, 50, true}, {2, 50, false}, {2, 51, true}};
    for (const auto& c : cases) {
        FortBase& fort = place(c.type);
        fort.cost_hp(c.damage, false, false);
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.damage));
        EXPECT_EQ(shown(fort.fort_incomplete_mesh.get()), c.damaged);
        EXPECT_EQ(shown(fort.fort_complete_mesh.get()), !c.damaged);
        engine::SceneObject& lit =
            c.damaged ? *fort.fort_incomplete_mesh : *fort.fort_complete_mesh;
        EXPECT_EQ(bright_of(lit), 1.0f);
        EXPECT_EQ(fort.fort_material_time, 1.0f);
        forts->Pushfort(c.type, &fort.object());
    }
}

// 20 hit points hit for 30: -10 until read (the wall's own step writes 0 back); the flag
// rises once and a fallen fort takes no more hits (no shake restarted either).
TEST_F(DefenceTest, AnOverkillLeavesNegativeHitPointsAndRaisesTheFlagOnce) {
    FortBase& fort = place(3);
    fort.cost_hp(30, false, false);
    EXPECT_EQ(fort.fort_hp, -10);
    EXPECT_TRUE(fort.fort_IsDestroy);
    EXPECT_EQ(fort.get_hp(), 0);
    fort.fort_hp = -10;
    fort.fort_IsDestroy = false;
    step(3);
    EXPECT_EQ(fort.fort_hp, 0);
    const float shaking = fort.temp_shake_intensity;
    fort.cost_hp(5, false, false);
    EXPECT_EQ(fort.fort_hp, 0);
    EXPECT_FALSE(fort.fort_IsDestroy);
    EXPECT_EQ(fort.temp_shake_intensity, shaking);
}

// The shake falls 0.001 a frame from 0.02, so it lasts 20 frames; the flash falls 2 a second.
TEST_F(DefenceTest, AHitShakesForTwentyFramesAndTheFlashFadesTwiceASecond) {
    const engine::Vec3 rest(3.0f, 0.0f, 5.0f);
    FortBase& fort = place(1, rest);
    fort.cost_hp(10, false, false);
    EXPECT_EQ(fort.originPosition, rest);
    EXPECT_FLOAT_EQ(fort.temp_shake_intensity, 0.02f);
    step(15);
    EXPECT_NEAR(fort.temp_shake_intensity, 0.005f, 1e-5f);
    EXPECT_LE(engine::Vec3::distance(fort.transform().position(), rest), 0.02f);
    EXPECT_NEAR(bright_of(*fort.fort_complete_mesh), 0.5f, 1e-4f);
    step(6);
    EXPECT_LE(fort.temp_shake_intensity, 0.0f);
    const engine::Vec3 settled = fort.transform().position();
    step(5);
    EXPECT_EQ(fort.transform().position(), settled);
    EXPECT_NEAR(fort.transform().rotation().normalized().w, fort.transform().rotation().w, 1e-6f);
}

TEST_F(DefenceTest, ASecondHitShakesFromThePoseTheFirstReached) {
    FortBase& fort = place(1, engine::Vec3(1.0f, 0.0f, 1.0f));
    fort.cost_hp(10, false, false);
    step(4);
    const engine::Vec3 shaken = fort.transform().position();
    fort.cost_hp(10, false, false);
    EXPECT_EQ(fort.originPosition, shaken);
    EXPECT_FLOAT_EQ(fort.temp_shake_intensity, 0.02f);
}

TEST_F(DefenceTest, TheEditHudStatesShowAndHideItsParts) {
    FortBase& fort = place(1);
    engine::SceneObject& hud = *fort.m_hud;
    engine::SceneObject& edit = *hud.find_child("edit");
    engine::SceneObject& demolish = *hud.find_child("destroy");
    auto* define = hud.find_child("edit/define")->get_component<engine::UiCollider>();

    fort.OpenDestroyHUD();
    EXPECT_TRUE(hud.active_self());
    EXPECT_FALSE(edit.active_self());
    EXPECT_TRUE(demolish.active_self());
    fort.ShowEidtHUD();
    EXPECT_TRUE(edit.active_self());
    EXPECT_FALSE(demolish.active_self());
    fort.LapseEidtHUD();
    EXPECT_FALSE(define->enabled());
    EXPECT_TRUE(edit.active_self());
    fort.HideHUD();
    EXPECT_FALSE(hud.active_self());
    fort.ActiveEidtHUD();
    EXPECT_TRUE(hud.active_self());
    EXPECT_TRUE(define->enabled());
}

// The confirm button ends the placement for every placed object and fixes its own.
TEST_F(DefenceTest, TheConfirmButtonFixesTheFortAndReopensTheFortList) {
    cmessage_center::post(make_message("game_intermission"));
    step();
    FortBase& other = place(2, engine::Vec3(3.0f, 0.0f, 0.0f));
    FortBase& fort = place(1);
    game->m_now_edit_fort = &fort.object();
    fort.call("DefineFort", fort.m_hud->find_child("edit/define"));
    step(2);
    EXPECT_EQ(received("open_fort").size(), 1u);
    EXPECT_FALSE(game->m_now_edit_fort);
    EXPECT_TRUE(fort.fort_IsStatic);
    EXPECT_FALSE(fort.object().find_child("Plane")->active_self());
    EXPECT_FALSE(fort.m_hud->active_self());
    EXPECT_FALSE(other.m_hud->active_self());
    EXPECT_EQ(other.get_component<engine::BoxCollider>()->centre(), engine::Vec3(0.0f, 1.5f, 0.0f));

    FortBase& quiet = place(3);
    quiet.SceneDefineFort();
    step(2);
    EXPECT_TRUE(quiet.fort_IsStatic);
    EXPECT_EQ(received("open_fort").size(), 1u);
}

// The list comes back after a confirm only between waves: during a wave it would cover the
// fight. Each intermission opens a time between waves, the next wave (or a restart) ends it.
TEST_F(DefenceTest, AConfirmReopensTheListBetweenWavesOnly) {
    const struct {
        const char* before;
        std::size_t reopened;
    } cases[] = {
        {"game_intermission", 1u},
        {"stop_battle_ui_countdown", 1u},
        {"continue_game", 0u},
        {"restart_game", 0u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        inbox.clear();
        if (std::string_view(c.before) != "game_intermission") {
            cmessage_center::post(make_message("game_intermission"));
            step();
        }
        cmessage_center::post(make_message(c.before));
        step();
        FortBase& fort = place(1, engine::Vec3(1.0f, 0.0f, 1.0f));
        fort.DefineFort(nullptr);
        step(2);
        EXPECT_EQ(received("open_fort").size(), c.reopened);
        game->RecyclingFort(&fort.object());
        step(2);
    }
}

// A destroyed fort returns to its pool a frame after it was sent, intact again, however
// often its kind sends it in that life; the next life sends it back again.
TEST_F(DefenceTest, ADestroyedFortReturnsToItsPoolOncePerLife) {
    FortBase& fort = place(1);
    ObjectPool* pool = forts->fort_objectPool[1].get();
    ASSERT_NE(pool, nullptr);
    fort.cost_hp(80, false, false);
    ASSERT_TRUE(shown(fort.fort_incomplete_mesh.get()));
    const std::size_t running = world.scheduler().routine_count();
    fort.RecyclingFort();
    fort.RecyclingFort();
    EXPECT_EQ(world.scheduler().routine_count(), running + 1);
    EXPECT_TRUE(fort.object().active_self());
    step();
    EXPECT_FALSE(fort.object().active_self());
    EXPECT_EQ(pool->instances.size(), 1u);
    EXPECT_TRUE(shown(fort.fort_complete_mesh.get()));
    EXPECT_FALSE(shown(fort.fort_incomplete_mesh.get()));

    FortBase& again = place(1);
    ASSERT_EQ(&again, &fort);
    EXPECT_TRUE(pool->instances.empty());
    again.RecyclingFort();
    step(3);
    EXPECT_FALSE(again.object().active_self());
    EXPECT_EQ(pool->instances.size(), 1u);
}

// The edit HUD's buttons, pressed on a defence and on a survivor (a woman) being placed: the
// message each posts and the sound it plays. Cancelling posts through the game's own call,
// which reopens the list only of the kind that is being placed.
struct ButtonCase {
    const char* what;
    bool fort;
    const char* button;
    const char* message;
    const char* sound;
};

// The defence rows with the survivor's price, which a cancel refunds.
const std::string kButtonRows =
    std::string(R"(<config type="surviving_data" v0="index,1" v1="gold,10"/>)") +
    testing::kDefenceRows;

class EditButtonTest : public testing::KindsTest {
protected:
    EditButtonTest() : KindsTest(kButtonRows.c_str()) {
        for (const char* name : {"fort_create", "woman_complete", "fort_destroy"}) {
            assets_dir.write(std::string("sound/") + name + ".wav", testing::silent_wav(100));
        }
        m_audio.attach(world);
        game_player::_instance().set_sound(1);
    }
    // The sources reach the audio system while they go.
    ~EditButtonTest() override { world.clear(); }

private:
    engine::AudioSystem m_audio{world.service<engine::Assets>()};
};

TEST_F(EditButtonTest, EachButtonPostsAndSoundsForItsKind) {
    const ButtonCase cases[] = {
        {"confirming a defence", true, "DefineFort", "open_fort", "fort_create"},
        {"confirming a survivor", false, "DefineFort", "open_surviving", "woman_complete"},
        {"cancelling a defence", true, "CancelFort", "open_fort", nullptr},
        {"cancelling a survivor", false, "CancelFort", "open_surviving", nullptr},
        {"demolishing from a defence", true, "DestroyFort", nullptr, "fort_destroy"},
        {"demolishing from a survivor", false, "DestroyFort", nullptr, "fort_destroy"},
    };
    // Between waves, when a confirm brings its list back.
    game->m_between_waves = true;
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.what);
        inbox.clear();
        const int sounds = static_cast<int>(trace_lines("sound").size());
        game->InitActivefortObject(1, 3, 5, c.fort);
        engine::SceneObject* placing =
            c.fort ? game->m_now_edit_fort.get() : game->m_now_edit_surviving.get();
        ASSERT_NE(placing, nullptr);
        placing->get_component<FortBase>()->call(c.button, nullptr);
        step(2);
        for (const char* type : {"open_fort", "open_surviving"}) {
            const bool wanted = c.message && std::string(c.message) == type;
            EXPECT_EQ(received(type).size(), wanted ? 1u : 0u) << type;
        }
        const std::vector<std::string> heard = trace_lines("sound");
        ASSERT_EQ(static_cast<int>(heard.size()), sounds + (c.sound ? 1 : 0));
        if (c.sound) {
            EXPECT_NE(heard.back().find(c.sound), std::string::npos) << heard.back();
        }
        game->CancelFort();
        game->CancelSurviving();
        step(2);
    }
}

}  // namespace
}  // namespace bulwark
