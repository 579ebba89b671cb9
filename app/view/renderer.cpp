/*
 * Draws one frame of a world through OpenGL. A single walk over the active objects fills a Frame
 * with meshes, lights, trails and particle systems. Cameras with a target texture are then drawn
 * and read back, the blits run on those pixels, and the remaining cameras draw to the screen,
 * followed by the overlays and interface. Meshes go out as instanced draws; everything flat is
 * queued as quads by queue_flat and sent by flush_flat. The queue takes the GL state in force when
 * it is flushed, so each pass flushes before that state changes. The mesh, texture and text caches
 * are trimmed once the last draw is out.
 */
#include "app/view/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <utility>

#include "app/view/draw_order.h"
#include "app/view/local_lights.h"
#include "app/view/mesh_lod.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/render/decal_painter.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "engine/res/assets.h"
#include "engine/scene/world.h"
#include "engine/services/ads.h"
#include "engine/services/screen_damage.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_texture.h"

namespace bulwark::view {
namespace {

// Length of the directional light arrays uploaded to the lit programs; light_set ignores
// directional lights past the fourth.
constexpr int max_lights = 4;
// How far a decal is drawn off the surface it lies on.
constexpr float kDecalLift = 0.03f;
// The lit programs' defines, by the bits of Renderer::LitVariant.
constexpr const char* lit_defines[Renderer::lit_variants] = {
    "",
    "#define TEXTURED\n",
    "#define LOCAL_LIGHTS\n",
    "#define LOCAL_LIGHTS\n#define TEXTURED\n",
    "#define TINTED\n",
    "#define TINTED\n#define TEXTURED\n",
    "#define TINTED\n#define LOCAL_LIGHTS\n",
    "#define TINTED\n#define LOCAL_LIGHTS\n#define TEXTURED\n"};
// The flat programs' defines, by Renderer::flat_variant.
constexpr const char* flat_defines[Renderer::flat_variants] = {
    "",
    "#define DOT_MASK\n",
    "#define ROUNDED_MASK\n",
    "#define TEXTURED\n",
    "#define GREYED\n",
    "#define GREYED\n#define DOT_MASK\n",
    "#define GREYED\n#define ROUNDED_MASK\n",
    "#define GREYED\n#define TEXTURED\n"};
// One program of the two bodies for each set of defines, in the sets' order.
template <std::size_t N, std::size_t... I>
std::array<ShaderProgram, N> program_variants(const Gl& gl, bool es, const char* vertex,
                                              const char* fragment, const char* const (&defines)[N],
                                              std::index_sequence<I...>) {
    // The pack expands in index order, so program i is built from defines[i]. The variant numbers
    // computed when drawing index straight into this array and rely on that.
    return {ShaderProgram(gl, es, vertex, fragment, defines[I])...};
}
// Deduces N from the table of defines and supplies the index sequence that the overload above
// expands.
template <std::size_t N>
std::array<ShaderProgram, N> program_variants(const Gl& gl, bool es, const char* vertex,
                                              const char* fragment,
                                              const char* const (&defines)[N]) {
    return program_variants(gl, es, vertex, fragment, defines, std::make_index_sequence<N>{});
}
// Meshes that come out narrower than these on screen (pixels across their bounding sphere)
// are drawn in their coarse copies, whose grid cells then span 5 pixels at most.
constexpr float coarse_below_pixels[MeshCache::coarsest_level] = {40.0f, 12.0f, 5.0f};

// An object's mesh as found by the walk, before any camera has tested it. The renderer is a plain
// pointer into the world, so the world must not lose objects while a frame is being drawn.
struct MeshItem {
    const engine::MeshRenderer* renderer;
    engine::MeshPtr mesh;
    int layer;
    bool transparent;
};

// Packed triples, x y z and r g b, with light i starting at element i * 3. The whole arrays are
// uploaded whatever the count, so unused entries stay zero.
struct LightSet {
    int count = 0;
    float direction[max_lights * 3] = {};
    float color[max_lights * 3] = {};
};

// A camera's point and spot lights in the lit shader's layout.
struct LocalLightSet {
    // The fourth components carry the falloff: position holds 1 / range squared, axis the cosine
    // of the outer cone angle and color the cone's inverse width.
    int count = 0;
    float position[max_local_lights * 4] = {};
    float axis[max_local_lights * 4] = {};
    float color[max_local_lights * 4] = {};
};

// Matches part of the shader's name in any case, so "Particles/Additive" counts as unlit. The
// lambda takes an unsigned char because tolower is undefined for negative values.
bool unlit_shader(const std::string& shader) {
    std::string lower = shader;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("unlit") != std::string::npos || lower.find("particle") != std::string::npos;
}

// Either sign is enough: a material in queue 2000 with alpha 0.5 is drawn in the blended pass, and
// so is an opaque colour in queue 3000.
bool is_transparent(const engine::Material& material) {
    return material.render_queue() >= 3000 || material.color().a < 1.0f;
}

// One walk over the active objects collects everything the cameras draw.
struct Inventory {
    std::vector<MeshItem> meshes;
    std::vector<const engine::ParticleSystem*> particles;
    std::vector<const engine::TrailRenderer*> trails;
    std::vector<const engine::Light*> lights;

    void walk(const engine::SceneObject& object) {
        // Returning here also skips the children, so an inactive object hides its whole subtree.
        if (!object.active_in_hierarchy()) {
            return;
        }
        for (const auto& component : object.components()) {
            const engine::Component* c = component.get();
            // A disabled component is passed over by itself; the object's other components and its
            // children are still collected.
            if (!c->enabled()) {
                continue;
            }
            // The casts are tried in turn and the first match wins, so a component lands in one
            // list at most. Other kinds of component are ignored.
            if (const auto* renderer = dynamic_cast<const engine::MeshRenderer*>(c)) {
                add_mesh(object, *renderer);
            } else if (const auto* system = dynamic_cast<const engine::ParticleSystem*>(c)) {
                particles.push_back(system);
            } else if (const auto* trail = dynamic_cast<const engine::TrailRenderer*>(c)) {
                trails.push_back(trail);
            } else if (const auto* light = dynamic_cast<const engine::Light*>(c)) {
                lights.push_back(light);
            }
        }
        for (const engine::Transform* child : object.transform().children()) {
            walk(child->object());
        }
    }

