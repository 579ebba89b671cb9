/*
 * Breaks a label's text into lines and formats floats as text. The text is split at '\n' first,
 * then each paragraph is wrapped on its own; lengths are counted in code points but cuts are made
 * at byte offsets, so prefix_bytes translates between the two.
 */
#include "engine/ui/ui_label.h"

#include <charconv>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {

bool is_continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

std::size_t code_points(const std::string& s) {
    std::size_t n = 0;
    for (char c : s) {
        n += is_continuation(c) ? 0 : 1;
    }
    return n;
}

// Byte length of the first count code points of s.
std::size_t prefix_bytes(const std::string& s, std::size_t count) {
    std::size_t i = 0;
    // Stops at the first byte of the code point after the wanted ones, so the last one kept has
    // all its bytes: for "éa" and count 1 it returns 2. A shorter text gives its whole size.
    for (std::size_t seen = 0; i < s.size(); ++i) {
        if (!is_continuation(s[i]) && seen++ == count) {
            break;
        }
    }
    return i;
}

// Neighbouring separators give empty parts, and an empty text gives one empty part, so blank lines
// survive in lines().
std::vector<std::string> split(const std::string& s, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = s.find(separator); at != std::string::npos;
         at = s.find(separator, start)) {
        parts.push_back(s.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(s.substr(start));
    return parts;
}

// max must be at least 1, or the cutting loop would never end; lines() calls this only for a
// positive width. With max 5, "ab cd efghijk" gives "ab cd", "efghi" and "jk".
void wrap_paragraph(const std::string& paragraph, std::size_t max, std::vector<std::string>& out) {
    std::string line;
    std::size_t line_length = 0;
    // An empty line is not the same as no line yet: a leading space makes an empty first word,
    // which still counts.
    bool line_started = false;
    for (std::string word : split(paragraph, ' ')) {
        std::size_t length = code_points(word);
        if (line_started && line_length + 1 + length <= max) {
            line += ' ' + word;
            line_length += 1 + length;
            continue;
        }
        if (line_started) {
            out.push_back(line);
        }
        while (length > max) {
            const std::size_t cut = prefix_bytes(word, max);
            out.push_back(word.substr(0, cut));
            word.erase(0, cut);
            length -= max;
        }
        line = word;
        line_length = length;
        line_started = true;
    }
    out.push_back(line);
}

}  // namespace

std::vector<std::string> UiLabel::lines() const {
    std::vector<std::string> out;
    for (const std::string& paragraph : split(m_text, '\n')) {
        if (m_max_line_chars <= 0) {
            out.push_back(paragraph);
        } else {
            wrap_paragraph(paragraph, static_cast<std::size_t>(m_max_line_chars), out);
        }
    }
    return out;
}

std::string UiLabel::float_text(float value) {
    // Negative zero compares equal to zero too, so it shows as "0" and not "-0".
    if (value == 0.0f) {
        return "0";
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null, so the end pointer sets the length.
    return std::string(buffer, result.ptr);
}

}  // namespace engine
