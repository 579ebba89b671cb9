/*
 * Decodes UTF-8 one character at a time and rewrites as hex the bytes a terminal should not get
 * raw. Both text walkers step by utf8_char_length, so a multi-byte character is judged and copied
 * whole, while a result of 0 marks a single bad byte.
 */
#include "engine/base/text_escape.h"

#include <array>

namespace engine {
namespace {

bool continuation(unsigned char c) {
    return (c & 0xc0u) == 0x80u;
}

// A byte that is shown as itself when it starts a well-formed character.
bool plain_control(unsigned char c) {
    return (c < 0x20u && c != '\n' && c != '\t') || c == 0x7fu;
}

}  // namespace

std::size_t utf8_char_length(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80u) {
        return 1;
    }
    std::size_t length = 0;
    char32_t code = 0;
    if ((lead & 0xe0u) == 0xc0u) {
        length = 2;
        code = lead & 0x1fu;
    } else if ((lead & 0xf0u) == 0xe0u) {
        length = 3;
        code = lead & 0x0fu;
    } else if ((lead & 0xf8u) == 0xf0u) {
        length = 4;
        code = lead & 0x07u;
    } else {
        // A lead of 0x80 to 0xbf or of 0xf8 and above starts no character.
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!continuation(c)) {
            return 0;
        }
        code = (code << 6) | (c & 0x3fu);
    }
    // The smallest code point that needs each length, indexed by length: the bytes c0 af decode to
    // 0x2f, below 0x80, so that overlong form gives 0.
    static constexpr std::array<char32_t, 5> kLeast{0, 0, 0x80, 0x800, 0x10000};
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    if (code < kLeast[length] || surrogate || code > 0x10ffff) {
        return 0;
    }
    return length;
}

bool needs_terminal_escape(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8_char_length(text.substr(i));
        if (length == 0 || plain_control(static_cast<unsigned char>(text[i]))) {
            return true;
        }
        i += length;
    }
    return false;
}

void append_terminal_escaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = utf8_char_length(text.substr(i));
        if (length == 0 || plain_control(c)) {
            out += "\\x";
            out += kHex[c >> 4u];
            out += kHex[c & 0x0fu];
            // Only one byte is consumed, so decoding resumes at the very next one: a lone e2 82
            // becomes \xe2\x82, and a good character after it is kept.
            ++i;
            continue;
        }
        out.append(text, i, length);
        i += length;
    }
}

}  // namespace engine