    void add_mesh(const engine::SceneObject& object, const engine::MeshRenderer& renderer) {
        const auto* filter = object.get_component<engine::MeshFilter>();
        // A renderer needs a mesh filter with a mesh on the same object; without one there is
        // nothing to draw and no item is made.
        if (!filter || !filter->shared_mesh()) {
            return;
        }
        const engine::MaterialPtr& material = renderer.shared_material();
        // An item without a material counts as opaque; draw_meshes later gives it the default
        // material.
        meshes.push_back({&renderer, filter->shared_mesh(), object.layer(),
                          material && is_transparent(*material)});
    }
};

// Directional lights shine along their object's forward axis. A scene with no light at all
// (of any type) gets one from above and behind the viewer, so that shapes still read.
LightSet light_set(const std::vector<const engine::Light*>& lights) {
    LightSet set;
    // Appends one light without checking for room, so the caller must make sure that count is
    // below max_lights. The direction is stored at unit length.
    auto put = [&](engine::Vec3 d, engine::Color c) {
        const engine::Vec3 n = d.normalized();
        const int i = set.count++;
        set.direction[i * 3] = n.x;
        set.direction[i * 3 + 1] = n.y;
        set.direction[i * 3 + 2] = n.z;
        set.color[i * 3] = c.r;
        set.color[i * 3 + 1] = c.g;
        set.color[i * 3 + 2] = c.b;
    };
    for (const engine::Light* light : lights) {
        // Lights are taken in the order of the walk, so with five directional lights it is the
        // last one found that is dropped.
        if (light->type == engine::LightType::directional && set.count < max_lights) {
            put(light->transform().forward(), light->color * light->intensity);
        }
    }
    // The test is on the full list, not on set.count: a scene with just a point light keeps a
    // count of zero here and is lit by the ambient colour and its local lights.
    if (lights.empty()) {
        put({0.3f, -1.0f, 0.6f}, {0.9f, 0.9f, 0.85f, 1.0f});
    }
    return set;
}

LocalLightSet local_light_set(const std::vector<LocalLight>& lights) {
    LocalLightSet set;
    // There is no bounds check in this loop, so the list must hold at most max_local_lights
    // entries.
    for (const LocalLight& light : lights) {
        float* position = set.position + set.count * 4;
        float* axis = set.axis + set.count * 4;
        float* color = set.color + set.count * 4;
        ++set.count;
        position[0] = light.position.x;
        position[1] = light.position.y;
        position[2] = light.position.z;
        // A range of 10 is stored as 0.01, so a squared distance multiplied by it reaches 1
        // exactly at the range, with no square root needed.
        position[3] = 1.0f / (light.range * light.range);
        axis[0] = light.axis.x;
        axis[1] = light.axis.y;
        axis[2] = light.axis.z;
        axis[3] = light.cone.cos_outer;
        color[0] = light.color.r;
        color[1] = light.color.g;
        color[2] = light.color.b;
        color[3] = light.cone.inverse_width;
    }
    return set;
}

// Products of tints can leave the range 0 to 1, so colours are clamped here before they go into a
// vertex.
engine::Color vertex_color(engine::Color c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

// A vertex of a quad placed in the world. The six zeros are the offset from the centre, the half
// size, the corner radius and the grey amount; queue_flat fills in the last two.
Renderer::FlatVertex flat_vertex(engine::Vec3 p, float u, float v, engine::Color c) {
    return {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
}

// Blits copy the source's pixels into the target, scaled to its size (nearest pixel) and
// multiplied by the material's colour.
void run_blits(engine::Graphics& graphics) {
    for (const engine::Blit& blit : graphics.take_blits()) {
        // A blit with no source pixels or no target is skipped, and the target keeps the picture
        // it had.
        if (!blit.source || !blit.source->has_pixels() || !blit.target) {
            continue;
        }
        engine::RenderTexture& target = *blit.target;
        // A target that has no size yet takes the source's size and keeps it from then on.
        if (target.width <= 0 || target.height <= 0) {
            target.width = blit.source->width;
            target.height = blit.source->height;
        }
        const engine::Color tint = blit.material ? blit.material->color() : engine::Color::white();
        const float factors[4] = {tint.r, tint.g, tint.b, tint.a};
        // The result is built aside and moved in at the end, so a blit from a picture onto itself
        // would still read unchanged pixels.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(target.width) * target.height *
                                         4);
        for (int y = 0; y < target.height; ++y) {
            // Integer division rounds down, so the row stays inside the source: with 4 source rows
            // and 8 target rows, y = 7 gives 28 / 8 = 3, the last row.
            const int sy = y * blit.source->height / target.height;
            for (int x = 0; x < target.width; ++x) {
                const int sx = x * blit.source->width / target.width;
                const std::size_t from =
                    (static_cast<std::size_t>(sy) * blit.source->width + sx) * 4;
                const std::size_t to = (static_cast<std::size_t>(y) * target.width + x) * 4;
                for (int k = 0; k < 4; ++k) {
                    const float v = static_cast<float>(blit.source->pixels[from + k]) * factors[k];
                    // Clamped before the cast, since converting a float outside the byte's range
                    // is undefined. The fraction is cut off: 101 * 0.5 becomes 50.
                    pixels[to + k] = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
                }
            }
        }
        target.pixels = std::move(pixels);
    }
}

}  // namespace

// What the passes of one draw call share. It lives on the stack of draw; width and height are
// those of the screen area, without its offset.
struct Renderer::Frame {
    engine::World& world;
    int width;
    int height;
    const engine::Assets* assets;
    Inventory inventory;
    LightSet lights;
    // Every point and spot light of the frame, and those the camera being drawn applies.
    std::vector<LocalLight> local_lights;
    // Overwritten by draw_camera for each camera and read by draw_meshes, so it is valid only
    // while that camera is being drawn.
    LocalLightSet camera_lights;
    engine::Color ambient;
};

// A GL context must be current here. Members are built in the order the class declares them, so
// m_textures has to be declared before m_text, which is handed it.
Renderer::Renderer(const Gl& gl, bool es, const std::string& font_file)
    : m_gl(gl),
      m_lit(program_variants(gl, es, shaders::lit_vertex, shaders::lit_fragment, lit_defines)),
      m_flat(program_variants(gl, es, shaders::flat_vertex, shaders::flat_fragment, flat_defines)),
      m_meshes(gl),
      m_textures(gl),
      m_text(m_textures, font_file) {
    m_gl.GenVertexArrays(1, &m_flat_vao);
    m_gl.GenBuffers(1, &m_flat_buffer);
    m_gl.BindVertexArray(m_flat_vao);
    m_gl.BindBuffer(GL_ARRAY_BUFFER, m_flat_buffer);
    const GLsizei stride = sizeof(FlatVertex);
    // Floats per attribute: position, texture coordinates, colour, offset from the centre with
    // half size, and radius with grey. They start at floats 0, 3, 5, 9 and 13 and make 15 in all.
    // FlatVertex must keep this order, or the attributes read each other's values.
    const int sizes[] = {3, 2, 4, 4, 2};
    std::size_t offset = 0;
    for (GLuint attribute = 0; attribute < 5; ++attribute) {
        m_gl.EnableVertexAttribArray(attribute);
        m_gl.VertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[attribute]);
    }
    m_gl.BindVertexArray(0);
    // A sampler's unit is part of the program's state, so it is set once here for each variant;
    // flush_flat binds its texture to the same unit 0.
    for (const ShaderProgram& program : m_flat) {
        m_gl.UseProgram(program.id());
        m_gl.Uniform1i(program.uniform("u_texture"), 0);
    }
    m_gl.UseProgram(0);
}

// The context that made the buffer and the vertex array must still be current when they are
// deleted.
Renderer::~Renderer() {
    m_gl.DeleteBuffers(1, &m_flat_buffer);
    m_gl.DeleteVertexArrays(1, &m_flat_vao);
}

// Which variants a frame needs depends on its materials and lights, so one failed program makes
// the whole renderer not ok.
bool Renderer::ok() const {
    const auto ok = [](const ShaderProgram& program) { return program.ok(); };
    return std::all_of(std::begin(m_lit), std::end(m_lit), ok) &&
           std::all_of(std::begin(m_flat), std::end(m_flat), ok);
}

void Renderer::draw(engine::World& world, int width, int height) {
    draw(world, ScreenArea{0, 0, width, height});
}

void Renderer::draw(engine::World& world, const ScreenArea& area) {
    const int width = area.width;
    const int height = area.height;
    // The initialisers follow the order of Frame's fields. The empty ones are filled in below, and
    // camera_lights by each camera.
    Frame frame{world, width, height, world.find_service<engine::Assets>(), {}, {}, {}, {}, {}};
    // Collected once for all cameras; layers and view volumes are tested later, per camera.
    for (const engine::SceneObject* root : world.roots()) {
        frame.inventory.walk(*root);
    }
    frame.lights = light_set(frame.inventory.lights);
    for (const engine::Light* light : frame.inventory.lights) {
        // Lights for which local_light gives no value are left out of the list the cameras choose
        // from.
        if (const std::optional<LocalLight> local = local_light(*light)) {
            frame.local_lights.push_back(*local);
        }
    }
    const auto* settings = world.find_service<engine::RenderSettings>();
    // Without a settings service the ambient light is the default of a freshly made
    // RenderSettings.
    frame.ambient =
        settings ? settings->ambient_sky_color : engine::RenderSettings{}.ambient_sky_color;
    // The cameras draw into their textures before the frame's blits, which copy over what they
    // drew (as the GUI pass comes after the cameras).
    draw_target_cameras(frame);
    if (auto* graphics = world.find_service<engine::Graphics>()) {
        run_blits(*graphics);
    }

    // Black over the whole framebuffer (the bars beside a letterboxed area), then every clear
    // and draw kept inside the area.
    m_area = area;
    // A clear obeys both the scissor box and the depth mask, so the box is switched off and depth
    // writes on before clearing the whole framebuffer.
    m_gl.Disable(GL_SCISSOR_TEST);
    m_gl.DepthMask(GL_TRUE);
    m_gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    m_gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_gl.Viewport(area.x, area.y, width, height);
    scissor_to_area();
    // Cameras draw in the order of this list, and a later one lies over the earlier ones as far as
    // its clear mode leaves their picture.
    for (const engine::Camera* camera : engine::Camera::all_cameras(world)) {
        if (!camera->target_texture) {
            draw_camera(*camera, frame);
        }
    }
    // From here on nothing is depth tested, so the order of the calls is the order of the layers,
    // with the advertisement on top. The canvas and the advertisement set no blend, depth or
    // culling state of their own and rely on what draw_ui has set.
    draw_damage_overlay(frame);
    draw_ui(frame);
    draw_canvas(frame);
    draw_ad_overlay(frame);
    m_gl.Disable(GL_SCISSOR_TEST);

    // The draws above use plain pointers and texture names out of these caches, so trimming waits
    // until the last batch has been flushed.
    m_text.end_frame();
    m_meshes.drop_unused();
    m_textures.drop_unused();
}

void Renderer::draw_target_cameras(Frame& frame) {
    // The caller may be drawing into a framebuffer other than 0, so the current binding is
    // remembered and put back after the target cameras.
    GLint screen = 0;
    m_gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
    bool drew = false;
    for (const engine::Camera* camera : engine::Camera::all_cameras(frame.world)) {
        const auto& target = camera->target_texture;
        // A target without a size cannot be given storage, so its camera is skipped.
        if (target && target->width > 0 && target->height > 0) {
            draw_into_texture(*camera, frame);
            drew = true;
        }
    }
    // Only the binding is restored here. The viewport was changed too, but draw sets it again
    // before the screen's cameras.
    if (drew) {
        m_gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
    }
}

// Draws the camera into a framebuffer made for this one call and copies the picture to the
// target's pixels in memory. The target must exist and have a positive size. The framebuffer is
// still bound when it is deleted, which resets the binding to 0, so the caller has to bind its own
// again.
void Renderer::draw_into_texture(const engine::Camera& camera, Frame& frame) {
    engine::RenderTexture& target = *camera.target_texture;
    GLuint framebuffer = 0;
    GLuint buffers[2] = {0, 0};
    m_gl.GenFramebuffers(1, &framebuffer);
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    m_gl.GenRenderbuffers(2, buffers);
    m_gl.BindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    m_gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, target.width, target.height);
    m_gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    m_gl.BindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    m_gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.width, target.height);
    m_gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    // If the framebuffer cannot be used, the target keeps its earlier pixels and the buffers are
    // still released below.
    if (m_gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        // A scissor box set for the screen would cut the clear and the draws in the target.
        m_gl.Disable(GL_SCISSOR_TEST);
        m_gl.Viewport(0, 0, target.width, target.height);
        draw_camera(camera, frame);
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(target.width) * target.height *
                                         4);
        // Rows are packed without padding, so the picture fills exactly width * height * 4 bytes,
        // the size of the vector.
        m_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        m_gl.ReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels.data());
        // A new buffer, so that the texture cache uploads the new picture.
        target.pixels = std::move(pixels);
    }
    m_gl.DeleteRenderbuffers(2, buffers);
    m_gl.DeleteFramebuffers(1, &framebuffer);
}

