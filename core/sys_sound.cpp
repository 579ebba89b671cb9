// The sound and music operations of the game state.

#include "core/game_player.h"
#include "core/sys.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace bulwark {
namespace {

// Sources the play-at-point form allows on the game state's object before it refuses.
constexpr int kMaxSources = 20;
// How long a one-shot's source outlives its clip.
constexpr float kClipTail = 0.2f;
// The tail for sounds played by path: a 2 s clip keeps its source for 3 s, against 2.2 s with
// kClipTail.
constexpr float kPathTail = 1.0f;

// Read when a sound is about to start, so turning the setting off does not stop sources that
// already play.
bool sound_on() {
    return game_player::_instance().get_sound() != 0;
}

// Owned by the source itself, so that it ends with the source whatever else stops.
engine::Routine remove_after(engine::Ref<engine::AudioSource> source, float seconds) {
    co_await engine::wait_seconds(seconds);
    if (engine::AudioSource* alive = source.get()) {
        alive->world().destroy(*alive);
    }
}

// Null, silently, for a path that names no sound or without an audio system.
engine::ClipPtr load_clip(const engine::World& world, const std::string& path) {
    auto* audio = world.find_service<engine::AudioSystem>();
    return audio ? audio->load_clip(path) : nullptr;
}

// Music always loops: every caller asks for it.
void start_music(engine::AudioSource* music, const engine::ClipPtr& clip) {
    if (music) {
        music->set_clip(clip);
        music->set_loop(true);
        music->play();
    }
}

}  // namespace

// The folder matches the prefix resource_sound_path puts before a name, which play_resources_sound
// and play_resources_mus rely on.
void sys::prepare_sounds() {
    if (auto* audio = world().find_service<engine::AudioSystem>()) {
        audio->load_folder("sound");
    }
}

engine::AudioSource* sys::play_sound(const engine::ClipPtr& clip) {
    if (!clip) {
        return nullptr;
    }
    return play_sound(clip, clip->length() + kClipTail);
}

// A new source per call lets sounds overlap. The returned pointer holds only until remove_after
// destroys the source when the time is up, so it must not be kept longer.
engine::AudioSource* sys::play_sound(const engine::ClipPtr& clip, float time) {
    if (!sound_on() || !clip) {
        return nullptr;
    }
    engine::AudioSource& source = object().add_component<engine::AudioSource>();
    source.set_clip(clip);
    source.play();
    source.start_routine(remove_after(source, time));
    return &source;
}

void sys::play_sound(const std::string& path) {
    if (!sound_on() || path.empty()) {
        return;
    }
    if (engine::ClipPtr clip = load_clip(world(), path)) {
        play_sound(clip, clip->length() + kPathTail);
    }
}

void sys::play_sound(const std::string& path, engine::Vec3 position) {
    if (!sound_on() || path.empty()) {
        return;
    }
    // Sources added by the other forms count too until they are removed. With 20 on the object the
    // sound still plays, with 21 it is refused.
    if (static_cast<int>(object().get_components<engine::AudioSource>().size()) > kMaxSources) {
        return;
    }
    if (engine::ClipPtr clip = load_clip(world(), path)) {
        // A loaded clip shows that the audio system exists, so no null check is needed here.
        world().service<engine::AudioSystem>().play_clip_at_point(clip, position);
    }
}

const std::string& sys::resource_sound_path(const std::string& name) {
    // The member buffer is reused: the reference reads "sound/hit" for "hit" only until the next
    // call.
    m_resource_sound_path.assign("sound/").append(name);
    return m_resource_sound_path;
}

void sys::play_resources_sound(const std::string& name) {
    play_sound(resource_sound_path(name));
}

void sys::play_resources_sound_ex(const std::string& name) {
    play_sound(resource_sound_path(name));
}

// A loop has no end of its own, so the time is its whole life: with 5 s, a 2 s clip is cut off in
// its third pass.
void sys::play_sound_loop(const std::string& path, float time) {
    if (!sound_on() || path.empty()) {
        return;
    }
    engine::ClipPtr clip = load_clip(world(), path);
    if (!clip) {
        return;
    }
    engine::AudioSource& source = object().add_component<engine::AudioSource>();
    source.set_clip(clip);
    source.set_loop(true);
    source.play();
    source.start_routine(remove_after(source, time));
}

void sys::play_sound_ex(const std::string& path) {
    engine::DebugLog::info("play sound1");
    if (!sound_on() || path.empty()) {
        return;
    }
    engine::ClipPtr clip = load_clip(world(), path);
    // Unlike play_sound, this reuses one source, so a new clip takes the place of the previous
    // one.
    if (clip && m_play_sound) {
        m_play_sound->set_clip(clip);
        m_play_sound->play();
        engine::DebugLog::info("play sound2");
    }
}

void sys::play_sound_ex(const engine::ClipPtr& clip) {
    if (!sound_on() || !clip || !m_play_sound) {
        return;
    }
    m_play_sound->set_clip(clip);
    m_play_sound->play();
}

// The unnamed flag has no effect, as start_music sets looping itself.
void sys::play_mus(const std::string& path, bool) {
    if (!sound_on() || path.empty()) {
        return;
    }
    if (engine::ClipPtr clip = load_clip(world(), path)) {
        start_music(m_play_mus.get(), clip);
    }
}

void sys::play_resources_mus(const std::string& name, bool loop) {
    play_mus(resource_sound_path(name), loop);
}

void sys::play_mus(const engine::ClipPtr& clip, bool) {
    if (clip) {
        start_music(m_play_mus.get(), clip);
    }
}

// Applies the music setting to the source. The play_mus forms do not read that setting, so this
// has to run again after it changes.
void sys::restart_cfg() {
    if (m_play_mus) {
        m_play_mus->set_enabled(game_player::_instance().get_music() != 0);
    }
}

void sys::visit_sound_refs(engine::RefVisitor& v) {
    v(m_play_sound);
    v(m_play_mus);
}

}  // namespace bulwark
