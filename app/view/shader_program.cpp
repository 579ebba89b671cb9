#include "app/view/shader_program.h"

#include <vector>

#include "engine/base/log.h"

namespace bulwark::view {

namespace shaders {

// Lighting is worked out per vertex: the primitives are coarse enough that it looks the same,
// and a software rasteriser then spends almost nothing per pixel. The normal goes through the
// model matrix's cofactor matrix (its inverse transpose times its determinant): three cross
// products instead of an inverse per vertex, the determinant's sign keeping mirrored objects'
// normals outward.
// Point and spot lights (app/view/local_lights.h has the same falloffs in C++): position.w is
// one over the range squared, so that the range falloff needs no square root; axis.w is the
// cosine at the cone's edge and color.a one over the width of its fading band. A point light
// has a zero axis, edge -2 and width 1, which lets every direction through at full strength.
// They come in only with LOCAL_LIGHTS defined: under a software rasteriser the loop alone,
// run no times, costs about a millisecond a frame on a level's worth of vertices.
const char* const lit_vertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in mat4 a_model;
uniform mat4 u_view_projection;
uniform vec4 u_uv_transform;
uniform vec4 u_color;
uniform int u_lit;
uniform vec3 u_ambient;
uniform int u_light_count;
uniform vec3 u_light_direction[4];
uniform vec3 u_light_color[4];
#ifdef LOCAL_LIGHTS
uniform int u_local_count;
uniform vec4 u_local_position[4];
uniform vec4 u_local_axis[4];
uniform vec4 u_local_color[4];
#endif
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec4 c = u_color * a_color;
    vec4 world = a_model * vec4(a_position, 1.0);
    if (u_lit == 1) {
        vec3 x = a_model[0].xyz;
        vec3 y = a_model[1].xyz;
        vec3 z = a_model[2].xyz;
        mat3 cofactor = mat3(cross(y, z), cross(z, x), cross(x, y));
        float side = dot(x, cross(y, z)) < 0.0 ? -1.0 : 1.0;
        vec3 n = cofactor * a_normal * side;
        float length_squared = dot(n, n);
        n = length_squared > 0.0 ? n * inversesqrt(length_squared) : n;
        vec3 light = u_ambient;
        for (int i = 0; i < u_light_count; ++i) {
            light += u_light_color[i] * max(dot(n, -u_light_direction[i]), 0.0);
        }
#ifdef LOCAL_LIGHTS
        for (int i = 0; i < u_local_count; ++i) {
            vec3 to_light = u_local_position[i].xyz - world.xyz;
            float distance_squared = dot(to_light, to_light);
            float range_left = clamp(1.0 - distance_squared * u_local_position[i].w, 0.0, 1.0);
            vec3 l = to_light * inversesqrt(max(distance_squared, 1e-8));
            float cone = clamp((dot(-l, u_local_axis[i].xyz) - u_local_axis[i].w) *
                               u_local_color[i].a, 0.0, 1.0);
            float share = range_left * range_left * cone * cone * (3.0 - 2.0 * cone);
            light += u_local_color[i].rgb * (share * max(dot(n, l), 0.0));
        }
#endif
        c.rgb *= light;
    }
    v_uv = a_uv * u_uv_transform.zw + u_uv_transform.xy;
    v_color = c;
    gl_Position = u_view_projection * world;
}
)";

const char* const lit_fragment = R"(
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
#ifdef TINTED
uniform float u_bright;
uniform float u_grey;
#endif
uniform sampler2D u_texture;
void main() {
    vec4 c = v_color;
#ifdef TEXTURED
    c *= texture(u_texture, v_uv);
#endif
#ifdef TINTED
    c.rgb += vec3(u_bright);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    c.rgb = mix(c.rgb, vec3(grey), u_grey);
#endif
    o_color = c;
}
)";

const char* const flat_vertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_shape;
layout(location = 4) in vec2 a_style;
uniform mat4 u_view_projection;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shape;
out vec2 v_style;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_shape = a_shape;
    v_style = a_style;
    gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

// v_style: the rounded rectangle's radius and the greying. The mask comes with the program,
// as a software rasteriser works out every branch of a shader for every pixel: DOT_MASK a soft
// round dot over the texture coordinates, ROUNDED_MASK a rounded rectangle (v_shape: the point
// relative to the rectangle's centre and the half size, in pixels), neither none; the greying
// only with GREYED.
const char* const flat_fragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shape;
in vec2 v_style;
out vec4 o_color;
uniform sampler2D u_texture;
void main() {
    vec4 c = v_color;
#ifdef TEXTURED
    c *= texture(u_texture, v_uv);
#endif
#ifdef ROUNDED_MASK
    float radius = v_style.x;
    vec2 q = abs(v_shape.xy) - (v_shape.zw - vec2(radius));
    float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - radius;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
#endif
#ifdef DOT_MASK
    float r = length(v_uv * 2.0 - vec2(1.0));
    c.a *= clamp((1.0 - r) * 3.0, 0.0, 1.0);
#endif
#ifdef GREYED
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    c.rgb = mix(c.rgb, vec3(grey), v_style.y);
#endif
    if (c.a <= 0.002) {
        discard;
    }
    o_color = c;
}
)";

}  // namespace shaders

std::string ShaderProgram::header(bool es) {
    return es ? "#version 300 es\nprecision mediump float;\n" : "#version 330 core\n";
}

ShaderProgram::ShaderProgram(const Gl& gl, bool es, const char* vertex_body,
                             const char* fragment_body, const char* defines)
    : m_gl(gl), m_es(es), m_defines(defines) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex_body);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_body);
    if (vs == 0 || fs == 0) {
        m_gl.DeleteShader(vs);
        m_gl.DeleteShader(fs);
        return;
    }
    m_program = m_gl.CreateProgram();
    m_gl.AttachShader(m_program, vs);
    m_gl.AttachShader(m_program, fs);
    m_gl.LinkProgram(m_program);
    m_gl.DeleteShader(vs);
    m_gl.DeleteShader(fs);
    GLint linked = 0;
    m_gl.GetProgramiv(m_program, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::vector<char> log(4096);
        m_gl.GetProgramInfoLog(m_program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        engine::DebugLog::write(std::string("view: shader link failed: ") + log.data());
        m_gl.DeleteProgram(m_program);
        m_program = 0;
    }
}

ShaderProgram::~ShaderProgram() {
    if (m_program) {
        m_gl.DeleteProgram(m_program);
    }
}

GLint ShaderProgram::uniform(const char* name) const {
    return m_gl.GetUniformLocation(m_program, name);
}

GLuint ShaderProgram::compile(GLenum kind, const char* body) {
    const std::string source = header(m_es) + m_defines + body;
    const char* text = source.c_str();
    const GLuint shader = m_gl.CreateShader(kind);
    m_gl.ShaderSource(shader, 1, &text, nullptr);
    m_gl.CompileShader(shader);
    GLint compiled = 0;
    m_gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        std::vector<char> log(4096);
        m_gl.GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        engine::DebugLog::write(std::string("view: shader compile failed: ") + log.data());
        m_gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace bulwark::view