// Draws one camera's view in fixed steps: opaque meshes with depth writes, then decals,
// see-through meshes, trails and particles blended over them. The caller has already set the
// framebuffer, the viewport and the scissor box. Blending is left on, while the depth test and
// culling are left off.
void Renderer::draw_camera(const engine::Camera& camera, Frame& frame) {
    switch (camera.clear_mode) {
        case engine::ClearMode::color: {
            const engine::Color c = camera.clear_color;
            // Alpha is cleared to 1 whatever the camera's colour says, so the background is opaque
            // in the framebuffer.
            m_gl.ClearColor(c.r, c.g, c.b, 1.0f);
            m_gl.DepthMask(GL_TRUE);
            m_gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        // Keeps the colours of the cameras drawn before and drops their depths, so this camera's
        // objects cover the earlier picture wherever they are drawn.
        case engine::ClearMode::depth_only:
            m_gl.DepthMask(GL_TRUE);
            m_gl.Clear(GL_DEPTH_BUFFER_BIT);
            break;
        case engine::ClearMode::nothing:
            break;
    }
    m_gl.Enable(GL_DEPTH_TEST);
    // Equal depths pass, so of two surfaces at the same depth the one drawn later shows.
    m_gl.DepthFunc(GL_LEQUAL);
    // Primitive triangles wind clockwise seen from their front.
    m_gl.Enable(GL_CULL_FACE);
    m_gl.FrontFace(GL_CW);
    m_gl.CullFace(GL_BACK);
    m_gl.Disable(GL_BLEND);
    m_gl.DepthMask(GL_TRUE);
    const ViewVolume volume(camera.projection() * camera.view());
    // Chosen per camera from the frame's full list, by its position and view; this must happen
    // before the first draw_meshes call, which uploads the set.
    frame.camera_lights = local_light_set(
        select_local_lights(frame.local_lights, camera.transform().position(), volume));
    draw_meshes(camera, frame, false);

    m_gl.Enable(GL_BLEND);
    // Alpha has its own factors so that blending over an opaque pixel leaves it opaque: source
    // alpha 0.5 over 1 gives 0.5 + 1 * 0.5 = 1. With the colour factors it would be 0.25 + 0.5 =
    // 0.75, and a texture read back from here would get holes.
    m_gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    draw_decals(camera, frame);
    // See-through things are still hidden by solid ones in front of them, but write no depth, so
    // they do not cut out one another.
    m_gl.DepthMask(GL_FALSE);
    draw_meshes(camera, frame, true);
    // Ribbons and particle quads have no fixed winding towards the viewer, so both sides are
    // drawn.
    m_gl.Disable(GL_CULL_FACE);
    draw_trails(camera, frame);
    draw_particles(camera, frame);
    // Depth writes come back on because the next camera's clear would otherwise leave the depth
    // buffer untouched.
    m_gl.DepthMask(GL_TRUE);
    m_gl.Disable(GL_DEPTH_TEST);
}

// The meshes a camera draws in one pass: those whose bounding sphere reaches into its view,
// each in its coarse copy when it comes out only a few pixels across.
std::vector<Renderer::MeshDraw> Renderer::visible_meshes(const engine::Camera& camera,
                                                         const engine::Mat4& view_projection,
                                                         Frame& frame, bool transparent) {
    const ViewVolume volume(view_projection);
    const engine::Vec3 eye = camera.transform().position();
    // Pixels across per world unit at distance 1 (perspective) or anywhere (orthographic).
    const float height = static_cast<float>(frame.height);
    // With a height of 1000, an orthographic size of 5 gives 100 pixels per unit, and a 60 degree
    // field of view gives about 866 at distance 1. The lower bound on the size avoids a division
    // by zero.
    const float pixels_per_unit =
        camera.orthographic
            ? height / (2.0f * std::max(camera.orthographic_size, 1e-4f))
            : height / (2.0f * std::tan(camera.field_of_view * 0.5f * engine::math::deg2rad));
    std::vector<MeshDraw> draws;
    for (const MeshItem& item : frame.inventory.meshes) {
        if (item.transparent != transparent || !camera.draws_layer(item.layer)) {
            continue;
        }
        const MeshCache::GpuMesh* gpu = m_meshes.get(item.mesh);
        if (!gpu) {
            continue;
        }
        const engine::Transform& transform = item.renderer->transform();
        // MeshDraw keeps the address of this matrix, not a copy, so transforms must not change
        // until draw_meshes has copied the matrices into the instance buffer.
        const engine::Mat4& model = transform.local_to_world();
        const engine::Vec3 centre = model.multiply_point3x4(gpu->centre);
        // Scaling the radius by the largest axis keeps the whole mesh inside the sphere under
        // uneven scaling, so nothing visible is culled.
        const float radius = gpu->radius * largest_scale(model);
        if (!volume.may_see(centre, radius)) {
            continue;
        }
        const float distance = (centre - eye).magnitude();
        // A radius of 0.5 at distance 50 with 866 pixels per unit comes to about 17 pixels. With
        // the eye inside the sphere the division would mean nothing, so the mesh counts as filling
        // the height and stays in full detail.
        const float across =
            camera.orthographic || distance > radius
                ? 2.0f * radius * pixels_per_unit / (camera.orthographic ? 1.0f : distance)
                : height;
        // The limits fall from 40 to 5, so the number of limits above the size is the level: 17
        // pixels gives 1, 10 gives 2, and exactly 40 still gives 0, the full mesh.
        const int level = static_cast<int>(
            std::count_if(std::begin(coarse_below_pixels), std::end(coarse_below_pixels),
                          [&](float below) { return across < below; }));
        if (level > 0) {
            gpu = m_meshes.coarse(item.mesh, level);
        }
        const engine::MaterialPtr& material = item.renderer->shared_material();
        // An item without a material sorts as queue 2000. Two depths go along: the squared
        // distance from the eye to the object's origin, and the distance to the far side of its
        // sphere.
        draws.push_back({gpu, &model, material.get(), material ? material->render_queue() : 2000,
                         (transform.position() - eye).sqr_magnitude(), distance + radius});
    }
    if (transparent) {
        // By queue, then far to near.
        std::stable_sort(draws.begin(), draws.end(), [](const MeshDraw& a, const MeshDraw& b) {
            // Squared distances order just as plain ones do. Items that tie keep the order of the
            // walk, so they do not swap places from one frame to the next.
            return a.queue != b.queue ? a.queue < b.queue : a.distance > b.distance;
        });
    } else {
        order_front_to_back(draws);
    }
    return draws;
}

// Draws one pass for a camera: loads the camera's uniforms into the programs it may use, then goes
// through the sorted items, changing the material state only where the material changes.
void Renderer::draw_meshes(const engine::Camera& camera, Frame& frame, bool transparent) {
    const engine::Mat4 view_projection = camera.projection() * camera.view();
    const std::vector<MeshDraw> items = visible_meshes(camera, view_projection, frame, transparent);
    if (items.empty()) {
        return;
    }
    // Whether local lights apply is settled once per camera, so half of the variants cannot come
    // up in this pass and are skipped below.
    const int local = frame.camera_lights.count > 0 ? lit_local : 0;
    for (int variant = 0; variant < lit_variants; ++variant) {
        if ((variant & lit_local) != local) {
            continue;
        }
        const ShaderProgram* program = &m_lit[variant];
        // Uniform values belong to a program, so each variant the loop below may switch to needs
        // its own copy of the camera and light values.
        m_gl.UseProgram(program->id());
        m_gl.UniformMatrix4fv(program->uniform("u_view_projection"), 1, GL_FALSE,
                              view_projection.m);
        // Reads three floats from r onwards, which relies on Color holding r, g and b side by
        // side.
        m_gl.Uniform3fv(program->uniform("u_ambient"), 1, &frame.ambient.r);
        m_gl.Uniform1i(program->uniform("u_light_count"), frame.lights.count);
        m_gl.Uniform3fv(program->uniform("u_light_direction"), max_lights, frame.lights.direction);
        m_gl.Uniform3fv(program->uniform("u_light_color"), max_lights, frame.lights.color);
        const LocalLightSet& lights = frame.camera_lights;
        m_gl.Uniform1i(program->uniform("u_local_count"), lights.count);
        m_gl.Uniform4fv(program->uniform("u_local_position"), max_local_lights, lights.position);
        m_gl.Uniform4fv(program->uniform("u_local_axis"), max_local_lights, lights.axis);
        m_gl.Uniform4fv(program->uniform("u_local_color"), max_local_lights, lights.color);
        m_gl.Uniform1i(program->uniform("u_texture"), 0);
    }
    m_gl.ActiveTexture(GL_TEXTURE0);

    // Shared by all items without a material. It is static so that its address stays the same and
    // can be compared with bound.
    static const engine::Material default_material;
    const engine::Material* bound = nullptr;
    const ShaderProgram* used = nullptr;
    // Runs of items sharing a mesh and a material go out as one instanced draw.
    for (std::size_t first = 0; first < items.size();) {
        const MeshDraw& item = items[first];
        std::size_t end = first + 1;
        // Only neighbours are merged, so the sorted order is kept, which the blending of the
        // see-through pass depends on. Materials are compared by address: two equal but separate
        // ones make two draws.
        while (end < items.size() && items[end].gpu == item.gpu &&
               items[end].material == item.material) {
            ++end;
        }
        const MeshCache::GpuMesh* gpu = item.gpu;
        const engine::Material& material = item.material ? *item.material : default_material;
        // A new mesh with the same material skips this block, as the program, texture and uniforms
        // still hold.
        if (&material != bound) {
            bound = &material;
            const GLuint texture = m_textures.get(material.main_texture(), frame.assets);
            const float bright = material.get_float("_bright");
            const float grey = std::clamp(material.get_float("_bw"), 0.0f, 1.0f);
            const bool tinted = bright != 0.0f || grey != 0.0f;
            // The bits add up to an index into lit_defines: a textured, tinted material without
            // local lights gets entry 5, the one with TINTED and TEXTURED.
            const ShaderProgram& program =
                m_lit[local | (texture ? lit_textured : 0) | (tinted ? lit_tinted : 0)];
            // The material's uniforms are set below even if the program stays, while the camera's
            // values are already in every program that can be chosen here.
            if (&program != used) {
                used = &program;
                m_gl.UseProgram(program.id());
            }
            engine::Color c = material.color();
            // The second tint multiplies the material's colour rather than replacing it.
            if (material.has_color("_TintColor")) {
                c = c * material.get_color("_TintColor");
            }
            m_gl.Uniform4f(program.uniform("u_color"), c.r, c.g, c.b, c.a);
            if (tinted) {
                m_gl.Uniform1f(program.uniform("u_bright"), bright);
                m_gl.Uniform1f(program.uniform("u_grey"), grey);
            }
            m_gl.Uniform1i(program.uniform("u_lit"), unlit_shader(material.shader()) ? 0 : 1);
            m_gl.BindTexture(GL_TEXTURE_2D, texture);
            const engine::Vec2 o = material.main_texture_offset();
            const engine::Vec2 s = material.main_texture_scale();
            // Offset in the first two components, scale in the last two.
            m_gl.Uniform4f(program.uniform("u_uv_transform"), o.x, o.y, s.x, s.y);
        }
        m_instances.clear();
        for (std::size_t i = first; i < end; ++i) {
            const engine::Mat4& model = *items[i].model;
            // Sixteen floats per instance, in the order of the run, read by the mesh's vertex
            // array from its instance buffer.
            m_instances.insert(m_instances.end(), std::begin(model.m), std::end(model.m));
        }
        m_gl.BindBuffer(GL_ARRAY_BUFFER, gpu->instance_buffer);
        // A mesh used with two materials fills this same buffer twice in a pass, so each run
        // specifies the storage anew instead of overwriting it in place.
        m_gl.BufferData(GL_ARRAY_BUFFER,
                        static_cast<GLsizeiptr>(m_instances.size() * sizeof(float)),
                        m_instances.data(), GL_STREAM_DRAW);
        m_gl.BindVertexArray(gpu->vao);
        m_gl.DrawElementsInstanced(GL_TRIANGLES, gpu->index_count, GL_UNSIGNED_INT, nullptr,
                                   static_cast<GLsizei>(end - first));
        first = end;
    }
    m_gl.BindVertexArray(0);
}

// Each particle becomes a square spanned by the camera's own right and up axes, so it faces the
// viewer from any side.
void Renderer::draw_particles(const engine::Camera& camera, Frame& frame) {
    const engine::Mat4 view_projection = camera.projection() * camera.view();
    const engine::Vec3 right = camera.transform().right();
    const engine::Vec3 up = camera.transform().up();
    for (const engine::ParticleSystem* system : frame.inventory.particles) {
        if (!camera.draws_layer(system->object().layer())) {
            continue;
        }
        const engine::Mat4& space = system->transform().local_to_world();
        const bool local = system->simulation_space == engine::SimulationSpace::local;
        for (const engine::Particle& p : system->particles()) {
            // Particles simulated in local space follow their object; the others are already in
            // world coordinates. Only the position is transformed, so the object's scale does not
            // change a particle's size.
            const engine::Vec3 at = local ? space.multiply_point3x4(p.position) : p.position;
            const float h = p.size * 0.5f;
            const float turn = p.rotation * 3.14159265f / 180.0f;
            // The two half axes are turned together in the plane of the view: at 90 degrees r
            // points along up and u along minus right, a quarter turn counterclockwise.
            const engine::Vec3 r = (right * std::cos(turn) + up * std::sin(turn)) * h;
            const engine::Vec3 u = (up * std::cos(turn) - right * std::sin(turn)) * h;
            const engine::Color c = vertex_color(p.color);
            Quad quad = {
                flat_vertex(at - r - u, 0.0f, 0.0f, c), flat_vertex(at - r + u, 0.0f, 1.0f, c),
                flat_vertex(at + r + u, 1.0f, 1.0f, c), flat_vertex(at + r - u, 1.0f, 0.0f, c)};
            // No texture and mask 1 select the DOT_MASK program. The state is the same for each
            // particle, so all systems of the camera share one batch.
            queue_flat(view_projection, {0, 1, 0.0f, 0.0f}, quad);
        }
    }
    flush_flat();
}

// Draws each trail as a ribbon of quads, one between each pair of neighbouring points, turned
// towards the eye.
void Renderer::draw_trails(const engine::Camera& camera, Frame& frame) {
    const engine::Mat4 view_projection = camera.projection() * camera.view();
    const engine::Vec3 eye = camera.transform().position();
    for (const engine::TrailRenderer* trail : frame.inventory.trails) {
        const auto& points = trail->points();
        // One point alone makes no segment, and edge needs a second point for its direction.
        if (points.size() < 2 || !camera.draws_layer(trail->object().layer())) {
            continue;
        }
        const engine::Color tint =
            trail->material ? trail->material->color() : engine::Color::white();
        // Gives the ribbon's two borders and colour at point i. The first point takes the
        // direction of the segment after it, the others that of the segment before. As the result
        // depends on i alone, neighbouring quads meet in the same border and leave no gap.
        auto edge = [&](std::size_t i, engine::Vec3& left, engine::Vec3& right,
                        engine::Color& color) {
            const engine::Vec3 a = points[i == 0 ? 0 : i - 1].position;
            const engine::Vec3 b = points[i == 0 ? 1 : i].position;
            const float age = trail->age_fraction(points[i]);
            // Runs in a straight line from the start to the end width: from 1 to 0 at age 0.25
            // gives 0.75.
            const float width = trail->start_width + (trail->end_width - trail->start_width) * age;
            // At right angles to both the segment and the line to the eye, so the ribbon turns its
            // broad side to the camera.
            const engine::Vec3 side =
                engine::Vec3::cross(b - a, eye - points[i].position).normalized() * (width * 0.5f);
            left = points[i].position - side;
            right = points[i].position + side;
            color = vertex_color(trail->color.evaluate(age) * tint);
        };
        for (std::size_t i = 1; i < points.size(); ++i) {
            engine::Vec3 l0, r0, l1, r1;
            engine::Color c0, c1;
            edge(i - 1, l0, r0, c0);
            edge(i, l1, r1, c1);
            Quad quad = {flat_vertex(l0, 0.0f, 0.0f, c0), flat_vertex(l1, 1.0f, 0.0f, c1),
                         flat_vertex(r1, 1.0f, 1.0f, c1), flat_vertex(r0, 0.0f, 1.0f, c0)};
            queue_flat(view_projection, {}, quad);
        }
    }
    // Sent now, while the camera's blending and depth state still holds.
    flush_flat();
}

void Renderer::draw_decals(const engine::Camera& camera, Frame& frame) {
    const auto* painter = frame.world.find_service<engine::DecalPainter>();
    if (!painter) {
        return;
    }
    const engine::Mat4 view_projection = camera.projection() * camera.view();
    // Decals without an image of their own are blood: dark red.
    const engine::Color blood{0.45f, 0.02f, 0.02f, 1.0f};
    // Decals write depth where they show (the shader drops clear pixels), so that what lies
    // flat just under them, as the trodden lane over the ground, does not cover them, while
    // see-through meshes in front of them still draw over them.
    m_gl.Disable(GL_CULL_FACE);
    for (const engine::Decal& decal : painter->decals()) {
        // A decal shows only while the object it lies on exists, is active and is on a layer this
        // camera draws.
        const engine::SceneObject* target = decal.target.get();
        if (!target || !target->active_in_hierarchy() || !camera.draws_layer(target->layer())) {
            continue;
        }
        const GLuint texture = m_textures.get(decal.texture, frame.assets);
        engine::Color c = texture ? engine::Color::white() : blood;
        c.a = std::clamp(decal.alpha, 0.0f, 1.0f);
        const engine::DecalPlacement place = painter->placement(decal);
        // Half the decal's width and height along its own axes; the corners below are the centre
        // plus or minus these.
        const engine::Vec3 r = place.rotation * engine::Vec3::right() * (place.size * 0.5f);
        const engine::Vec3 u = place.rotation * engine::Vec3::up() * (place.size * 0.5f);
        // Lifted off the surface so that it wins the depth test against it and against what
        // lies flat just over it (the trodden lane on the ground).
        const engine::Vec3 at = place.centre + place.normal * kDecalLift;
        Quad quad = {flat_vertex(at - r - u, 0.0f, 0.0f, c), flat_vertex(at - r + u, 0.0f, 1.0f, c),
                     flat_vertex(at + r + u, 1.0f, 1.0f, c),
                     flat_vertex(at + r - u, 1.0f, 0.0f, c)};
        // With a texture the mask plays no part; without one, mask 1 turns the square into a dot.
        queue_flat(view_projection, {texture, texture ? 0 : 1, 0.0f, 0.0f}, quad);
    }
    // The queue must go out before culling comes back on and before draw_camera stops depth writes
    // for the passes that follow.
    flush_flat();
    m_gl.Enable(GL_CULL_FACE);
}

// Adds a quad to the pending batch, first sending the batch if it needs another texture, program
// or matrix. Radius and grey travel in the vertices, so quads with different radii can share a
// draw; grey breaks a batch only when it changes between zero and not zero.
void Renderer::queue_flat(const engine::Mat4& view_projection, const FlatState& state, Quad& quad) {
    if (!m_flat_vertices.empty() &&
        (state.texture != m_flat_texture || flat_variant(state) != m_flat_variant ||
         !std::equal(std::begin(view_projection.m), std::end(view_projection.m),
                     std::begin(m_flat_view_projection.m)))) {
        flush_flat();
    }
    // Set only after the flush above, which still reads the old values of these members.
    m_flat_view_projection = view_projection;
    m_flat_texture = state.texture;
    m_flat_variant = flat_variant(state);
    for (FlatVertex& v : quad) {
        v.radius = state.radius;
        v.grey = state.grey;
    }
    // Two triangles, 0 1 2 and 0 2 3, so the four corners must be given in order around the quad.
    m_flat_vertices.insert(m_flat_vertices.end(),
                           {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]});
}

