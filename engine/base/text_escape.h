#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The length in bytes of the well-formed UTF-8 character that starts text (1 to 4), or 0 when
// its first byte starts none: a stray continuation byte, an overlong form, a surrogate, a
// code point past U+10FFFF or a sequence cut short. Text read from outside (a save, a scenario,
// an asset) may hold any bytes.
std::size_t utf8_char_length(std::string_view text);

// Whether a terminal would show the text other than as written: it holds a control character
// other than newline and tab, or bytes that are not well-formed UTF-8.
bool needs_terminal_escape(std::string_view text);
// The text added to out with each such byte written as \xNN, so that a NUL does not cut it
// short and no byte reaches the terminal as a control sequence.
void append_terminal_escaped(std::string& out, std::string_view text);

}  // namespace engine
