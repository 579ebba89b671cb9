#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ui_widget.h"

namespace engine {

// A text in the widget's colour. Lines break at '\n' and, when a line width is set, before a
// word that would make the line longer than that many characters (UTF-8 code points); a word
// longer than a whole line is cut.
class UiLabel : public UiWidget {
    BULWARK_COMPONENT(UiLabel)
public:
    const std::string& text() const { return m_text; }
    // Written into the label's own room, so that a label given room (reserve_text) takes a text
    // that fits without allocating.
    void set_text(std::string_view text) { m_text.assign(text); }
    void reserve_text(std::size_t bytes) { m_text.reserve(bytes); }
    int font_size() const { return m_font_size; }
    void set_font_size(int size) { m_font_size = size; }
    // 0: no breaks but the explicit ones.
    int max_line_chars() const { return m_max_line_chars; }
    void set_max_line_chars(int chars) { m_max_line_chars = chars; }

    std::vector<std::string> lines() const;

    // The shortest text that reads back as the same float: "1.5", "3", "0.1", "-2.25".
    static std::string float_text(float value);

private:
    std::string m_text;
    int m_font_size = 20;
    int m_max_line_chars = 0;
};

}  // namespace engine
