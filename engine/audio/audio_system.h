#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/math/vec.h"

namespace engine {

class Assets;
class World;

// The world's audio: clips by resource path (cached) and the mixer that sources play through.
// Without a device (headless runs, tests, a machine without sound) everything keeps its state
// and stays silent; clip lengths still come from the files.
//
// The mix is 2D: positions are kept but not used for panning or attenuation.
//
// The system must outlive the world it is attached to: sources reach it through the world's
// services while the world is torn down.
class AudioSystem {
public:
    explicit AudioSystem(const Assets& assets);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Provides this system as the world's AudioSystem service; play_clip_at_point makes its
    // temporary objects there.
    void attach(World& world);

    // Tries SDL_mixer's default output device; false when there is none.
    bool open_device();
    void close_device();
    bool device_open() const { return m_mixer.is_open(); }
    Mixer& mixer() { return m_mixer; }

    // The clip at a resource path ("sound/click" finds sound/click.wav, else sound/click.ogg);
    // null, silently, when there is none. Loaded clips are kept for the next request.
    ClipPtr load_clip(std::string_view resource_path);
    // Loads ahead every clip (.wav or .ogg) straight in the resource folder, kept as load_clip
    // keeps them, so that a clip's first play reads and decodes nothing. A folder that is not
    // there loads nothing.
    void load_folder(std::string_view resource_folder);

    // A one-shot on a temporary object "One shot audio" at the position, removed when the
    // clip has played. Nothing happens for a null clip or before attach.
    void play_clip_at_point(const ClipPtr& clip, Vec3 position, float volume = 1.0f);

private:
    const Assets& m_assets;
    World* m_world = nullptr;
    Mixer m_mixer;
    std::map<std::string, ClipPtr, std::less<>> m_clips;
};

}  // namespace engine
