// The game's own music, as the game ships it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/res/assets.h"

namespace engine {
namespace {

TEST(GameMusic, EachPieceLastsAMinuteOrMoreAndDecodesOnTheMixer) {
    const char* source = std::getenv("BULWARK_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    Assets assets(std::filesystem::path(source) / "content/assets");
    AudioSystem audio(assets);
    // SDL's silent driver: decoding needs an open mixer, not a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(audio.open_device());
    for (const char* name : {"startScene", "attack_scene", "Intermission"}) {
        ClipPtr clip = audio.load_clip(std::string("sound/") + name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GE(clip->length(), 60.0f) << name;
        EXPECT_TRUE(audio.mixer().play(clip, VoiceLoop::forever, 1.0f).audible()) << name;
    }
    audio.close_device();
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace engine