// Index into flat_defines. A texture takes entry 3 and overrides the mask, which must be 0, 1 or
// 2; grey adds 4. Mask 2 with grey 0.5 gives 6, GREYED with ROUNDED_MASK.
int Renderer::flat_variant(const FlatState& state) {
    return (state.texture ? 3 : state.mask) + (state.grey != 0.0f ? 4 : 0);
}

// Sends the pending quads in one draw and empties the queue; with nothing queued it does nothing.
// Blending, depth and scissor are taken as they stand at this call, not as they were when the
// quads were queued.
void Renderer::flush_flat() {
    if (m_flat_vertices.empty()) {
        return;
    }
    const ShaderProgram& program = m_flat[m_flat_variant];
    m_gl.UseProgram(program.id());
    m_gl.UniformMatrix4fv(program.uniform("u_view_projection"), 1, GL_FALSE,
                          m_flat_view_projection.m);
    m_gl.ActiveTexture(GL_TEXTURE0);
    m_gl.BindTexture(GL_TEXTURE_2D, m_flat_texture);
    m_gl.BindVertexArray(m_flat_vao);
    m_gl.BindBuffer(GL_ARRAY_BUFFER, m_flat_buffer);
    // New storage for each batch: refilling storage a queued draw still reads would make the
    // driver wait for it.
    m_gl.BufferData(GL_ARRAY_BUFFER,
                    static_cast<GLsizeiptr>(m_flat_vertices.size() * sizeof(FlatVertex)),
                    m_flat_vertices.data(), GL_STREAM_DRAW);
    m_gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_flat_vertices.size()));
    m_gl.BindVertexArray(0);
    // Clearing keeps the vector's memory, so later batches seldom have to allocate.
    m_flat_vertices.clear();
}

