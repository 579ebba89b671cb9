#pragma once

#include <cstdint>
#include <string>

namespace bulwark::testing {

// A mono 16-bit PCM WAV file of silence, 1000 frames a second, so that its length is exactly
// the given milliseconds / 1000.
std::string silent_wav(std::uint32_t ms);

}  // namespace bulwark::testing
