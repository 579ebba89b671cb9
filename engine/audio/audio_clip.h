#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// A sound as a file: its name, length, channel count and sample rate, read from the file's
// header, so lengths are right with or without an audio device. WAV (PCM or float) and Ogg
// Vorbis files are understood. The samples themselves are read only by the mixer, when a
// device is open.
class AudioClip {
public:
    AudioClip(std::string name, std::filesystem::path file, float length, int channels,
              int sample_rate);

    // The clip in the file, named after the file without its extension; null, with a debug-log
    // line, when the file cannot be read or is no sound we understand.
    static std::shared_ptr<const AudioClip> load(const std::filesystem::path& file);

    const std::string& name() const { return m_name; }
    const std::filesystem::path& file() const { return m_file; }
    // Seconds.
    float length() const { return m_length; }
    int channels() const { return m_channels; }
    int sample_rate() const { return m_sample_rate; }

private:
    std::string m_name;
    std::filesystem::path m_file;
    float m_length;
    int m_channels;
    int m_sample_rate;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
