#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/scene/component.h"

namespace engine {

class AudioSystem;

// Plays a clip on its object, once or looping, plus any number of one-shots over it. Every
// start (play, a one-shot) writes a `sound` trace line naming the clip and the object.
//
// Playback advances with the frame's unscaled time, times the pitch, from the frame after
// play: sound does not stop or slow down at time scale 0 (pause menus keep their music).
// A source plays only while enabled on an active object; disabling it stops everything.
//
// Through a device the clip is mixed in 2D, at the source's volume; the object's position is
// not used and neither is the pitch (the mixer does not resample), though the pitch still
// scales how fast playback runs out, and a voice is cut when its playback ends.
class AudioSource : public Component {
    BULWARK_COMPONENT(AudioSource)

public:
    static constexpr float kMinPitch = -3.0f;
    static constexpr float kMaxPitch = 3.0f;

    AudioSource() = default;
    // Copies the settings (clip, loop, volume, pitch); a copy is not playing.
    AudioSource(const AudioSource& other);

    const ClipPtr& clip() const { return m_clip; }
    // Stops what the source plays of its own clip (its one-shots go on).
    void set_clip(ClipPtr clip);
    bool loop() const { return m_loop; }
    void set_loop(bool loop) { m_loop = loop; }
    float volume() const { return m_volume; }
    // Clamped to 0..1.
    void set_volume(float volume);
    float pitch() const { return m_pitch; }
    // Clamped to kMinPitch..kMaxPitch; a negative pitch runs as fast as its size says.
    void set_pitch(float pitch);

    // Starts the clip from its beginning; nothing without a clip or while not running.
    void play();
    // Ends the clip and every one-shot.
    void stop();
    // Holds the clip and the one-shots where they are; unpause goes on from there.
    void pause();
    void unpause();
    // The clip has been started, has not run out (or loops) and is not paused.
    bool is_playing() const { return m_playing && !m_paused; }
    bool is_paused() const { return m_playing && m_paused; }
    // Seconds into the clip.
    float time() const { return static_cast<float>(m_position); }

    // Plays the clip once over whatever else plays, at volume times volume_scale (a paused
    // source holds it until unpause).
    void play_one_shot(ClipPtr clip, float volume_scale = 1.0f);
    int one_shots_playing() const { return static_cast<int>(m_one_shots.size()); }

protected:
    void update() override;
    void on_disable() override;

private:
    friend class AudioSystem;

    struct OneShot {
        ClipPtr clip;
        float scale = 1.0f;
        double position = 0.0;
        int start_frame = 0;
        MixerVoice voice;
    };

    // Made by AudioSystem::play_clip_at_point: destroys its object once nothing plays.
    void set_remove_when_done() { m_remove_when_done = true; }
    Mixer* mixer() const;
    void trace_start(const AudioClip& clip) const;
    float one_shot_volume(const OneShot& shot) const;
    void advance_clip(double seconds, int frame);
    void advance_one_shots(double seconds, int frame);

    ClipPtr m_clip;
    bool m_loop = false;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;

    bool m_playing = false;
    bool m_paused = false;
    double m_position = 0.0;
    int m_start_frame = 0;
    MixerVoice m_voice;
    std::vector<OneShot> m_one_shots;
    bool m_remove_when_done = false;
};

}  // namespace engine
