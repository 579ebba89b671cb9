/*
 * Works out a sound's length, channels and sample rate from a few header fields, without decoding
 * samples. load() picks a reader by file extension; each reader returns either a Format or an
 * Unreadable with its reason, and load() turns the first into a clip and the second into a log
 * line and null. Both readers reject a channel count or rate that is not positive, which the
 * length division relies on.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/log.h"

namespace engine {
namespace {

// One frame is one sample for every channel, so frames / sample_rate is the length in seconds.
struct Format {
    std::uint64_t frames = 0;
    int channels = 0;
    int sample_rate = 0;
};

// A failure to read, with the reason for the log.
struct Unreadable {
    std::string reason;
};

// Built byte by byte, so the result does not depend on the host's byte order or alignment. The
// casts come before the shifts because a top byte of 0x80 or more shifted by 24 would not fit a
// signed int.
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// The bytes 0x44 0xAC give 0xAC44, which is 44100.
std::uint16_t le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint64_t le64(const unsigned char* p) {
    return std::uint64_t(le32(p)) | std::uint64_t(le32(p + 4)) << 32;
}

// A short read counts as failure, so callers never use a partly filled buffer.
bool read_exact(std::ifstream& in, unsigned char* buffer, std::size_t count) {
    in.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(in.gcount()) == count;
}

// RIFF chunks in order; "fmt " gives the layout, "data" the sample bytes. A data size larger
// than what the file holds (streamed writers put 0xffffffff there) counts what is there.
std::variant<Format, Unreadable> read_wav(std::ifstream& in, std::uint64_t file_size) {
    std::array<unsigned char, 12> riff{};
    if (!read_exact(in, riff.data(), riff.size()) ||
        std::string_view(reinterpret_cast<char*>(riff.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<char*>(riff.data()) + 8, 4) != "WAVE") {
        return Unreadable{"not a RIFF WAVE file"};
    }
    int channels = 0;
    int rate = 0;
    int block_align = 0;
    while (true) {
        std::array<unsigned char, 8> header{};
        if (!read_exact(in, header.data(), header.size())) {
            // Running out of chunks ends the search; a nonzero channel count shows that a fmt
            // chunk was already seen.
            return Unreadable{channels ? "no data chunk" : "no fmt chunk"};
        }
        std::string_view id(reinterpret_cast<char*>(header.data()), 4);
        std::uint64_t size = le32(header.data() + 4);
        // Position of the chunk's body, from which both the bytes left in the file and the next
        // chunk are worked out.
        std::uint64_t start = static_cast<std::uint64_t>(in.tellg());
        if (id == "fmt ") {
            std::array<unsigned char, 16> fmt{};
            if (size < fmt.size() || !read_exact(in, fmt.data(), fmt.size())) {
                return Unreadable{"short fmt chunk"};
            }
            std::uint16_t tag = le16(fmt.data());
            // 1 is PCM, 3 is floating point and 0xfffe is the extensible form, whose inner format
            // is not looked at.
            if (tag != 1 && tag != 3 && tag != 0xfffe) {
                return Unreadable{"unsupported sample format " + std::to_string(tag)};
            }
            channels = le16(fmt.data() + 2);
            rate = static_cast<int>(le32(fmt.data() + 4));
            block_align = le16(fmt.data() + 12);
            // A rate above the int range turns negative in the cast and is refused here too.
            // block_align must not be zero because the frame count is divided by it.
            if (channels <= 0 || rate <= 0 || block_align <= 0) {
                return Unreadable{"bad fmt chunk"};
            }
        } else if (id == "data") {
            if (!channels) {
                return Unreadable{"data before fmt chunk"};
            }
            // In a file of 176444 bytes with data starting at 44, a size of 0xffffffff is cut to
            // 176400; at 4 bytes a frame that is 44100 frames. A partial last frame is dropped by
            // the division.
            std::uint64_t available = file_size > start ? file_size - start : 0;
            std::uint64_t bytes = std::min(size, available);
            return Format{bytes / static_cast<std::uint64_t>(block_align), channels, rate};
        }
        // Chunks are padded to an even size.
        in.seekg(static_cast<std::streamoff>(start + size + (size & 1u)));
        // A seek past the end can still succeed; the next header read then fails and ends the
        // loop.
        if (!in) {
            return Unreadable{"truncated chunk"};
        }
    }
}

// The first page's first packet is the Vorbis identification header (channels, rate); the
// last page's granule position is the number of frames.
std::variant<Format, Unreadable> read_ogg(std::ifstream& in, std::uint64_t file_size) {
    std::array<unsigned char, 58> first{};
    if (!read_exact(in, first.data(), first.size()) ||
        std::string_view(reinterpret_cast<char*>(first.data()), 4) != "OggS") {
        return Unreadable{"not an Ogg file"};
    }
    std::size_t segments = first[26];
    // A page header has 27 fixed bytes, the last being the number of segments, followed by a table
    // of one byte per segment. With one segment the packet starts at 28, the channel count is at
    // 39 and the rate at 40 to 43.
    std::size_t packet = 27 + segments;
    if (packet + 16 > first.size() || first[packet] != 1 ||
        std::string_view(reinterpret_cast<char*>(first.data()) + packet + 1, 6) != "vorbis") {
        return Unreadable{"not an Ogg Vorbis stream"};
    }
    int channels = first[packet + 11];
    int rate = static_cast<int>(le32(first.data() + packet + 12));
    if (channels <= 0 || rate <= 0) {
        return Unreadable{"bad Vorbis header"};
    }
    // An Ogg page is at most 65307 bytes, so this window is large enough to hold the whole last
    // page. Shorter files are read from the start.
    constexpr std::uint64_t kTail = 65536;
    std::uint64_t tail_start = file_size > kTail ? file_size - kTail : 0;
    std::vector<unsigned char> tail(file_size - tail_start);
    in.clear();
    in.seekg(static_cast<std::streamoff>(tail_start));
    if (!read_exact(in, tail.data(), tail.size())) {
        return Unreadable{"cannot read the end of the stream"};
    }
    // Searches backwards so that the last page is met first. The first index tried is size - 14,
    // the last place where the 8-byte position at offset 6 still fits: in 100 bytes that is 86,
    // reading 92 to 99.
    for (std::size_t i = tail.size() >= 14 ? tail.size() - 13 : 0; i-- > 0;) {
        if (tail[i] == 'O' && tail[i + 1] == 'g' && tail[i + 2] == 'g' && tail[i + 3] == 'S') {
            return Format{le64(tail.data() + i + 6), channels, rate};
        }
    }
    return Unreadable{"no final Ogg page"};
}

}  // namespace

AudioClip::AudioClip(std::string name, std::filesystem::path file, float length, int channels,
                     int sample_rate)
    : m_name(std::move(name)),
      m_file(std::move(file)),
      m_length(length),
      m_channels(channels),
      m_sample_rate(sample_rate) {}

std::shared_ptr<const AudioClip> AudioClip::load(const std::filesystem::path& file) {
    std::error_code ec;
    std::uint64_t size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    // Starts as a failure, so a missing size or an unopened stream needs no branch of its own.
    std::variant<Format, Unreadable> result = Unreadable{"cannot open the file"};
    if (!ec && in) {
        result = file.extension() == ".ogg" ? read_ogg(in, size) : read_wav(in, size);
    }
    if (auto* failure = std::get_if<Unreadable>(&result)) {
        DebugLog::write("audio: cannot read " + file.string() + ": " + failure->reason);
        return nullptr;
    }
    const Format& format = std::get<Format>(result);
    // Divided as double because a float cannot hold every frame count above 16777216; 66150 frames
    // at 44100 give 1.5 seconds.
    float length = static_cast<float>(static_cast<double>(format.frames) / format.sample_rate);
    return std::make_shared<AudioClip>(file.stem().string(), file, length, format.channels,
                                       format.sample_rate);
}

}  // namespace engine