// Queues a rectangle given in pixels of the screen area. The corners are converted to clip space
// here, so the matrix is the identity and interface quads can share batches. Nothing shows until
// the queue is flushed.
void Renderer::screen_quad(const PixelRect& rect, engine::Color color, const FlatState& state,
                           Frame& frame, const PixelRect& uv) {
    const ClipRect c = to_clip(rect, frame.width, frame.height);
    const engine::Color k = vertex_color(color);
    const float hw = rect.width() * 0.5f;
    const float hh = rect.height() * 0.5f;
    auto v = [&](float x, float y, float u, float t, float sx, float sy) {
        // The values sx and sy run from minus to plus half the size in pixels, so between the
        // corners they give each pixel's offset from the centre, in the same unit as the corner
        // radius.
        return FlatVertex{x, y, 0.0f, u, t, k.r, k.g, k.b, k.a, sx, sy, hw, hh, 0.0f, 0.0f};
    };
    Quad quad = {v(c.x0, c.y0, uv.x0, uv.y0, -hw, -hh), v(c.x0, c.y1, uv.x0, uv.y1, -hw, hh),
                 v(c.x1, c.y1, uv.x1, uv.y1, hw, hh), v(c.x1, c.y0, uv.x1, uv.y0, hw, -hh)};
    queue_flat(engine::Mat4::identity(), state, quad);
}

