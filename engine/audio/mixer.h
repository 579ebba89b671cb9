#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"

namespace engine {

// Whether a voice plays its clip once or over and over until halted.
enum class VoiceLoop : bool { once, forever };

// One sound the mixer plays on one of its channels. A channel is reused once its sound ends,
// so a voice also carries the channel's generation at its start: a stale voice no longer
// reaches the channel.
struct MixerVoice {
    int channel = -1;
    std::uint64_t generation = 0;

    bool audible() const { return channel >= 0; }
};

// The SDL_mixer device behind the audio system. Closed, every call is silent and returns an
// inaudible voice; the callers keep their playback state either way.
class Mixer {
public:
    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Opens the default output device; false (and a debug-log line) when there is none.
    bool open();
    void close();
    bool is_open() const;

    // Volume 0..1. Silent when closed, when the file cannot be decoded or every channel is busy.
    MixerVoice play(const ClipPtr& clip, VoiceLoop loop, float volume);
    void set_volume(const MixerVoice& voice, float volume);
    void pause(const MixerVoice& voice);
    void resume(const MixerVoice& voice);
    void halt(const MixerVoice& voice);

private:
    struct Device;
    std::unique_ptr<Device> m_device;
};

}  // namespace engine
