#pragma once

#include <map>
#include <string>
#include <utility>

#include "app/view/gl.h"

typedef struct _TTF_Font TTF_Font;

namespace bulwark::view {

class TextureCache;

// Lines of text rendered by SDL_ttf into textures (white on clear, tinted when drawn), kept
// while they are drawn and dropped after a few seconds unused, so that changing texts (timers,
// counters) do not pile up.
class TextCache {
public:
    struct Line {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
        long last_used = 0;
    };

    TextCache(TextureCache& textures, std::string font_file);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool ok() const { return m_ok; }
    const std::string& font_file() const { return m_font_file; }
    // Null for empty text or a font that cannot be opened.
    const Line* line(const std::string& text, int pixel_size);
    // The distance between baselines at a size.
    int line_skip(int pixel_size);
    void end_frame();

private:
    TTF_Font* font(int pixel_size);

    TextureCache& m_textures;
    std::string m_font_file;
    bool m_ok = false;
    long m_frame = 0;
    std::map<int, TTF_Font*> m_fonts;
    std::map<std::pair<std::string, int>, Line> m_lines;
};

}  // namespace bulwark::view