void Renderer::draw_ui(Frame& frame) {
    m_gl.Disable(GL_DEPTH_TEST);
    m_gl.Disable(GL_CULL_FACE);
    m_gl.Enable(GL_BLEND);
    m_gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Items under the same clipping share draws; a change of clipping sends what is queued.
    std::optional<PixelRect> clip;
    // The clip starts out empty, which matches the scissor box that draw has already set to the
    // whole area.
    for (const engine::UiRoot* root : ui_roots(frame.world)) {
        for (const UiDrawItem& item : ui_draw_list(*root)) {
            if (item.clip != clip) {
                // Items queued so far belong to the old clip, so they must be drawn before the
                // scissor box moves.
                flush_flat();
                clip = item.clip;
                if (clip) {
                    const ScissorBox box = scissor_box(*clip, frame.width, frame.height);
                    // The box is relative to the area while GL counts from the framebuffer's
                    // corner: in an area that starts at x = 100, a box at 20 goes to 120.
                    m_gl.Scissor(m_area.x + box.x, m_area.y + box.y, box.width, box.height);
                } else {
                    scissor_to_area();
                }
            }
            draw_ui_item(item, frame);
        }
    }
    flush_flat();
    // The last item may have left its own clip in force, which would cut the canvas and the
    // advertisement.
    scissor_to_area();
}

