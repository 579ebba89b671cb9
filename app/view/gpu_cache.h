#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "app/view/gl.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

struct SDL_Surface;

namespace engine {
class Assets;
}

namespace bulwark::view {

// Meshes on the graphics card, uploaded on first use and again when their vertex lists were
// replaced (the lists' storage changes then), dropped once the mesh itself is gone. Each may
// have coarse copies (see coarse_mesh) for drawing it small.
class MeshCache {
public:
    struct GpuMesh {
        GLuint vao = 0;
        GLuint vertex_buffer = 0;
        GLuint index_buffer = 0;
        // One model matrix per instance (attributes 4 to 7, a column each).
        GLuint instance_buffer = 0;
        GLsizei index_count = 0;
        // The mesh's bounding sphere in its own space.
        engine::Vec3 centre;
        float radius = 0.0f;
    };

    explicit MeshCache(const Gl& gl) : m_gl(gl) {}
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // Null for a mesh without triangles.
    const GpuMesh* get(const engine::MeshPtr& mesh);
    // Coarse copies: levels 1, 2 and 3 merge the vertices over 8, 4 and 2 cells along the
    // mesh's longest side.
    static constexpr int coarsest_level = 3;
    // The copy of a mesh get() returned at a level (1 to 3), made on first use; the next finer
    // copy there is (at last the mesh itself) when that level has none.
    const GpuMesh* coarse(const engine::MeshPtr& mesh, int level);
    void drop_unused();

private:
    struct Signature {
        const void* lists[5] = {};
        std::size_t sizes[5] = {};
        bool operator==(const Signature&) const = default;
    };
    struct Entry {
        std::weak_ptr<engine::Mesh> mesh;
        Signature signature;
        GpuMesh gpu;
        bool coarse_made[coarsest_level] = {};
        bool has_coarse[coarsest_level] = {};
        GpuMesh coarse[coarsest_level];
    };

    static Signature signature_of(const engine::Mesh& mesh);
    void upload(const engine::Mesh& mesh, GpuMesh& gpu);
    void release(GpuMesh& gpu);
    void release(Entry& entry);

    const Gl& m_gl;
    std::unordered_map<const engine::Mesh*, Entry> m_entries;
};

// Textures on the graphics card: the engine's textures (their pixels, else the PNG their name
// leads to under the assets root) and image files. Rows are stored bottom first, so texture
// coordinate v = 0 is the bottom of the image everywhere.
class TextureCache {
public:
    explicit TextureCache(const Gl& gl) : m_gl(gl) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // 0 when the texture has neither pixels nor a file.
    GLuint get(const engine::TexturePtr& texture, const engine::Assets* assets);
    // 0 when the file cannot be read (logged once).
    GLuint file(const std::filesystem::path& path);
    // The art of a named sprite: the PNG "icon/<name>" under the assets root, 0 when the name
    // is empty or has no picture (the sprite then draws as a plain rounded quad).
    GLuint sprite(const std::string& name, const engine::Assets* assets);
    // An RGBA surface turned into a texture (the caller keeps the surface).
    GLuint from_surface(SDL_Surface& surface);
    void destroy(GLuint texture) { m_gl.DeleteTextures(1, &texture); }
    void drop_unused();

private:
    struct Entry {
        std::weak_ptr<engine::Texture> texture;
        const void* pixels = nullptr;
        std::size_t size = 0;
        GLuint id = 0;
    };

    GLuint upload_rgba(const unsigned char* bottom_row_first, int width, int height);

    const Gl& m_gl;
    std::unordered_map<const engine::Texture*, Entry> m_textures;
    std::map<std::filesystem::path, GLuint> m_files;
    std::unordered_map<std::string, GLuint> m_sprites;
    // Textures without pixels by name: the file each leads to, looked up once.
    std::unordered_map<std::string, GLuint> m_named;
};

}  // namespace bulwark::view
