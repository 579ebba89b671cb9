/*
 * Opens an SDL window with an OpenGL context, provides a framebuffer for drawing without a window,
 * and saves framebuffer regions as PNG. The two public save functions differ in how they obtain
 * the output stream, one from a given path and one from a newly created file; a shared helper then
 * reads, flips and encodes the pixels and closes the stream. Everything that takes a Gl needs a
 * current context, including the destruction of an off-screen target.
 */
#include "app/view/window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/view/gl.h"
#include "app/view/new_file.h"
#include "engine/base/log.h"

namespace bulwark::view {

// The context goes before the window it was made for. Either may be null after a failed open().
Window::~Window() {
    if (m_context) {
        SDL_GL_DeleteContext(m_context);
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
    }
}

bool Window::open(const char* title, int width, int height, bool hidden) {
    const char* gles = std::getenv("BULWARK_GLES");
    // Only the exact value "1" selects OpenGL ES; unset or anything else gives desktop core.
    m_es = gles && std::strcmp(gles, "1") == 0;
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // first. The versions, ES 3.0 or core 3.3, match the headers ShaderProgram puts before its
    // sources.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        m_es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, m_es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    m_window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, flags);
    if (!m_window) {
        m_error = SDL_GetError();
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        m_error = SDL_GetError();
        // The window is left in m_window here, for the destructor to destroy.
        return false;
    }
    // Vsync where there is one; the loop's own cap holds the pace where there is not.
    SDL_GL_SetSwapInterval(1);
    return true;
}

// In window units, which on a high-DPI display can be fewer than the pixels: a window of 800 by
// 600 at double scale has a drawable of 1600 by 1200. Viewports need drawable_size().
void Window::size(int& width, int& height) const {
    SDL_GetWindowSize(m_window, &width, &height);
}

void Window::drawable_size(int& width, int& height) const {
    SDL_GL_GetDrawableSize(m_window, &width, &height);
}

void Window::resize(int width, int height) {
    SDL_SetWindowSize(m_window, width, height);
}

void Window::toggle_fullscreen() {
    // The desktop flag includes the bit of plain full screen, so either kind counts as full and is
    // switched back to a window.
    const bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        engine::DebugLog::write(std::string("view: cannot change full screen: ") + SDL_GetError());
    }
}

void Window::swap() {
    SDL_GL_SwapWindow(m_window);
}

// Leaves the new framebuffer bound. Each renderbuffer must be bound while its storage is set, and
// both have the same size.
OffscreenTarget::OffscreenTarget(const Gl& gl, int width, int height)
    : m_gl(gl), m_width(width), m_height(height) {
    m_gl.GenFramebuffers(1, &m_framebuffer);
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    m_gl.GenRenderbuffers(1, &m_color);
    m_gl.BindRenderbuffer(GL_RENDERBUFFER, m_color);
    m_gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    m_gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
    m_gl.GenRenderbuffers(1, &m_depth);
    m_gl.BindRenderbuffer(GL_RENDERBUFFER, m_depth);
    m_gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    m_gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    m_ok = m_gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!m_ok) {
        engine::DebugLog::write("view: the off-screen framebuffer is incomplete");
    }
}

OffscreenTarget::~OffscreenTarget() {
    // Returns drawing to the default framebuffer before the bound one may be deleted.
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    m_gl.DeleteRenderbuffers(1, &m_depth);
    m_gl.DeleteRenderbuffers(1, &m_color);
    m_gl.DeleteFramebuffers(1, &m_framebuffer);
}

// Changes the binding only; the viewport stays as it was.
void OffscreenTarget::bind() {
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
}

bool OffscreenTarget::save_png(const std::string& path) {
    return save_framebuffer_png(m_gl, m_framebuffer, {0, 0, m_width, m_height}, path);
}

namespace {

// Writes the region of the framebuffer as PNG into the stream, which it closes; false (logged
// with the name) when it cannot.
bool write_framebuffer_png(const Gl& gl, unsigned framebuffer, const ScreenArea& region,
                           SDL_RWops* out, const std::string& name) {
    const int width = region.width;
    const int height = region.height;
    // The framebuffer stays bound afterwards, so a caller that goes on drawing elsewhere has to
    // bind its own again.
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char> pixels(row * static_cast<std::size_t>(height));
    // Rows must arrive without padding to fit the buffer: under an alignment of 8, a row 3 pixels
    // wide would take 16 bytes instead of 12.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    // The region's x and y count from the lower left corner, as OpenGL has it.
    gl.ReadPixels(region.x, region.y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL reads bottom row first; PNG rows go top first.
    std::vector<unsigned char> top_first(pixels.size());
    // With a height of 3, output row 0 comes from row 2 as read, row 1 from row 1 and row 2 from
    // row 0.
    for (int y = 0; y < height; ++y) {
        std::memcpy(&top_first[static_cast<std::size_t>(y) * row],
                    &pixels[static_cast<std::size_t>(height - 1 - y) * row], row);
    }
    // The picture is what the screen shows: opaque.
    for (std::size_t i = 3; i < top_first.size(); i += 4) {
        top_first[i] = 255;
    }
    // The surface borrows the pixels without copying them, so top_first has to live until the
    // surface is freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        top_first.data(), width, height, 32, static_cast<int>(row), SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        // No PNG call will take the stream on this path, so it is closed here to keep the promise
        // to the caller.
        SDL_RWclose(out);
        engine::DebugLog::write(std::string("view: cannot make the screenshot: ") + SDL_GetError());
        return false;
    }
    // The last argument makes SDL_image close the stream, also when saving fails.
    const bool saved = IMG_SavePNG_RW(surface, out, 1) == 0;
    if (!saved) {
        engine::DebugLog::write("view: cannot write " + name + ": " + IMG_GetError());
    }
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace

bool save_framebuffer_png(const Gl& gl, unsigned framebuffer, const ScreenArea& region,
                          const std::string& path) {
    // Opening with "wb" empties a file that already exists at the path.
    SDL_RWops* out = SDL_RWFromFile(path.c_str(), "wb");
    if (!out) {
        engine::DebugLog::write("view: cannot write " + path + ": " + SDL_GetError());
        return false;
    }
    return write_framebuffer_png(gl, framebuffer, region, out, path);
}

std::optional<std::filesystem::path> save_framebuffer_png_beside(
    const Gl& gl, unsigned framebuffer, const ScreenArea& region,
    const std::filesystem::path& folder, std::string_view name) {
    std::optional<NewFile> file = create_new_file(folder, name, ".png");
    if (!file) {
        engine::DebugLog::write("view: no free file name for the picture " + std::string(name) +
                                " in " + folder.string());
        return std::nullopt;
    }
    // SDL_TRUE hands the FILE over: closing the SDL stream closes it too. If no SDL stream can be
    // made, it is still ours to close.
    SDL_RWops* out = SDL_RWFromFP(file->stream, SDL_TRUE);
    if (!out) {
        std::fclose(file->stream);
    }
    // Both failures meet here with the stream already closed, so the partial file can be removed.
    // The error_code overload does not throw, and a failed removal is ignored.
    if (!out || !write_framebuffer_png(gl, framebuffer, region, out, file->path.string())) {
        // Only the file made here just now goes.
        std::error_code ec;
        std::filesystem::remove(file->path, ec);
        return std::nullopt;
    }
    return file->path;
}

}  // namespace bulwark::view
