/*
 * Turns a whole text into an int or a float with std::from_chars, which ignores the locale and
 * skips no spaces. The parse functions report a bad text as nullopt; to_int and to_float build on
 * them and throw instead.
 */
#include "core/parse.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace bulwark {

namespace {

// from_chars takes no leading '+'; the texts may carry one.
std::string_view without_plus(std::string_view text) {
    // "+5" becomes "5", but "+-5" stays whole and fails; dropping its plus would let it pass as
    // -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    return text;
}

}  // namespace

std::optional<int> parse_int(std::string_view text) {
    text = without_plus(text);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12a" stops at the letter, so end falls short of the text; a value too large for int sets
    // error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> parse_float(std::string_view text) {
    text = without_plus(text);
    float value = 0.0f;
    auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars also reads "inf" and "nan" as floats, so the finite test has to turn them away.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

int to_int(std::string_view text) {
    if (auto value = parse_int(text)) {
        return *value;
    }
    throw std::invalid_argument("not an integer: \"" + std::string(text) + "\"");
}

float to_float(std::string_view text) {
    if (auto value = parse_float(text)) {
        return *value;
    }
    throw std::invalid_argument("not a number: \"" + std::string(text) + "\"");
}

}  // namespace bulwark
