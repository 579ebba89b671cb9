#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/units/unit_ex.h"
#include "core/message_types.h"
#include "core/object_pool.h"
#include "tests/battle/drops/drop_fixture.h"
#include "tests/support/core_fixture.h"

namespace bulwark::testing {
namespace {

using engine::Vec3;

struct RangeCase {
    const char* name;
    float distance;
    // Frame (at a tenth of a second) in which the drop pays; 0: it keeps lying.
    int paid_in_frame;
};

void PrintTo(const RangeCase& c, std::ostream* out) {
    *out << c.name;
}

// With a pick-up range of 3 + 2 = 5: inside it the drop closes in by distance x 0.1 x 10, so
// it is on the character after one frame and paid in the next; below 1 unit it pays at once.
const RangeCase kRangeCases[] = {
    {"inside_range_flies_in", 4.9f, 2},
    {"outside_range_keeps_lying", 5.1f, 0},
    {"closer_than_one_pays_at_once", 0.5f, 1},
};

class CoinRangeTest : public DropTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(CoinRangeTest, FliesToTheCharacterOnlyWithinTheRangeAndPaysOnArrival) {
    character->m_receive_range = 2.0f;
    const int gold = game->get_gold();
    coin& item = drop("coin", 3, Vec3(GetParam().distance, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(item.m_target_dis, 5.0f);
    for (int frame = 1; frame <= 5; ++frame) {
        step_by(kTenth);
        const bool paid = frame >= GetParam().paid_in_frame && GetParam().paid_in_frame > 0;
        EXPECT_EQ(game->get_gold(), gold + (paid ? 3 : 0)) << "frame " << frame;
        EXPECT_EQ(active(item), !paid) << "frame " << frame;
    }
    if (GetParam().paid_in_frame == 0) {
        EXPECT_FLOAT_EQ(item.transform().position().x, GetParam().distance);
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, CoinRangeTest, ::testing::ValuesIn(kRangeCases),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

struct DropConfigCase {
    const char* name;
    // The configuration's "coin" section, if any.
    const char* section;
    float target_dis;
    float life;
    std::size_t logs;
};

void PrintTo(const DropConfigCase& c, std::ostream* out) {
    *out << c.name;
}

// The section sets the pick-up range before the character's bonus of 2 and the drop's life;
// without it, or with a value that is no number or not above 0, the drop keeps its own.
const DropConfigCase kDropConfigs[] = {
    {"configured", R"(<config type="coin" v0="receive_range,7" v1="life,15"/>)", 9.0f, 15.0f, 0},
    {"not_there", "", 5.0f, 10.0f, 0},
    {"no_number_and_no_life", R"(<config type="coin" v0="receive_range,far" v1="life,0"/>)", 5.0f,
     10.0f, 2},
};

class DropConfigTest : public DropTest, public ::testing::WithParamInterface<DropConfigCase> {};

TEST_P(DropConfigTest, TheConfigurationSetsThePickUpRangeAndTheLife) {
    std::string text = kBattleConfig;
    text.insert(text.rfind("</configs>"), GetParam().section);
    game->m_config->m_xml_data = text;
    game->m_config->load_xml();
    character->m_receive_range = 2.0f;
    TraceCapture trace;
    coin& item = drop("coin", 3, Vec3(20.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(item.m_target_dis, GetParam().target_dis);
    EXPECT_FLOAT_EQ(item.destroy_time, GetParam().life);
    EXPECT_EQ(trace.lines("log").size(), GetParam().logs);
}

INSTANTIATE_TEST_SUITE_P(Sections, DropConfigTest, ::testing::ValuesIn(kDropConfigs),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

// The trace tells each drop's life: where it fell and what it pays, then whether it was
// collected or went unpaid.
TEST_F(DropTest, TheTraceShowsEachDropFallAndGetCollectedOrExpire) {
    TraceCapture trace;
    drop("coin", 4, Vec3(2.0f, 0.0f, 0.0f));
    drop("dia", 1, Vec3(0.0f, 0.0f, 30.0f));
    step_by(kTenth, 101);
    std::vector<std::string> seen;
    for (const auto& [frame, line] : trace.lines("drop")) {
        seen.push_back(line.substr(line.find("\"event\"")));
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].rfind(R"("event":"drop","pays":"gold","value":4,"x":2,"z":0)", 0), 0u)
        << seen[0];
    EXPECT_EQ(seen[1].rfind(R"("event":"drop","pays":"dia","value":1,"x":0,"z":30)", 0), 0u)
        << seen[1];
    EXPECT_EQ(seen[2].rfind(R"("event":"collect","pays":"gold","value":4)", 0), 0u) << seen[2];
    EXPECT_EQ(seen[3].rfind(R"("event":"expire","pays":"dia","value":1)", 0), 0u) << seen[3];
}

TEST_F(DropTest, ALyingCoinTurnsAFullTurnASecondWhateverTheFrameTime) {
    coin& item = drop("coin", 3, Vec3(8.0f, 0.0f, 0.0f));
    const float start = item.transform().euler_angles().y;
    struct Frame {
        float dt;
        float turned;  // degrees about the up axis since the drop, after the frame
    };
    // Each frame time makes its own turn: the second frame's is half the first's.
    const Frame frames[] = {{0.25f, 90.0f}, {0.125f, 135.0f}, {0.125f, 180.0f}, {0.0625f, 202.5f}};
    for (const Frame& f : frames) {
        step_by(f.dt);
        EXPECT_NEAR(item.transform().euler_angles().y, start + f.turned, 1e-3f) << f.turned;
    }
}

struct PayoutCase {
    const char* pool;
    int value;
    int gold;
    int dia;
    const char* posted;
};

void PrintTo(const PayoutCase& c, std::ostream* out) {
    *out << c.pool << " worth " << c.value;
}

const PayoutCase kPayouts[] = {
    {"coin", 3, 3, 0, "add_gold"},
    {"dia", 1, 0, 1, "add_dia"},
};

class CoinPayoutTest : public DropTest, public ::testing::WithParamInterface<PayoutCase> {};

TEST_P(CoinPayoutTest, PaysItsValueOnceIntoTheWalletAndTheLevelsEarnings) {
    const PayoutCase& c = GetParam();
    game->set_gold(10);
    coin& item = drop(c.pool, c.value, Vec3(0.5f, 0.0f, 0.0f));
    EXPECT_TRUE(game->AnyPickupOnField());
    step_by(kTenth, 3);
    EXPECT_EQ(game->get_gold(), 10 + c.gold);
    EXPECT_EQ(game->m_level_gold, c.gold);
    EXPECT_EQ(game->get_dia(), c.dia);
    EXPECT_EQ(game->m_level_dia, c.dia);
    EXPECT_EQ(bus->count(c.posted), 1);
    EXPECT_FALSE(active(item));
    EXPECT_FALSE(game->AnyPickupOnField());
}

INSTANTIATE_TEST_SUITE_P(Kinds, CoinPayoutTest, ::testing::ValuesIn(kPayouts),
                         [](const auto& case_info) { return std::string(case_info.param.pool); });

TEST_F(DropTest, PlaysItsSoundOnAShortLivedSourceWhenCollected) {
    coin& item = drop("coin", 1, Vec3(0.5f, 0.0f, 0.0f));
    item.m_audio = std::make_shared<engine::AudioClip>("ding", "ding.wav", 2.0f, 1, 1000);
    step_by(kTenth);
    auto sources = game->object().get_components<engine::AudioSource>();
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0]->clip(), item.m_audio);
    // The source goes after 0.5 s, not after the clip's 2 s.
    step_by(kTenth, 6);
    EXPECT_TRUE(game->object().get_components<engine::AudioSource>().empty());
}

// 10 s at 1/64 s is 640 frames. Blinking starts when 3 s are left (frame 448), and each blink
// lasts remaining time x 8 frames: 3 s gives 24 frames (shown again at 472), 2.625 s gives 21
// (hidden at 493).
TEST_F(DropTest, LeftLyingItBlinksFasterForItsLastSecondsAndGoesBackToThePoolAfterTen) {
    coin& item = drop("coin", 5, Vec3(40.0f, 0.0f, 0.0f));
    engine::SceneObject& shown = *item.obj;
    std::vector<int> toggles;
    bool visible = true;
    for (int frame = 1; frame <= 639; ++frame) {
        step_by(kSixtyFourth);
        if (shown.active_self() != visible) {
            visible = shown.active_self();
            toggles.push_back(frame);
        }
        ASSERT_TRUE(active(item)) << "frame " << frame;
    }
    ASSERT_GE(toggles.size(), 3u);
    EXPECT_EQ((std::vector<int>{toggles[0], toggles[1], toggles[2]}),
              (std::vector<int>{448, 472, 493}));
    step_by(kSixtyFourth);
    EXPECT_FALSE(active(item));
    EXPECT_EQ(game->get_gold(), 0);

    // The next drop of that pool is the same object, shown from its start even if it went
    // back while blinked out.
    shown.set_active(false);
    coin& next = drop("coin", 5, Vec3(40.0f, 0.0f, 0.0f));
    EXPECT_EQ(&next, &item);
    EXPECT_TRUE(next.obj->active_self());
    EXPECT_FLOAT_EQ(next.destroy_time, coin::kLife);
}

TEST_F(DropTest, AScatteredDropSlidesOutAndStops) {
    coin& item = drop("coin", 5, Vec3(40.0f, 0.0f, 0.0f));
    const Vec3 start = item.transform().position();
    const Vec3 scatter = item.m_add_pos;
    EXPECT_EQ(scatter.y, 0.0f);
    EXPECT_LE(std::abs(scatter.x), 0.5f);
    EXPECT_LE(std::abs(scatter.z), 0.5f);
    // At 1/64 s the step shrinks by 10/64 each frame, so the slide sums to scatter x 54/10.
    step_by(kSixtyFourth, 200);
    const Vec3 moved = item.transform().position() - start;
    EXPECT_NEAR(moved.x, scatter.x * 5.4f, 1e-3f);
    EXPECT_NEAR(moved.z, scatter.z * 5.4f, 1e-3f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-6f);
}

TEST_F(DropTest, InTheTutorialGoldWaitsUntilRetargetedWhileDiamondsComeAtOnce) {
    game->isGuide = true;
    engine::SceneObject& zombie = world.create_object("fallen");
    zombie.transform().set_position(Vec3(2.0f, 0.0f, 0.0f));
    game->InitGoldNum(zombie.transform(), 5, 1);
    coin* gold = nullptr;
    coin* dia = nullptr;
    for (coin* c : world.find_components<coin>()) {
        (c->m_idDia ? dia : gold) = c;
    }
    ASSERT_TRUE(gold && dia);
    step_by(kTenth, 2);
    EXPECT_EQ(game->get_dia(), 1);
    // 20 s: twice a normal life.
    step_by(kTenth, 200);
    EXPECT_TRUE(active(*gold));
    EXPECT_FLOAT_EQ(gold->transform().position().x, 2.0f);
    EXPECT_EQ(game->get_gold(), 0);

    gold->SetTagetPos();
    step_by(kTenth, 2);
    EXPECT_EQ(game->get_gold(), 5);
    EXPECT_FALSE(active(*gold));
}

// The loot split with a 50 % gold bonus: ceiling(7 x 1.5) = 11 gold as drops of 5, 5 and 1;
// 3 diamonds as one drop. At the character's feet all of them pay in the first frame.
TEST_F(DropTest, AZombiesLootAtTheCharacterPaysTheBonusScaledGoldAndTheDiamonds) {
    unit_ex& player = make_player(Vec3(0.0f, 0.5f, 0.0f));
    player.m_addition_gold = 50.0f;
    game->InitGoldNum(player.transform(), 7, 3);
    EXPECT_EQ(world.find_components<coin>().size(), 4u);
    step_by(kTenth);
    EXPECT_EQ(game->get_gold(), 11);
    EXPECT_EQ(game->m_level_gold, 11);
    EXPECT_EQ(game->get_dia(), 3);
    EXPECT_FALSE(game->AnyPickupOnField());
}

}  // namespace
}  // namespace bulwark::testing
