/*
 * Plays clips on a fixed set of SDL_mixer channels and identifies each sound by its channel and a
 * generation number. The Device exists exactly while the mixer is open and holds the decoded
 * chunks and the current generation of each channel. play decodes or reuses a chunk, starts it and
 * stamps the channel; the calls that take a voice act only if that stamp still matches.
 */
#include "engine/audio/mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/log.h"

namespace engine {
namespace {

// Also the size of the generations table, so the library must be given the same number of
// channels.
constexpr int kChannels = 32;
constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkFrames = 1024;

// Scales 0..1 to the library's whole-number range, rounding to the nearest step: with a maximum of
// 128, 0.5 gives 64.
int mixer_volume(float volume) {
    return static_cast<int>(std::lround(volume * static_cast<float>(MIX_MAX_VOLUME)));
}

// What the audio back-end writes to standard error while it is in scope (the sound library's
// complaints on a machine without a sound card) goes to the log as service chatter instead,
// so that a player's terminal shows it only when verbose.
class BackendChatter {
public:
    BackendChatter() {
        // Text buffered earlier is flushed first, so that it reaches the real standard error and
        // not the capture file.
        std::fflush(stderr);
        m_file = std::tmpfile();
        m_saved = m_file ? dup(STDERR_FILENO) : -1;
        // Replacing the descriptor itself also catches libraries that write to it without going
        // through stdio. If a step fails, output simply stays where it was.
        m_capturing = m_saved >= 0 && dup2(fileno(m_file), STDERR_FILENO) >= 0;
    }
    ~BackendChatter() {
        if (m_capturing) {
            // The order matters: flush what is buffered into the file, restore the descriptor,
            // then forward. Forwarding earlier could send the log's own terminal lines into the
            // file being read.
            std::fflush(stderr);
            dup2(m_saved, STDERR_FILENO);
            forward();
        }
        if (m_saved >= 0) {
            close(m_saved);
        }
        if (m_file) {
            std::fclose(m_file);
        }
    }
    BackendChatter(const BackendChatter&) = delete;
    BackendChatter& operator=(const BackendChatter&) = delete;

private:
    void forward() {
        // The duplicated descriptor shares its file offset with m_file, so reading would otherwise
        // start at the end of what was written.
        std::rewind(m_file);
        char line[512];
        // A line longer than 511 characters arrives in pieces, and each piece becomes its own log
        // line.
        while (std::fgets(line, sizeof line, m_file)) {
            std::string text(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
                text.pop_back();
            }
            if (!text.empty()) {
                DebugLog::info("audio: " + text);
            }
        }
    }

    std::FILE* m_file = nullptr;
    int m_saved = -1;
    bool m_capturing = false;
};

}  // namespace

struct Mixer::Device {
    struct Chunk {
        ClipPtr clip;  // keeps the clip, and so its address, alive as long as the chunk
        Mix_Chunk* chunk = nullptr;
    };
    std::unordered_map<const AudioClip*, Chunk> chunks;
    std::vector<std::uint64_t> generations = std::vector<std::uint64_t>(kChannels, 0);
    // Starts at 1, since 0 marks a channel that has not played anything yet.
    std::uint64_t next_generation = 1;

    // Decoded once per clip; a file that does not decode stays silent, logged once.
    Mix_Chunk* chunk(const ClipPtr& clip) {
        // The entry goes in before decoding, so a failure leaves a null chunk behind and later
        // calls neither retry nor log again.
        auto [it, inserted] = chunks.try_emplace(clip.get(), Chunk{clip, nullptr});
        if (inserted) {
            // The final 1 makes the library close the stream. A file that cannot be opened gives a
            // null stream and ends in the same null chunk.
            it->second.chunk = Mix_LoadWAV_RW(SDL_RWFromFile(clip->file().c_str(), "rb"), 1);
            if (!it->second.chunk) {
                DebugLog::write("audio: cannot decode " + clip->file().string() + ": " +
                                Mix_GetError());
            }
        }
        return it->second.chunk;
    }

    // The range test comes first because an inaudible voice has channel -1, which must not index
    // the table. A voice with channel 3 and generation 7 goes stale once channel 3 is stamped with
    // 8.
    bool owns(const MixerVoice& voice) const {
        return voice.channel >= 0 && voice.channel < kChannels &&
               generations[static_cast<std::size_t>(voice.channel)] == voice.generation;
    }
};

Mixer::Mixer() = default;

Mixer::~Mixer() {
    close();
}

bool Mixer::open() {
    if (m_device) {
        return true;
    }
    // Without a sound card the game plays on silently: the reasons are chatter, not faults.
    std::string failure;
    {
        // Lives only in this block, so standard error is restored before the failure is logged
        // below.
        BackendChatter chatter;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = std::string("audio: no audio device (") + SDL_GetError() + ")";
        } else if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkFrames) !=
                   0) {
            failure = std::string("audio: cannot open the audio device (") + Mix_GetError() + ")";
            // Undoes the successful init above, so a failed open leaves no audio subsystem
            // reference behind.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!failure.empty()) {
        DebugLog::info(failure + "; sound stays silent");
        return false;
    }
    Mix_AllocateChannels(kChannels);
    m_device = std::make_unique<Device>();
    return true;
}

void Mixer::close() {
    if (!m_device) {
        return;
    }
    // Channels must stop before their chunks are freed, and the chunks are freed while the library
    // is still open.
    Mix_HaltChannel(-1);
    for (auto& [clip, entry] : m_device->chunks) {
        if (entry.chunk) {
            Mix_FreeChunk(entry.chunk);
        }
    }
    m_device.reset();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Mixer::is_open() const {
    return m_device != nullptr;
}

MixerVoice Mixer::play(const ClipPtr& clip, VoiceLoop loop, float volume) {
    if (!m_device || !clip) {
        return {};
    }
    Mix_Chunk* chunk = m_device->chunk(clip);
    if (!chunk) {
        return {};
    }
    // The first -1 asks for any free channel; the result is -1 when there is none. The last
    // argument counts repeats, so 0 plays once and -1 loops without end.
    int channel = Mix_PlayChannel(-1, chunk, loop == VoiceLoop::forever ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
        return {};
    }
    // A channel keeps the volume of its previous sound, so each start sets it again.
    Mix_Volume(channel, mixer_volume(volume));
    std::uint64_t generation = m_device->next_generation++;
    // From here on, voices of earlier sounds on this channel no longer match.
    m_device->generations[static_cast<std::size_t>(channel)] = generation;
    return {channel, generation};
}

void Mixer::set_volume(const MixerVoice& voice, float volume) {
    if (m_device && m_device->owns(voice)) {
        Mix_Volume(voice.channel, mixer_volume(volume));
    }
}

void Mixer::pause(const MixerVoice& voice) {
    if (m_device && m_device->owns(voice)) {
        Mix_Pause(voice.channel);
    }
}

void Mixer::resume(const MixerVoice& voice) {
    if (m_device && m_device->owns(voice)) {
        Mix_Resume(voice.channel);
    }
}

void Mixer::halt(const MixerVoice& voice) {
    if (m_device && m_device->owns(voice)) {
        Mix_HaltChannel(voice.channel);
    }
}

}  // namespace engine
