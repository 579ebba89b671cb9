/*
 * Tests how the game state plays sounds and music, and how the stored preferences switch them. A
 * call may add a temporary source to the game state's object, create a one-shot object at a point,
 * or use one of two lasting channels, so each test looks in the place that belongs to the call.
 * The switches come from a profile that is read once for a game state; to see newly stored values
 * a test clears the world and starts another game. The parameterised tests cover the sound switch
 * and the lifetime of temporary sources, and the last test loads a profile directly from a store.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/service_bridges.h"
#include "core/game_player.h"
#include "core/sys.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/prefs/pref_store.h"
#include "tests/support/case_name.h"
#include "tests/support/core_fixture.h"
#include "tests/support/silent_wav.h"

namespace bulwark {
namespace {

// The game state with its two channels, on an assets folder holding a few sounds of 1.5 s,
// over the given stored preferences.
class SoundTest : public testing::CoreTest {
protected:
    // The sound files, the preferences and the audio system are all in place before start_game()
    // builds a game state that uses them.
    SoundTest() {
        for (const char* name : {"click", "fort_create", "Intermission", "attack_scene"}) {
            assets_dir.write(std::string("sound/") + name + ".wav",
                             bulwark::testing::silent_wav(1500));
        }
        world.provide<engine::PrefStore>(m_prefs.get());
        m_audio.attach(world);
    }
    // The sources reach the audio system while they go.
    ~SoundTest() override { world.clear(); }

    // Preferences a test wants to be seen must be stored before this call or before the profile's
    // first use, because later changes to the store are not picked up.
    sys& start_game() {
        sys& game = make_game();
        content::add_sound_channels(game);
        step();
        return game;
    }
    engine::PrefStore& prefs() { return *m_prefs; }
    // The two channels are not in this count: a test that plays through the sound channel still
    // expects 0 here.
    int temporary_sources(const sys& game) const {
        return static_cast<int>(game.object().get_components<engine::AudioSource>().size());
    }
    bool one_shot_at_point() const { return world.find("One shot audio") != nullptr; }

    // Builds a clip straight from a length, with no file behind it, so a test can choose how long
    // its source lives.
    engine::ClipPtr clip_of(float seconds) const {
        return std::make_shared<engine::AudioClip>("made", "made.wav", seconds, 1, 1000);
    }

private:
    // Members of a derived class are destroyed before those of its base, so both of these go
    // before the base fixture's world. That is why the destructor body clears the world while they
    // still exist.
    std::unique_ptr<engine::PrefStore> m_prefs = engine::PrefStore::in_memory();
    engine::AudioSystem m_audio{world.service<engine::Assets>()};
};

// What a call makes sound: a temporary source on the game state, a one-shot object at a
// point, the sound channel or the (looping) music channel.
using Heard = bool (*)(const engine::World&, const sys&);

bool on_temporary_source(const engine::World&, const sys& game) {
    return !game.object().get_components<engine::AudioSource>().empty();
}
bool at_a_point(const engine::World& world, const sys&) {
    return world.find("One shot audio") != nullptr;
}
bool on_sound_channel(const engine::World&, const sys& game) {
    return game.m_play_sound->is_playing();
}
// Looping is part of the condition, so music that plays only once would count as not heard.
bool on_music_channel(const engine::World&, const sys& game) {
    return game.m_play_mus->is_playing() && game.m_play_mus->loop();
}

// One way of making a sound: silenced tells whether m_sound stored as 0 mutes it, and heard looks
// in the place where this call's sound would show up.
struct GateCase {
    const char* call;
    bool silenced;
    std::function<void(sys&, engine::ClipPtr)> play;
    Heard heard;
};

void PrintTo(const GateCase& c, std::ostream* out) {
    *out << c.call;
}

class SoundGateTest : public SoundTest, public ::testing::WithParamInterface<GateCase> {};

// The lambdas with an unnamed clip parameter play by path or name and ignore the clip they are
// given. The music calls by path or name are muted by m_sound as well; only play_mus with a clip
// is not.
const GateCase kGateCases[] = {
    {"play_sound(clip)", true, [](sys& g, engine::ClipPtr c) { g.play_sound(c); },
     on_temporary_source},
    {"play_sound(clip, time)", true, [](sys& g, engine::ClipPtr c) { g.play_sound(c, 3.0f); },
     on_temporary_source},
    {"play_sound(path)", true, [](sys& g, engine::ClipPtr) { g.play_sound("sound/click"); },
     on_temporary_source},
    {"play_resources_sound", true,
     [](sys& g, engine::ClipPtr) { g.play_resources_sound("fort_create"); }, on_temporary_source},
    {"play_resources_sound_ex", true,
     [](sys& g, engine::ClipPtr) { g.play_resources_sound_ex("fort_create"); },
     on_temporary_source},
    {"play_sound_loop", true,
     [](sys& g, engine::ClipPtr) { g.play_sound_loop("sound/click", 5.0f); }, on_temporary_source},
    {"play_sound(path, position)", true,
     [](sys& g, engine::ClipPtr) { g.play_sound("sound/click", engine::Vec3(1.0f, 2.0f, 3.0f)); },
     at_a_point},
    {"play_sound_ex(path)", true, [](sys& g, engine::ClipPtr) { g.play_sound_ex("sound/click"); },
     on_sound_channel},
    {"play_sound_ex(clip)", true, [](sys& g, engine::ClipPtr c) { g.play_sound_ex(c); },
     on_sound_channel},
    {"play_mus(path)", true,
     [](sys& g, engine::ClipPtr) { g.play_mus("sound/attack_scene", true); }, on_music_channel},
    {"play_resources_mus", true,
     [](sys& g, engine::ClipPtr) { g.play_resources_mus("Intermission", true); }, on_music_channel},
    {"play_mus(clip)", false, [](sys& g, engine::ClipPtr c) { g.play_mus(c, true); },
     on_music_channel},
};

TEST_P(SoundGateTest, PlaysWithTheSwitchOnAndOnlyTheUngatedFormsPlayWithItOff) {
    // The order matters: the store outlives world.clear(), so a 0 written in the first pass would
    // still be there in the second.
    for (bool stored_off : {false, true}) {
        SCOPED_TRACE(stored_off ? "m_sound stored as 0" : "m_sound absent");
        if (stored_off) {
            prefs().set_int("m_sound", 0);
        }
        sys& game = start_game();
        GetParam().play(game, clip_of(1.5f));
        // With the switch off, play_mus(clip) has silenced false, so it is expected to be heard;
        // the other calls are expected to stay quiet. With the switch on, each call must be heard.
        EXPECT_EQ(GetParam().heard(world, game), !(stored_off && GetParam().silenced))
            << GetParam().call;
        // The next pass needs a new game state, since the profile in use keeps the switch it has
        // read.
        world.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCall, SoundGateTest, ::testing::ValuesIn(kGateCases),
                         [](const auto& case_info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and labels such as play_sound(clip) hold other characters.
                             return testing::case_name(case_info.param.call);
                         });

TEST_F(SoundTest, NothingPlaysForAMissingPathOrNoClipAndNothingIsReported) {
    sys& game = start_game();
    // Drops what starting the game may have logged, so the final check covers only the calls
    // below.
    log.clear();
    EXPECT_EQ(game.play_sound(engine::ClipPtr()), nullptr);
    game.play_sound("sound/none");
    game.play_sound("");
    game.play_resources_sound("none");
    game.play_sound("sound/none", engine::Vec3());
    game.play_sound_loop("sound/none", 1.0f);
    EXPECT_EQ(temporary_sources(game), 0);
    EXPECT_FALSE(one_shot_at_point());
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
}

// One form of playing, with two moments that bracket the removal of its source.
struct LifetimeCase {
    const char* form;
    std::function<void(sys&, engine::ClipPtr)> play;
    // Seconds after the call: the source is there at the first, gone at the second.
    float still_there;
    float gone;
};

void PrintTo(const LifetimeCase& c, std::ostream* out) {
    *out << c.form;
}

class SoundLifetimeTest : public SoundTest, public ::testing::WithParamInterface<LifetimeCase> {};

// A clip of 1.5 s: its source lives 1.5 + 0.2 s by clip, 1.5 + 1 s by path, or the time given;
// checked 0.1 s either side, in frames of 0.1 s.
const LifetimeCase kLifetimes[] = {
    {"clip", [](sys& g, engine::ClipPtr c) { g.play_sound(c); }, 1.6f, 1.8f},
    {"clip and time", [](sys& g, engine::ClipPtr c) { g.play_sound(c, 0.5f); }, 0.4f, 0.6f},
    {"path", [](sys& g, engine::ClipPtr) { g.play_sound("sound/click"); }, 2.4f, 2.6f},
    {"loop", [](sys& g, engine::ClipPtr) { g.play_sound_loop("sound/click", 4.0f); }, 3.9f, 4.1f},
};

TEST_P(SoundLifetimeTest, TheTemporarySourceIsRemovedAfterItsTime) {
    sys& game = start_game();
    GetParam().play(game, clip_of(1.5f));
    ASSERT_EQ(temporary_sources(game), 1);
    // The half is there because the cast cuts off the fraction, and a product just below a whole
    // number would lose a frame. For the path form 2.4 gives 24 frames and 2.6 gives 26.
    const int before = static_cast<int>(GetParam().still_there * 10.0f + 0.5f);
    const int after = static_cast<int>(GetParam().gone * 10.0f + 0.5f);
    step_by(0.1f, before);
    EXPECT_EQ(temporary_sources(game), 1) << GetParam().form;
    // Runs only the remaining frames, 26 - 24 = 2 for the path form, so the total time matches the
    // second moment.
    step_by(0.1f, after - before);
    EXPECT_EQ(temporary_sources(game), 0) << GetParam().form;
}

INSTANTIATE_TEST_SUITE_P(Forms, SoundLifetimeTest, ::testing::ValuesIn(kLifetimes),
                         [](const auto& case_info) {
                             return testing::case_name(case_info.param.form);
                         });

TEST_F(SoundTest, OneShotsOverlapEachOnItsOwnSourceAndTheClipFormHandsItBack) {
    sys& game = start_game();
    engine::AudioSource* first = game.play_sound(clip_of(1.5f));
    engine::AudioSource* second = game.play_sound(clip_of(1.5f));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->is_playing());
    EXPECT_EQ(temporary_sources(game), 2);
}

TEST_F(SoundTest, PlayAtAPointIsRefusedOnlyWithMoreThanTwentySourcesOnTheGameState) {
    sys& game = start_game();
    // Clips of 5 s keep their sources for 5.2 s. The four frames of 0.5 s below take only 2 s, so
    // all 20 are still there when the next one is added.
    for (int i = 0; i < 20; ++i) {
        game.play_sound(clip_of(5.0f));
    }
    game.play_sound("sound/click", engine::Vec3());
    EXPECT_TRUE(one_shot_at_point()) << "20 sources still allow it";
    step_by(0.5f, 4);  // the one-shot object is gone once its 1.5 s clip has played
    ASSERT_FALSE(one_shot_at_point());
    game.play_sound(clip_of(5.0f));
    game.play_sound("sound/click", engine::Vec3());
    EXPECT_FALSE(one_shot_at_point()) << "21 sources refuse it";
}

TEST_F(SoundTest, MusicAlwaysLoopsAndAnEmptyPathLeavesTheCurrentMusicPlaying) {
    sys& game = start_game();
    // The false passed here does not stop the music from looping.
    game.play_resources_mus("attack_scene", false);
    ASSERT_TRUE(game.m_play_mus->is_playing());
    EXPECT_TRUE(game.m_play_mus->loop());
    EXPECT_EQ(game.m_play_mus->clip()->name(), "attack_scene");
    game.play_mus("", true);
    // A name without a file behaves like the empty path: the current clip plays on, neither
    // stopped nor replaced.
    game.play_resources_mus("missing", true);
    EXPECT_TRUE(game.m_play_mus->is_playing());
    EXPECT_EQ(game.m_play_mus->clip()->name(), "attack_scene");
    game.play_resources_mus("Intermission", false);
    EXPECT_EQ(game.m_play_mus->clip()->name(), "Intermission");
    EXPECT_TRUE(game.m_play_mus->loop());
}

TEST_F(SoundTest, TheSoundChannelPlaysOneClipAtATimeAndLogsAroundIt) {
    sys& game = start_game();
    log.clear();
    game.play_sound_ex("sound/click");
    EXPECT_EQ(game.m_play_sound->clip()->name(), "click");
    game.play_sound_ex("sound/fort_create");
    EXPECT_EQ(game.m_play_sound->clip()->name(), "fort_create");
    EXPECT_EQ(temporary_sources(game), 0);
    // Each call logs one line before it plays and one after, so two calls give two pairs.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"play sound1", "play sound2", "play sound1",
                                                     "play sound2"}));
}

TEST_F(SoundTest, SilencedTheSoundChannelStillLogsItsFirstLineOnly) {
    prefs().set_int("m_sound", 0);
    sys& game = start_game();
    log.clear();
    game.play_sound_ex("sound/click");
    // The first line is written before the switch is looked at, the second only when the sound is
    // played.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"play sound1"});
}

TEST_F(SoundTest, RestartCfgSwitchesTheMusicSourceByTheMusicSwitch) {
    // Each value gets its own game state, because a profile already loaded would not see the
    // second one.
    for (int stored : {1, 0}) {
        prefs().set_int("m_music", stored);
        sys& game = start_game();
        game.restart_cfg();
        EXPECT_EQ(game.m_play_mus->enabled(), stored != 0) << stored;
        world.clear();
    }
}

TEST_F(SoundTest, TheProfileIsReadOnceAndItsSettersStoreAtOnce) {
    sys& game = start_game();
    game_player& profile = game_player::_instance();
    EXPECT_EQ(&game_player::_instance(), &profile);
    // Stored after the first use: the profile keeps what it read.
    prefs().set_int("m_sound", 0);
    // The store says 0 by now, but the profile read its switch earlier and still lets the clip
    // play.
    EXPECT_NE(game.play_sound(clip_of(1.0f)), nullptr);
    // The setter changes the profile and the store together, so the next sound is refused without
    // a new game.
    profile.set_sound(0);
    EXPECT_EQ(prefs().get_int("m_sound", -1), 0);
    EXPECT_EQ(game.play_sound(clip_of(1.0f)), nullptr);
    profile.set_music(0);
    EXPECT_EQ(prefs().get_int("m_music", -1), 0);
}

TEST_F(SoundTest, ANewGameStateLoadsANewProfile) {
    start_game();
    // The old profile's 5 and the stored 7 differ, so reading 7 shows that the new game state
    // loaded its profile again.
    game_player::_instance().m_gold = 5;
    world.clear();
    prefs().set_int("m_gold", 7);
    start_game();
    EXPECT_EQ(game_player::_instance().m_gold, 7);
}

// Items are read from index 0 until an id is missing. Index 2 has none, so the item stored at
// index 3 is never reached.
TEST(GamePlayer, LoadsTheStoredFieldsAndTheItemsUpToTheFirstMissingId) {
    auto store = engine::PrefStore::in_memory();
    store->set_int("m_ver", 3);
    store->set_int("m_level", 4);
    store->set_int("m_exp", 50);
    store->set_int("m_item_id_0", 11);
    store->set_int("m_item_num_0", 2);
    store->set_int("m_item_id_1", 12);
    store->set_int("m_item_id_3", 14);
    store->set_int("m_item_num_3", 9);
    game_player profile;
    profile.load(*store);
    EXPECT_EQ(profile.m_ver, 3);
    // Sound, music and gold are not in the store, so these are the defaults: both switches on and
    // 100 gold.
    EXPECT_EQ(profile.m_sound, 1);
    EXPECT_EQ(profile.m_music, 1);
    EXPECT_EQ(profile.m_level, 4);
    EXPECT_EQ(profile.m_exp, 50);
    EXPECT_EQ(profile.m_gold, 100);
    EXPECT_EQ(profile.m_item_ids, (std::vector<int>{11, 12}));
    // Item 12 has an id but no stored number and gets 0, which keeps the two lists the same
    // length.
    EXPECT_EQ(profile.m_item_nums, (std::vector<int>{2, 0}));
}

}  // namespace
}  // namespace bulwark
