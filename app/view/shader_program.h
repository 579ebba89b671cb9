#pragma once

#include <string>

#include "app/view/gl.h"

namespace bulwark::view {

// A linked vertex and fragment shader pair. The sources are written once in the subset that
// GLSL 3.30 core and GLSL ES 3.00 share; the version line (and the ES default precision) is
// put in front when compiling, then the defines that pick a variant (such as
// "#define TEXTURED\n").
class ShaderProgram {
public:
    ShaderProgram(const Gl& gl, bool es, const char* vertex_body, const char* fragment_body,
                  const char* defines = "");
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    bool ok() const { return m_program != 0; }
    GLuint id() const { return m_program; }
    GLint uniform(const char* name) const;

    // The version header for the context: "#version 330 core" or "#version 300 es" with a
    // default float precision.
    static std::string header(bool es);

private:
    GLuint compile(GLenum kind, const char* body);

    const Gl& m_gl;
    bool m_es;
    std::string m_defines;
    GLuint m_program = 0;
};

// The shaders of the player.
namespace shaders {
// Meshes: the material's colour, texture and tint factors, per-vertex colour, directional,
// point and spot lights plus ambient. Both come in variants, with TEXTURED defined or not: a
// software rasteriser samples a texture under a branch whether the branch is taken or not;
// the vertex shader also with LOCAL_LIGHTS defined or not (point and spot lights), the
// fragment shader with TINTED defined or not (a material's brightening and greying, which
// worked out as nothing, were a tenth of the battle's rasterising).
extern const char* const lit_vertex;
extern const char* const lit_fragment;
// Everything built on the processor each frame (particles, trails, decals, the UI and canvas):
// vertex colour times an optional texture, with optional round and rounded-rectangle masks
// (DOT_MASK, ROUNDED_MASK defined; an untextured quad's only) and greying (GREYED).
extern const char* const flat_vertex;
extern const char* const flat_fragment;
}  // namespace shaders

}  // namespace bulwark::view