void Renderer::scissor_to_area() {
    m_gl.Enable(GL_SCISSOR_TEST);
    m_gl.Scissor(m_area.x, m_area.y, m_area.width, m_area.height);
}

// The casts below are unchecked: the item's kind must agree with the real type of its widget.
void Renderer::draw_ui_item(const UiDrawItem& item, Frame& frame) {
    switch (item.kind) {
        case UiItemKind::sprite: {
            const auto& sprite = static_cast<const engine::UiSprite&>(*item.widget);
            // Named art carries its own colours; the sprite's colour keeps only its alpha.
            if (const GLuint art = m_textures.sprite(sprite.sprite_name(), frame.assets)) {
                const engine::Color tint{1.0f, 1.0f, 1.0f, item.color.a};
                screen_quad(item.rect, tint, {art, 0, 0.0f, item.grey}, frame);
                break;
            }
            // Six units in pixels, but at most a quarter of the shorter side: at 2 pixels per unit
            // a side of 20 gets min(12, 5) = 5. The absolute values allow for a rectangle whose
            // corners are swapped.
            const float radius = std::min(
                6.0f * item.pixels_per_unit,
                0.25f * std::min(std::abs(item.rect.width()), std::abs(item.rect.height())));
            screen_quad(item.rect, item.color, {0, 2, radius, item.grey}, frame);
            break;
        }
        case UiItemKind::texture: {
            const auto& widget = static_cast<const engine::UiTexture&>(*item.widget);
            // Without a file the texture is 0, and with mask 0 the widget becomes a plain
            // rectangle in its own colour.
            const GLuint texture = widget.file() ? m_textures.file(*widget.file()) : 0;
            screen_quad(item.rect, item.color, {texture, 0, 0.0f, item.grey}, frame);
            break;
        }
        case UiItemKind::label: {
            const auto& label = static_cast<const engine::UiLabel&>(*item.widget);
            std::string block;
            for (const std::string& line : label.lines()) {
                block += line + '\n';
            }
            // The font size follows the interface's scale: 20 at 1.5 pixels per unit is rendered
            // at 30 rather than stretched.
            const int size = static_cast<int>(
                std::lround(static_cast<float>(label.font_size()) * item.pixels_per_unit));
            draw_label(block, size, item.rect, item.color, frame);
            break;
        }
    }
}

