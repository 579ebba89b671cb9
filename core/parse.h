#pragma once

#include <optional>
#include <string_view>

namespace bulwark {

// Numbers read from configuration and script texts. The whole text must be the number: no
// spaces, no trailing characters; an integer is decimal with an optional sign, a float is a
// decimal fraction with a point (an exponent is accepted, infinities and NaN are not). The
// text "null" that lookups give for a missing value is never a number.

// nullopt when the text is not such a number (or does not fit).
std::optional<int> parse_int(std::string_view text);
std::optional<float> parse_float(std::string_view text);

// Throw std::invalid_argument naming the text when it is not such a number, so that a bad
// value fails only the call that reads it (the engine catches at every dispatch boundary).
int to_int(std::string_view text);
float to_float(std::string_view text);

}  // namespace bulwark
