#pragma once

#include <string>

namespace engine {
class World;
}

namespace bulwark {

// The identifiers the game hands to the ad network and the statistics SDK live in the asset
// "config/services", not in code, and nothing may log or trace them.
//
// The attribute of the element under the asset's root, read through the world's assets; the
// empty text when the asset, the element or the attribute is missing (the debug log names
// what is missing, never a value).
std::string read_service_setting(const engine::World& world, const char* element,
                                 const char* attribute);

}  // namespace bulwark
