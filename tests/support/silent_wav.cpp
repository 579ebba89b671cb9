/*
 * Builds the WAV file in memory, body first, so that its size is known when the RIFF header goes
 * in front.
 */
#include "tests/support/silent_wav.h"

namespace bulwark::testing {
namespace {

// Lowest byte first: 1000 over 4 bytes gives e8 03 00 00.
void put_le(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xffu);
    }
}

}  // namespace

std::string silent_wav(std::uint32_t ms) {
    constexpr std::uint32_t rate = 1000;
    // One 2-byte frame per millisecond: 250 ms take 500 bytes, and the RIFF size below becomes 36
    // + 500 = 536.
    const std::uint32_t data_bytes = ms * 2;
    std::string body = "WAVEfmt ";
    put_le(body, 16, 4);
    put_le(body, 1, 2);  // PCM
    put_le(body, 1, 2);  // mono
    put_le(body, rate, 4);
    put_le(body, rate * 2, 4);
    put_le(body, 2, 2);
    put_le(body, 16, 2);
    body += "data";
    put_le(body, data_bytes, 4);
    body += std::string(data_bytes, '\0');
    std::string file = "RIFF";
    put_le(file, static_cast<std::uint32_t>(body.size()), 4);
    return file + body;
}

}  // namespace bulwark::testing
