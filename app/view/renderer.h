#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/view/canvas_ui.h"
#include "app/view/gl.h"
#include "app/view/gpu_cache.h"
#include "app/view/pixel_rect.h"
#include "app/view/shader_program.h"
#include "app/view/text_cache.h"
#include "app/view/ui_draw_list.h"
#include "engine/math/mat4.h"
#include "engine/math/vec.h"

namespace engine {
class Camera;
class Material;
class World;
}  // namespace engine

namespace bulwark::view {

// The font files the player reads, from Debian's packages.
struct Fonts {
    static constexpr const char* latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* cjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
};

// Draws a world's render records and UI into the bound framebuffer: every running camera by
// depth (each clearing as it says, drawing the layers of its culling mask), then each UI root,
// the canvas, and the ad overlay while an ad is on screen. Needs a current OpenGL 3.3 core or
// OpenGL ES 3.0 context.
class Renderer {
public:
    Renderer(const Gl& gl, bool es, const std::string& font_file);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool ok() const;
    // Draws the game over the whole framebuffer of this size.
    void draw(engine::World& world, int width, int height);
    // Draws the game in an area of the framebuffer (the world's screen is the area's size);
    // the rest of the framebuffer is cleared black.
    void draw(engine::World& world, const ScreenArea& area);

    // The vertex of everything built on the processor each frame. The mask's parameters
    // travel with each vertex, so that quads of different sizes share one draw.
    struct FlatVertex {
        float x, y, z;
        float u, v;
        float r, g, b, a;
        float sx, sy, sw, sh;  // rounded-rectangle mask: point from the centre, half size
        float radius, grey;
    };

    // The bits of a lit program's variant.
    enum LitVariant { lit_textured = 1, lit_local = 2, lit_tinted = 4 };
    static constexpr int lit_variants = 8;
    static constexpr int flat_variants = 8;

private:
    struct Frame;
    struct MeshDraw {
        const MeshCache::GpuMesh* gpu;
        const engine::Mat4* model;
        const engine::Material* material;
        int queue;
        float distance;  // squared, from the camera
        // From the camera to the far side of the bounding sphere, of this draw and the
        // nearest of its run.
        float far_side;
        float run_far_side = 0.0f;
    };
    // The mask: 0 none, 1 a soft round dot, 2 a rounded rectangle. Textured quads have none.
    struct FlatState {
        GLuint texture = 0;
        int mask = 0;
        float radius = 0.0f;
        float grey = 0.0f;
    };
    using Quad = FlatVertex[4];

    void draw_camera(const engine::Camera& camera, Frame& frame);
    // Every running camera with a target texture draws into it (lowest depth first): into a
    // framebuffer of the texture's size, read back as the texture's pixels.
    void draw_target_cameras(Frame& frame);
    void draw_into_texture(const engine::Camera& camera, Frame& frame);
    void draw_meshes(const engine::Camera& camera, Frame& frame, bool transparent);
    std::vector<MeshDraw> visible_meshes(const engine::Camera& camera,
                                         const engine::Mat4& view_projection, Frame& frame,
                                         bool transparent);
    void draw_particles(const engine::Camera& camera, Frame& frame);
    void draw_trails(const engine::Camera& camera, Frame& frame);
    void draw_decals(const engine::Camera& camera, Frame& frame);
    void draw_ui(Frame& frame);
    void scissor_to_area();
    void draw_ui_item(const UiDrawItem& item, Frame& frame);
    void draw_label(const std::string& text_block, int font_size, const PixelRect& rect,
                    engine::Color color, Frame& frame);
    void draw_canvas(Frame& frame);
    void draw_damage_overlay(Frame& frame);
    void draw_ad_overlay(Frame& frame);

    // Pixel-space quads go through the flat pipeline with an identity matrix.
    void screen_quad(const PixelRect& rect, engine::Color color, const FlatState& state,
                     Frame& frame, const PixelRect& uv = {0.0f, 0.0f, 1.0f, 1.0f});
    // Queues a quad; the queue goes out as one draw until the matrix or the texture changes,
    // or flush_flat is called (before any other state changes).
    void queue_flat(const engine::Mat4& view_projection, const FlatState& state, Quad& quad);
    void flush_flat();
    // The flat program a quad needs, each working out only its own sums: an untextured quad's
    // mask (0 to 2) or 3 for a textured one, plus 4 when it is greyed.
    static int flat_variant(const FlatState& state);

    const Gl& m_gl;
    // The lit programs by variant: LOCAL_LIGHTS (point and spot lights) only for passes that
    // have some, TINTED (brightening and greying) only for materials that ask for either.
    std::array<ShaderProgram, lit_variants> m_lit;
    // The flat programs by flat_variant.
    std::array<ShaderProgram, flat_variants> m_flat;
    MeshCache m_meshes;
    TextureCache m_textures;
    TextCache m_text;
    // Where this frame draws; scissoring never reaches past it.
    ScreenArea m_area;
    GLuint m_flat_vao = 0;
    GLuint m_flat_buffer = 0;
    std::vector<FlatVertex> m_flat_vertices;
    engine::Mat4 m_flat_view_projection;
    GLuint m_flat_texture = 0;
    int m_flat_variant = 0;
    // The model matrices of one instanced draw, kept to reuse its memory.
    std::vector<float> m_instances;
};

}  // namespace bulwark::view