// Lines are centred on the rectangle, each on its own and the block as a whole.
void Renderer::draw_label(const std::string& text_block, int font_size, const PixelRect& rect,
                          engine::Color color, Frame& frame) {
    std::vector<std::string> lines;
    std::istringstream in(text_block);
    // A line break at the end of the block adds no empty line, so the break that draw_ui_item puts
    // after each line does not push the text off centre.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    const float skip = static_cast<float>(m_text.line_skip(font_size));
    const float cx = (rect.x0 + rect.x1) * 0.5f;
    // Here y grows upwards, so the first line starts half the block above the middle: three lines
    // of 20 around y = 100 start at 130, 110 and 90.
    float top = (rect.y0 + rect.y1) * 0.5f + skip * static_cast<float>(lines.size()) * 0.5f;
    for (const std::string& text : lines) {
        // A line for which the cache has no picture is not drawn but still takes up its height.
        if (const TextCache::Line* line = m_text.line(text, font_size)) {
            const float w = static_cast<float>(line->width);
            const float h = static_cast<float>(line->height);
            // Whole pixels keep the rendered letters on the pixel grid, so that they are not
            // blurred.
            const float x = std::round(cx - w * 0.5f);
            const float y = std::round(top - h);
            screen_quad({x, y, x + w, y + h}, color, {line->texture, 0, 0.0f, 0.0f}, frame);
        }
        top -= skip;
    }
}

// Draws the canvas over the interface, within the area's scissor box. Quads appear in the order
// they are queued, so a button's panel comes before its text, and a slider's fill and knob come
// after its track.
void Renderer::draw_canvas(Frame& frame) {
    const engine::Color panel{0.1f, 0.1f, 0.12f, 0.75f};
    const engine::Color accent{0.95f, 0.7f, 0.2f, 1.0f};
    const engine::Color knob{0.96f, 0.96f, 0.92f, 1.0f};
    const int size = 18;
    for (const CanvasDrawItem& item : canvas_draw_list(frame.world, frame.width, frame.height)) {
        switch (item.kind) {
            case CanvasItemKind::text:
                draw_label(item.text, size, item.rect, engine::Color::white(), frame);
                break;
            case CanvasItemKind::button:
                screen_quad(item.rect, panel, {0, 2, 6.0f, 0.0f}, frame);
                draw_label(item.text, size, item.rect, engine::Color::white(), frame);
                break;
            case CanvasItemKind::slider: {
                screen_quad(item.rect, panel, {0, 2, 4.0f, 0.0f}, frame);
                // The filled part has the track's state apart from colour, so both fit in one
                // batch and the fill covers the track's left side.
                screen_quad(fill_from_left(item.rect, item.value), accent, {0, 2, 4.0f, 0.0f},
                            frame);
                if (item.knob) {
                    screen_quad(slider_knob(item.rect, item.value), knob, {0, 2, 6.0f, 0.0f},
                                frame);
                }
                break;
            }
        }
    }
    flush_flat();
}

// The character's hit: a red veil over the battlefield, under the screens.
void Renderer::draw_damage_overlay(Frame& frame) {
    const auto* overlay = frame.world.find_service<engine::ScreenDamageOverlay>();
    // Without the service the strength is zero and the pass ends before it touches any GL state.
    const float strength =
        overlay ? overlay->strength(frame.world.clock().real_time_precise()) : 0.0f;
    if (strength <= 0.0f) {
        return;
    }
    m_gl.Disable(GL_DEPTH_TEST);
    m_gl.Enable(GL_BLEND);
    m_gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const float w = static_cast<float>(frame.width);
    const float h = static_cast<float>(frame.height);
    // The strength scales only the veil's alpha: full strength gives 0.35, half gives 0.175, so
    // the battlefield stays visible.
    screen_quad({0.0f, 0.0f, w, h}, {0.7f, 0.0f, 0.0f, 0.35f * strength}, {}, frame);
    flush_flat();
}

// Covers the whole area with a nearly opaque panel and the remaining time, as the last layer of
// the frame.
void Renderer::draw_ad_overlay(Frame& frame) {
    const auto* ads = frame.world.find_service<engine::AdService>();
    if (!ads || !ads->showing()) {
        return;
    }
    const float w = static_cast<float>(frame.width);
    const float h = static_cast<float>(frame.height);
    screen_quad({0.0f, 0.0f, w, h}, {0.02f, 0.02f, 0.05f, 0.92f}, {}, frame);
    // Rounded up, so 4.2 seconds show as 5 and 0 appears only when no time is left; a negative
    // rest counts as zero.
    const int seconds = static_cast<int>(std::ceil(std::max(ads->remaining_seconds(), 0.0f)));
    const std::string text = "Advertisement\n" + std::to_string(seconds) + " s";
    // The text grows with the area, 90 pixels at a height of 1080, and does not fall below 12 in a
    // small one.
    draw_label(text, std::max(frame.height / 12, 12), {0.0f, 0.0f, w, h}, engine::Color::white(),
               frame);
    flush_flat();
}

}  // namespace bulwark::view
