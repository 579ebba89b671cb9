#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/view/pixel_rect.h"

struct SDL_Window;

namespace bulwark::view {

// The SDL window with its OpenGL context: 3.3 core, or ES 3.0 when BULWARK_GLES=1 is set in
// the environment (how the shaders are checked against ES).
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False (with SDL's reason in error()) when no window or context can be made.
    bool open(const char* title, int width, int height, bool hidden);
    const std::string& error() const { return m_error; }
    bool es() const { return m_es; }
    SDL_Window* handle() const { return m_window; }

    void size(int& width, int& height) const;
    void drawable_size(int& width, int& height) const;
    void resize(int width, int height);
    // Between a window and the whole desktop (full screen at the desktop's resolution).
    void toggle_fullscreen();
    void swap();

private:
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_es = false;
    std::string m_error;
};

// A colour and depth buffer off screen of a fixed size, for screenshots (a hidden window's own
// buffer need not hold what was drawn).
struct Gl;
// Writes the region of the framebuffer (0: the window's) as a PNG file; false (logged) when it
// cannot.
bool save_framebuffer_png(const Gl& gl, unsigned framebuffer, const ScreenArea& region,
                          const std::string& path);
// The same as a new file in the folder, named after the picture: "NAME.png", or "NAME-2.png"
// and on when that name is taken, so that no file already there is replaced. The path
// written; nothing (logged) when it cannot.
std::optional<std::filesystem::path> save_framebuffer_png_beside(
    const Gl& gl, unsigned framebuffer, const ScreenArea& region,
    const std::filesystem::path& folder, std::string_view name);

class OffscreenTarget {
public:
    OffscreenTarget(const Gl& gl, int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool ok() const { return m_ok; }
    void bind();
    unsigned framebuffer() const { return m_framebuffer; }
    // Writes what was drawn as a PNG file; false (logged) when it cannot.
    bool save_png(const std::string& path);

private:
    const Gl& m_gl;
    int m_width;
    int m_height;
    unsigned m_framebuffer = 0;
    unsigned m_color = 0;
    unsigned m_depth = 0;
    bool m_ok = false;
};

}  // namespace bulwark::view
