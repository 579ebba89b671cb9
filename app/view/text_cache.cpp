/*
 * Turns lines of text into white textures through SDL_ttf, keyed by the exact string and the
 * requested size. A request opens its font when first needed, renders on a miss and stamps the
 * entry with the frame counter. Ending a frame advances that counter and drops entries whose stamp
 * is too old, so it has to run once per frame drawn.
 */
#include "app/view/text_cache.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "app/view/gpu_cache.h"
#include "engine/base/log.h"

namespace bulwark::view {
namespace {
// About four seconds at the player's pace.
constexpr long frames_kept_unused = 240;
constexpr int largest_size = 256;
}  // namespace

TextCache::TextCache(TextureCache& textures, std::string font_file)
    : m_textures(textures), m_font_file(std::move(font_file)) {
    m_ok = TTF_WasInit() || TTF_Init() == 0;
    if (!m_ok) {
        engine::DebugLog::write(std::string("view: SDL_ttf failed: ") + TTF_GetError());
    }
}

// Uses the texture cache, which must therefore outlive this object; Renderer sees to it by
// declaring m_textures before m_text.
TextCache::~TextCache() {
    for (auto& [key, line] : m_lines) {
        m_textures.destroy(line.texture);
    }
    for (auto& [size, f] : m_fonts) {
        if (f) {
            TTF_CloseFont(f);
        }
    }
}

TTF_Font* TextCache::font(int pixel_size) {
    pixel_size = std::clamp(pixel_size, 4, largest_size);
    auto [it, added] = m_fonts.try_emplace(pixel_size, nullptr);
    // A font that fails to open stays in the map as null, so each size is tried and logged once.
    if (added && m_ok) {
        it->second = TTF_OpenFont(m_font_file.c_str(), pixel_size);
        if (!it->second) {
            engine::DebugLog::write("view: cannot open the font " + m_font_file + ": " +
                                    TTF_GetError());
        }
    }
    return it->second;
}

int TextCache::line_skip(int pixel_size) {
    TTF_Font* f = font(pixel_size);
    return f ? TTF_FontLineSkip(f) : pixel_size;
}

const TextCache::Line* TextCache::line(const std::string& text, int pixel_size) {
    if (text.empty()) {
        return nullptr;
    }
    // A failed rendering is kept too, with texture 0, and is not tried again while it is still
    // being asked for.
    auto [it, added] = m_lines.try_emplace({text, pixel_size});
    Line& line = it->second;
    line.last_used = m_frame;
    if (added) {
        TTF_Font* f = font(pixel_size);
        SDL_Surface* surface =
            f ? TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
        if (surface) {
            line.texture = m_textures.from_surface(*surface);
            line.width = surface->w;
            line.height = surface->h;
            SDL_FreeSurface(surface);
        }
    }
    return line.texture ? &line : nullptr;
}

void TextCache::end_frame() {
    ++m_frame;
    for (auto it = m_lines.begin(); it != m_lines.end();) {
        // A line last used at frame 10 is kept at 250 (240 frames) and goes at 251, which also
        // ends the life of pointers line() returned for it.
        if (m_frame - it->second.last_used > frames_kept_unused) {
            if (it->second.texture) {
                m_textures.destroy(it->second.texture);
            }
            it = m_lines.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace bulwark::view
