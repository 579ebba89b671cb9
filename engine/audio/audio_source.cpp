/*
 * Counts playback time itself, per clip and per one-shot, while the mixer voices only follow, so a
 * sound runs out at the same moment with or without a device. play and play_one_shot store a voice
 * and the starting frame; update then adds time to each position and halts the voices that reach
 * their clip's length. One pause flag holds the clip and the one-shots together. The mixer is
 * looked up at each use and may be null, so state changes are made whether or not it is found.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/base/trace.h"
#include "engine/scene/world.h"

namespace engine {

// The playback fields keep their defaults, so the copy holds an inaudible voice and cannot halt or
// pause the sound of its original. The remove-when-done mark is not copied either.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      m_clip(other.m_clip),
      m_loop(other.m_loop),
      m_volume(other.m_volume),
      m_pitch(other.m_pitch) {}

// Null only when the world has no audio system. With a closed device there is still a mixer, whose
// calls then do nothing.
Mixer* AudioSource::mixer() const {
    AudioSystem* system = world().find_service<AudioSystem>();
    return system ? &system->mixer() : nullptr;
}

// One trace line per sound that starts, so that a run shows what a player hears.
void AudioSource::trace_start(const AudioClip& clip) const {
    if (Trace::active()) {
        Trace::record("sound",
                      JsonObject().field("name", clip.name()).field("object", object().name()));
    }
}

// The product is clamped, not the factors: volume 0.5 with scale 3 gives 1.5 and plays at 1.
float AudioSource::one_shot_volume(const OneShot& shot) const {
    return std::clamp(m_volume * shot.scale, 0.0f, 1.0f);
}

void AudioSource::set_clip(ClipPtr clip) {
    if (m_playing) {
        if (Mixer* m = mixer()) {
            m->halt(m_voice);
        }
        // Must be cleared before the clip changes: advance_clip reads m_clip without a null check
        // whenever m_playing is set, and the new clip may be null.
        m_playing = false;
        m_paused = false;
        m_position = 0.0;
    }
    m_clip = std::move(clip);
}

void AudioSource::set_volume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    if (Mixer* m = mixer()) {
        m->set_volume(m_voice, m_volume);
        // Each shot keeps its scale, not its final volume, so it can be worked out again: at scale
        // 0.5, lowering the volume from 1 to 0.4 takes the shot from 0.5 to 0.2.
        for (const OneShot& shot : m_one_shots) {
            m->set_volume(shot.voice, one_shot_volume(shot));
        }
    }
}

void AudioSource::set_pitch(float pitch) {
    // Positions already reached stay; the next update uses the new pitch. Pitch 0 is in range and
    // freezes progress, so nothing runs out while it lasts.
    m_pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
}

void AudioSource::play() {
    if (!m_clip || !is_active_and_enabled()) {
        return;
    }
    Mixer* m = mixer();
    if (m && m_playing) {
        // The old voice has to end before m_voice is overwritten, or a looping sound would go on
        // with no handle left to stop it.
        m->halt(m_voice);
    }
    m_playing = true;
    m_paused = false;
    m_position = 0.0;
    m_start_frame = world().clock().frame_count();
    // With no mixer the default voice has channel -1, which later mixer calls ignore, while the
    // source still counts as playing.
    m_voice =
        m ? m->play(m_clip, m_loop ? VoiceLoop::forever : VoiceLoop::once, m_volume) : MixerVoice{};
    trace_start(*m_clip);
}

void AudioSource::stop() {
    if (Mixer* m = mixer()) {
        m->halt(m_voice);
        for (const OneShot& shot : m_one_shots) {
            m->halt(shot.voice);
        }
    }
    m_playing = false;
    m_paused = false;
    m_position = 0.0;
    m_one_shots.clear();
}

void AudioSource::pause() {
    // One-shots alone are enough to pause, even when the source's own clip is not playing.
    if (m_paused || (!m_playing && m_one_shots.empty())) {
        return;
    }
    m_paused = true;
    if (Mixer* m = mixer()) {
        m->pause(m_voice);
        for (const OneShot& shot : m_one_shots) {
            m->pause(shot.voice);
        }
    }
}

void AudioSource::unpause() {
    if (!m_paused) {
        return;
    }
    m_paused = false;
    // Like a fresh start: the frame that unpauses does not count as played.
    int frame = world().clock().frame_count();
    m_start_frame = frame;
    for (OneShot& shot : m_one_shots) {
        shot.start_frame = frame;
    }
    if (Mixer* m = mixer()) {
        m->resume(m_voice);
        for (const OneShot& shot : m_one_shots) {
            m->resume(shot.voice);
        }
    }
}

void AudioSource::play_one_shot(ClipPtr clip, float volume_scale) {
    if (!clip || !is_active_and_enabled()) {
        return;
    }
    OneShot shot;
    shot.clip = std::move(clip);
    // Only negative scales are cut here; a scale above 1 is kept and may make up for a low source
    // volume.
    shot.scale = std::max(volume_scale, 0.0f);
    shot.start_frame = world().clock().frame_count();
    if (Mixer* m = mixer()) {
        shot.voice = m->play(shot.clip, VoiceLoop::once, one_shot_volume(shot));
        // A paused source holds its new one-shot too, until unpause.
        if (m_paused) {
            m->pause(shot.voice);
        }
    }
    // Has to come before the push_back, which moves the clip out of shot.
    trace_start(*shot.clip);
    m_one_shots.push_back(std::move(shot));
}

void AudioSource::update() {
    const Clock& clock = world().clock();
    if (!m_paused) {
        // The size of the pitch sets the speed: 0.02 s at pitch -2 advances positions by 0.04 s.
        double seconds = static_cast<double>(clock.unscaled_delta_time()) *
                         static_cast<double>(std::fabs(m_pitch));
        advance_clip(seconds, clock.frame_count());
        advance_one_shots(seconds, clock.frame_count());
    }
    // Tested after the advance, so the object goes in the same update that ends its last sound. A
    // paused sound still counts as present and keeps the object.
    if (m_remove_when_done && !m_playing && m_one_shots.empty()) {
        world().destroy(object());
    }
}

void AudioSource::advance_clip(double seconds, int frame) {
    // A clip started in frame 10 first advances in frame 11, so time that passed before the start
    // is not counted.
    if (!m_playing || frame <= m_start_frame) {
        return;
    }
    m_position += seconds;
    double length = static_cast<double>(m_clip->length());
    if (m_position < length) {
        return;
    }
    if (m_loop) {
        // The overshoot carries into the next round: 5.5 s into a 2 s clip becomes 1.5 s. A zero
        // length is kept away from fmod, which would return NaN.
        m_position = length > 0.0 ? std::fmod(m_position, length) : 0.0;
        return;
    }
    // The mixer plays at normal speed, so at pitch 2 a 4 s clip runs out after 2 s with its voice
    // still sounding.
    if (Mixer* m = mixer()) {
        m->halt(m_voice);
    }
    m_playing = false;
    m_position = 0.0;
}

void AudioSource::advance_one_shots(double seconds, int frame) {
    // The mixer is looked up only for a shot that ends: most frames of most sources end none.
    std::erase_if(m_one_shots, [&](OneShot& shot) {
        if (frame <= shot.start_frame) {
            return false;
        }
        shot.position += seconds;
        if (shot.position < static_cast<double>(shot.clip->length())) {
            return false;
        }
        if (Mixer* m = mixer()) {
            m->halt(shot.voice);
        }
        return true;
    });
}

void AudioSource::on_disable() {
    stop();
}

}  // namespace engine
