/*
 * Tests clip loading, source playback and sound tracing against files made on the spot. Small
 * builders write WAV and Ogg headers from which the loader takes length, rate and channel count.
 * The fixture puts such files in a temporary folder, loads them through the audio system and gives
 * one speaker object a source. Playback tests set up that source, step the world in frames of 1/60
 * s and look just before and just after the moment a sound should end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/res/assets.h"
#include "engine/scene/world.h"
#include "tests/support/headless_run.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

using bulwark::testing::TempDir;

// Low byte first, the order both WAV and Ogg use: 22050 is 0x5622 and is written as 0x22, 0x56.
// Bits above the lowest 16 are dropped.
void put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xffu);
    out += static_cast<char>((value >> 8) & 0xffu);
}

// The low half goes first, so that all four bytes end up in little-endian order.
void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xffffu);
    put16(out, value >> 16);
}

struct WavShape {
    std::uint32_t frames;
    std::uint32_t rate;
    unsigned channels;
    unsigned bits;
    // An odd-sized chunk before the data, which readers must skip with its pad byte.
    bool extra_chunk = false;
    // The size streamed writers leave in the data header.
    bool unknown_data_size = false;
};

// A PCM WAV file of silence with the given shape.
std::string wav(const WavShape& shape) {
    // Bytes for one frame over all channels: 16-bit stereo gives 2 * 16 / 8 = 4, so 11025 such
    // frames take 44100 bytes.
    unsigned block = shape.channels * shape.bits / 8;
    std::uint32_t data_bytes = shape.frames * block;
    std::string body = "WAVEfmt ";
    // The format chunk has 16 bytes: format tag 1 for PCM, channels, frames per second, bytes per
    // second, bytes per frame and bits per sample, in this order.
    put32(body, 16);
    put16(body, 1);
    put16(body, shape.channels);
    put32(body, shape.rate);
    put32(body, shape.rate * block);
    put16(body, block);
    put16(body, shape.bits);
    if (shape.extra_chunk) {
        body += "LIST";
        // The size leaves out the pad byte. A reader that moved on by 3 instead of 4 would start
        // one byte early and miss the data chunk's name.
        put32(body, 3);
        body += std::string("abc") + '\0';
    }
    body += "data";
    // Only the stated size changes, the samples are written either way, so a reader has to take
    // the length from the bytes that are really there.
    put32(body, shape.unknown_data_size ? 0xffffffffu : data_bytes);
    body += std::string(data_bytes, '\0');
    std::string file = "RIFF";
    // The RIFF size counts what follows it, which includes the WAVE tag at the start of the body.
    put32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

// Two Ogg pages: the first holds a Vorbis identification header, the last one's granule
// position is the stream's frame count.
std::string ogg(unsigned channels, std::uint32_t rate, std::uint64_t frames) {
    // Makes a page with a single segment, whose length is the one byte before the packet. A packet
    // must therefore stay below 255 bytes, since 255 means in Ogg that the packet goes on in
    // another segment.
    auto page = [](std::uint64_t granule, const std::string& packet) {
        std::string out = "OggS";
        out += '\0';
        out += '\0';
        // The granule position has 64 bits and is stored low half first.
        put32(out, static_cast<std::uint32_t>(granule));
        put32(out, static_cast<std::uint32_t>(granule >> 32));
        out += std::string(12, '\0');  // serial, sequence, checksum
        out += '\1';
        out += static_cast<char>(packet.size());
        return out + packet;
    };
    std::string id = "\1vorbis";
    put32(id, 0);
    id += static_cast<char>(channels);
    put32(id, rate);
    id += std::string(15, '\0');
    return page(0, id) + page(frames, std::string(10, '\0'));
}

// The audio system outlives the world, as in the app.
class AudioTest : public ::testing::Test {
protected:
    static constexpr float frame = 1.0f / 60.0f;

    AudioTest() {
        m_audio.attach(m_world);
        // One frame first, so that the source below takes part in the update pass.
        m_world.step(frame);
    }

    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            m_world.step(frame);
        }
    }

    // 0.5 s and 0.25 s at 22050 Hz mono, written before the members below load them.
    static bool write_sounds(const TempDir& dir) {
        dir.write("sound/half.wav", wav({11025, 22050, 1, 16}));
        // A quarter second would be 5512.5 frames, so this clip is about 0.02 ms shorter than 0.25
        // s, far less than the frame or so that the tests leave on each side.
        dir.write("sound/quarter.wav", wav({5512, 22050, 1, 16}));
        return true;
    }

    // The order of these members matters. They are built from top to bottom, so the files exist
    // before the clips are loaded, and destroyed from bottom to top, so the world goes before the
    // audio system that is attached to it.
    TempDir m_dir;
    // The value is not read; the member is there to have the files written between the making of
    // the folder and the loading of the clips.
    bool m_written = write_sounds(m_dir);
    Assets m_assets{m_dir.path()};
    AudioSystem m_audio{m_assets};
    World m_world{1};
    // Comes before the clips, so a line logged while they load would also show up in the tests
    // that expect an empty log.
    LogCapture m_log;
    ClipPtr m_half = m_audio.load_clip("sound/half");
    ClipPtr m_quarter = m_audio.load_clip("sound/quarter");
    SceneObject& m_object = m_world.create_object("speaker");
    AudioSource& m_source = m_object.add_component<AudioSource>();
};

TEST_F(AudioTest, ClipShapeComesFromTheWavHeader) {
    struct Case {
        const char* name;
        WavShape shape;
        float length;
    };
    // Length = frames / rate.
    const Case cases[] = {
        {"mono16", {22050, 22050, 1, 16}, 1.0f},
        {"stereo16", {11025, 44100, 2, 16}, 0.25f},
        {"mono8_extra_chunk", {4000, 8000, 1, 8, true}, 0.5f},
        {"streamed", {11025, 22050, 1, 16, false, true}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dir.write(std::string("sound/") + c.name + ".wav", wav(c.shape));
        ClipPtr clip = m_audio.load_clip(std::string("sound/") + c.name);
        ASSERT_NE(clip, nullptr);
        // The clip's name is the last part of the path, without folder or extension.
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_FLOAT_EQ(clip->length(), c.length);
        EXPECT_EQ(clip->channels(), static_cast<int>(c.shape.channels));
        EXPECT_EQ(clip->sample_rate(), static_cast<int>(c.shape.rate));
    }
}

TEST_F(AudioTest, OggClipWhenNoWavAndLoadedOnce) {
    // 66150 frames at 44100 Hz: 1.5 s.
    m_dir.write("music/theme.ogg", ogg(2, 44100, 66150));
    ClipPtr clip = m_audio.load_clip("music/theme");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 1.5f);
    EXPECT_EQ(clip->channels(), 2);
    // The same pointer is expected, not just an equal clip: a second request gets the clip that is
    // already loaded.
    EXPECT_EQ(m_audio.load_clip("music/theme"), clip);
    EXPECT_EQ(m_audio.load_clip("sound/half"), m_half);
}

// Loaded ahead, the clips are there once their files are gone; a file in a folder below, or of
// another kind, is not loaded.
TEST_F(AudioTest, AFolderLoadedAheadKeepsEveryClipStraightInIt) {
    m_dir.write("voice/hello.wav", wav({11025, 22050, 1, 16}));
    m_dir.write("voice/theme.ogg", ogg(2, 44100, 66150));
    m_dir.write("voice/deep/below.wav", wav({5512, 22050, 1, 16}));
    m_dir.write("voice/notes.txt", "not a sound");
    m_audio.load_folder("voice");
    std::filesystem::remove_all(m_dir.path() / "voice");
    ASSERT_NE(m_audio.load_clip("voice/hello"), nullptr);
    EXPECT_FLOAT_EQ(m_audio.load_clip("voice/hello")->length(), 0.5f);
    EXPECT_NE(m_audio.load_clip("voice/theme"), nullptr);
    EXPECT_EQ(m_audio.load_clip("voice/deep/below"), nullptr);
    EXPECT_EQ(m_audio.load_clip("voice/notes"), nullptr);
    // A folder that does not exist is passed over without a log line, as are the two clips above
    // that were not found.
    m_audio.load_folder("nowhere");
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(AudioTest, MissingClipIsNullWithoutALogLine) {
    EXPECT_EQ(m_audio.load_clip("sound/nothing_here"), nullptr);
    // Here the folder is missing too, not just the file.
    EXPECT_EQ(m_audio.load_clip("nothing/at/all"), nullptr);
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(AudioTest, MalformedClipIsNullAndLogged) {
    // The RIFF and WAVE tags are right but no usable chunks follow, while the text file below is
    // wrong from its first byte. Each gives one log line, which makes the two counted.
    m_dir.write("sound/broken.wav", "RIFF1234WAVEjunk");
    m_dir.write("sound/text.ogg", "not a sound");
    EXPECT_EQ(m_audio.load_clip("sound/broken"), nullptr);
    EXPECT_EQ(m_audio.load_clip("sound/text"), nullptr);
    EXPECT_EQ(m_log.lines().size(), 2u);
    EXPECT_TRUE(m_log.contains("cannot read"));
}

TEST_F(AudioTest, PlaysUntilTheClipLengthHasPassedEvenAtTimeScaleZero) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        // At scale 0 game time stands still, yet the clip has to end after the same number of
        // frames, so playback must not follow the scaled clock.
        m_world.clock().set_time_scale(scale);
        m_source.set_clip(m_half);
        m_source.play();
        EXPECT_TRUE(m_source.is_playing());
        // From the next frame on, 1/60 s a frame: 29 frames are 0.483 s, 31 are 0.517 s.
        step(29);
        EXPECT_TRUE(m_source.is_playing());
        EXPECT_NEAR(m_source.time(), 29.0f / 60.0f, 1e-4f);
        step(2);
        EXPECT_FALSE(m_source.is_playing());
    }
}

TEST_F(AudioTest, LoopKeepsPlayingAndWraps) {
    m_source.set_clip(m_half);
    m_source.set_loop(true);
    m_source.play();
    // 45 frames are 0.75 s: a quarter second into the second pass.
    step(45);
    EXPECT_TRUE(m_source.is_playing());
    EXPECT_NEAR(m_source.time(), 0.25f, 1e-4f);
    // Ten more seconds are twenty more passes of the half-second clip, so looping does not end
    // after the first wrap.
    step(600);
    EXPECT_TRUE(m_source.is_playing());
}

TEST_F(AudioTest, StopEndsAndPlayStartsOver) {
    m_source.set_clip(m_half);
    m_source.play();
    step(20);
    m_source.stop();
    EXPECT_FALSE(m_source.is_playing());
    m_source.play();
    EXPECT_FLOAT_EQ(m_source.time(), 0.0f);
    // Counted from the restart this is 0.483 s, still inside the clip. If the first 20 frames
    // counted as well, 49 frames or 0.817 s would have ended it.
    step(29);
    EXPECT_TRUE(m_source.is_playing());
}

TEST_F(AudioTest, PauseHoldsThePlace) {
    m_source.set_clip(m_half);
    m_source.play();
    step(12);
    m_source.pause();
    EXPECT_FALSE(m_source.is_playing());
    EXPECT_TRUE(m_source.is_paused());
    // These 100 frames are 1.67 s, more than three times the clip, and yet the time stays at the
    // 12 / 60 = 0.2 s reached before the pause.
    step(100);
    EXPECT_NEAR(m_source.time(), 0.2f, 1e-4f);
    m_source.unpause();
    // 0.2 s played; 17 more frames make 0.483 s, 19 make 0.517 s.
    step(17);
    EXPECT_TRUE(m_source.is_playing());
    step(2);
    EXPECT_FALSE(m_source.is_playing());
}

TEST_F(AudioTest, DisabledOrInactiveSourceStopsAndStaysSilent) {
    m_source.set_clip(m_half);
    m_source.set_loop(true);
    m_source.play();
    m_source.play_one_shot(m_quarter);
    // Disabling ends the looping clip and the one-shot at once, with no step in between. Calls
    // made while disabled are dropped.
    m_source.set_enabled(false);
    EXPECT_FALSE(m_source.is_playing());
    EXPECT_EQ(m_source.one_shots_playing(), 0);
    m_source.play();
    m_source.play_one_shot(m_quarter);
    EXPECT_FALSE(m_source.is_playing());
    EXPECT_EQ(m_source.one_shots_playing(), 0);

    // The source is enabled again, so that the silence checked below comes from the inactive
    // object alone.
    m_source.set_enabled(true);
    m_source.play();
    m_object.set_active(false);
    EXPECT_FALSE(m_source.is_playing());
    m_source.play();
    EXPECT_FALSE(m_source.is_playing());
}

TEST_F(AudioTest, OneShotPlaysOverTheClipAndEndsByItself) {
    m_source.set_clip(m_half);
    m_source.play();
    m_source.play_one_shot(m_quarter, 0.5f);
    m_source.play_one_shot(m_quarter);
    // Two one-shots of the same clip count separately; the second does not replace the first.
    EXPECT_EQ(m_source.one_shots_playing(), 2);
    // 14 frames are 0.233 s, 16 are 0.267 s of the 0.25 s one-shot.
    step(14);
    EXPECT_EQ(m_source.one_shots_playing(), 2);
    step(2);
    EXPECT_EQ(m_source.one_shots_playing(), 0);
    // At 0.267 s the half-second clip is still running, so the one-shots neither replaced it nor
    // ended it.
    EXPECT_TRUE(m_source.is_playing());
    m_source.play_one_shot(nullptr);
    EXPECT_EQ(m_source.one_shots_playing(), 0);
}

TEST_F(AudioTest, VolumeAndPitchAreClamped) {
    // Each pair is the value given and the value kept: one below the range, one inside it and one
    // above. Volume is held to 0..1.
    const std::pair<float, float> volumes[] = {{-1.0f, 0.0f}, {0.3f, 0.3f}, {2.0f, 1.0f}};
    for (auto [given, kept] : volumes) {
        m_source.set_volume(given);
        EXPECT_FLOAT_EQ(m_source.volume(), kept) << given;
    }
    // Pitch is held to -3..3, so a negative value stays negative and is not raised to zero.
    const std::pair<float, float> pitches[] = {{-5.0f, -3.0f}, {0.5f, 0.5f}, {4.0f, 3.0f}};
    for (auto [given, kept] : pitches) {
        m_source.set_pitch(given);
        EXPECT_FLOAT_EQ(m_source.pitch(), kept) << given;
    }
}

TEST_F(AudioTest, PitchScalesHowFastPlaybackRunsOut) {
    m_source.set_clip(m_half);
    m_source.set_pitch(2.0f);
    m_source.play();
    // Two seconds of clip a second: 14 frames play 0.467 s, 16 play 0.533 s.
    step(14);
    EXPECT_TRUE(m_source.is_playing());
    step(2);
    EXPECT_FALSE(m_source.is_playing());
}

TEST_F(AudioTest, ClipAtPointPlaysOnATemporaryObject) {
    m_audio.play_clip_at_point(m_quarter, Vec3(1.0f, 2.0f, 3.0f), 0.5f);
    // A null clip is accepted. An object made for it by mistake could still be found by the last
    // check of this test.
    m_audio.play_clip_at_point(nullptr, Vec3(), 1.0f);
    SceneObject* shot = m_world.find("One shot audio");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->transform().position(), Vec3(1.0f, 2.0f, 3.0f));
    AudioSource* source = shot->get_component<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->is_playing());
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    // The plain pointer dangles once the object is destroyed, while the Ref turns false, so only
    // the Ref is asked after the steps.
    Ref<SceneObject> ref(shot);
    // Made between frames, it plays from the next one: 16 frames pass its 0.25 s.
    step(14);
    EXPECT_TRUE(ref);
    // Together 17 frames or 0.283 s, past the end of the clip and with room for the object to be
    // removed.
    step(3);
    EXPECT_FALSE(ref);
    EXPECT_EQ(m_world.find("One shot audio"), nullptr);
}

TEST_F(AudioTest, CopyKeepsSettingsButDoesNotPlay) {
    m_source.set_clip(m_half);
    m_source.set_volume(0.4f);
    m_source.set_loop(true);
    m_source.play();
    // Copied while the original plays, or the last check would prove nothing about the playing
    // state.
    SceneObject& copy = m_world.instantiate(m_object);
    AudioSource* copied = copy.get_component<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->clip(), m_half);
    EXPECT_FLOAT_EQ(copied->volume(), 0.4f);
    EXPECT_TRUE(copied->loop());
    EXPECT_FALSE(copied->is_playing());
}

TEST_F(AudioTest, EverySoundThatStartsWritesATraceLine) {
    const auto path = m_dir.path() / "trace.jsonl";
    {
        // The inner block ends the trace before its file is read back.
        Trace trace(path.string());
        m_source.set_clip(m_half);
        // Starts before the trace is active, so it leaves no line; the same call after
        // set_active() leaves the first one.
        m_source.play();
        Trace::set_active(&trace);
        m_source.play();
        m_source.play_one_shot(m_quarter);
        m_source.play_one_shot(nullptr);
        // A disabled source starts nothing, so it writes nothing.
        m_source.set_enabled(false);
        m_source.play();
        m_source.play_one_shot(m_quarter);
        Trace::set_active(nullptr);
    }
    // Nothing stamps this trace, so the frame and both times stay at 0 although the world has
    // already stepped.
    const std::string stamp = R"({"frame":0,"time":0,"real":0,"kind":"sound",)";
    EXPECT_EQ(bulwark::testing::lines_of(path),
              (std::vector<std::string>{stamp + R"("name":"half","object":"speaker"})",
                                        stamp + R"("name":"quarter","object":"speaker"})"}));
}

}  // namespace
}  // namespace engine
