/*
 * Finds, loads and caches clips by resource path, and owns the mixer that sources reach through
 * the world's service lookup. load_folder fills the same cache as load_clip, and
 * play_clip_at_point builds a temporary source that removes itself through its own update.
 */
#include "engine/audio/audio_system.h"

#include <filesystem>
#include <system_error>

#include "engine/audio/audio_source.h"
#include "engine/res/assets.h"
#include "engine/scene/world.h"

namespace engine {

AudioSystem::AudioSystem(const Assets& assets) : m_assets(assets) {}

void AudioSystem::attach(World& world) {
    m_world = &world;
    world.provide<AudioSystem>(this);
}

bool AudioSystem::open_device() {
    return m_mixer.open();
}

void AudioSystem::close_device() {
    m_mixer.close();
}

ClipPtr AudioSystem::load_clip(std::string_view resource_path) {
    if (auto it = m_clips.find(resource_path); it != m_clips.end()) {
        return it->second;
    }
    // The first file found decides: if the wav fails to load, the ogg is not tried. A failed load
    // is not cached, so the next request reads the file again.
    for (const char* extension : {"wav", "ogg"}) {
        if (auto file = m_assets.resolve(resource_path, extension)) {
            ClipPtr clip = AudioClip::load(*file);
            if (clip) {
                m_clips.emplace(std::string(resource_path), clip);
            }
            return clip;
        }
    }
    return nullptr;
}

void AudioSystem::load_folder(std::string_view resource_folder) {
    std::error_code ec;
    const std::string folder(resource_folder);
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(m_assets.root() / folder, ec)) {
        const std::filesystem::path& file = entry.path();
        const std::string extension = file.extension().string();
        if (entry.is_regular_file(ec) && (extension == ".wav" || extension == ".ogg")) {
            // The key drops the extension to match later requests: click.ogg in "sound" is cached
            // as "sound/click".
            load_clip(folder + "/" + file.stem().string());
        }
    }
}

void AudioSystem::play_clip_at_point(const ClipPtr& clip, Vec3 position, float volume) {
    if (!clip || !m_world) {
        return;
    }
    SceneObject& object = m_world->create_object("One shot audio");
    object.transform().set_position(position);
    AudioSource& source = object.add_component<AudioSource>();
    // Clip and volume go in before play, which returns early without a clip and hands the volume
    // to the mixer.
    source.set_clip(clip);
    source.set_volume(volume);
    source.set_remove_when_done();
    source.play();
}

}  // namespace engine
