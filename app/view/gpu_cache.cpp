/*
 * Copies engine meshes and images into OpenGL objects and hands out the cached copies until their
 * source changes or goes. MeshCache::get() uploads a mesh when its entry is new or its signature
 * differs, and coarse() builds on the entry get() left behind. TextureCache sends pixel textures
 * straight to upload_rgba() and images through file(), whose ids the sprite and name maps share.
 * Entries for engine objects are keyed by raw address beside a weak pointer, so they keep nothing
 * alive, and drop_unused() frees the expired ones. Uploads and deletions, those in the destructors
 * included, need the context current.
 */
#include "app/view/gpu_cache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <vector>

#include "app/view/mesh_lod.h"
#include "engine/base/log.h"
#include "engine/res/assets.h"

namespace bulwark::view {
namespace {

constexpr int floats_per_vertex = 12;  // position 3, normal 3, uv 2, colour 4
// Cells along a mesh's longest side in its coarse copies, level 1 first.
constexpr int coarse_cells[MeshCache::coarsest_level] = {8, 4, 2};

// Smooth normals from the triangles, for meshes made without normals.
std::vector<engine::Vec3> normals_from_triangles(const engine::Mesh& mesh) {
    std::vector<engine::Vec3> normals(mesh.vertices().size(), engine::Vec3(0.0f, 0.0f, 0.0f));
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    // Written as i + 2 < size so that one or two leftover indices are ignored and an empty list
    // cannot underflow the unsigned size.
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const engine::Vec3 a = v[t[i]];
        const engine::Vec3 b = v[t[i + 1]];
        const engine::Vec3 c = v[t[i + 2]];
        // Clockwise seen from the front in left-handed coordinates.
        const engine::Vec3 n = engine::Vec3::cross(b - a, c - a);
        // The cross product is left at full length, twice the triangle's area, so larger triangles
        // weigh more in the normal of a vertex they share. The sum is brought to unit length
        // afterwards.
        for (int k = 0; k < 3; ++k) {
            normals[t[i + k]] = normals[t[i + k]] + n;
        }
    }
    for (engine::Vec3& n : normals) {
        n = n.normalized();
    }
    return normals;
}

}  // namespace

MeshCache::~MeshCache() {
    for (auto& [key, entry] : m_entries) {
        release(entry);
    }
}

// Records where the five lists are stored and how long they are, which is cheap enough to compare
// on each get(). Values overwritten in place leave the signature equal, so they cause no new
// upload.
MeshCache::Signature MeshCache::signature_of(const engine::Mesh& mesh) {
    Signature s;
    s.lists[0] = mesh.vertices().data();
    s.sizes[0] = mesh.vertices().size();
    s.lists[1] = mesh.normals().data();
    s.sizes[1] = mesh.normals().size();
    s.lists[2] = mesh.uv().data();
    s.sizes[2] = mesh.uv().size();
    s.lists[3] = mesh.colors().data();
    s.sizes[3] = mesh.colors().size();
    s.lists[4] = mesh.triangles().data();
    s.sizes[4] = mesh.triangles().size();
    return s;
}

// The returned pointer stays valid while other meshes are added, since an unordered_map does not
// move its elements when it grows. It ends when drop_unused() erases the entry.
const MeshCache::GpuMesh* MeshCache::get(const engine::MeshPtr& mesh) {
    if (!mesh || mesh->triangles().empty()) {
        return nullptr;
    }
    auto [it, added] = m_entries.try_emplace(mesh.get());
    Entry& entry = it->second;
    const Signature now = signature_of(*mesh);
    // The same address may come back for a new mesh once the old one is gone.
    if (added || entry.mesh.expired() || !(entry.signature == now)) {
        entry.mesh = mesh;
        entry.signature = now;
        upload(*mesh, entry.gpu);
        // The coarse copies came from the former vertices. Clearing just these flags keeps their
        // OpenGL objects for upload() to refill, and coarse() rewrites has_coarse before reading
        // it.
        std::fill(std::begin(entry.coarse_made), std::end(entry.coarse_made), false);
    }
    return &entry.gpu;
}

// Does not check the signature itself, so get() has to run first for a changed mesh. A mesh get()
// never stored, null included, is not found and gives null.
const MeshCache::GpuMesh* MeshCache::coarse(const engine::MeshPtr& mesh, int level) {
    auto it = m_entries.find(mesh.get());
    if (it == m_entries.end()) {
        return nullptr;
    }
    Entry& entry = it->second;
    // Level 3 tries indices 2, 1 and 0 in turn, going from 2 cells to 4 to 8, and then falls back
    // to the full mesh. Levels above 3 count as 3, and level 0 skips the loop.
    for (int i = std::min(level, coarsest_level) - 1; i >= 0; --i) {
        if (!entry.coarse_made[i]) {
            // Set before the attempt, so a mesh that yields no copy at this level is not tried
            // again on each call.
            entry.coarse_made[i] = true;
            const engine::MeshPtr copy = coarse_mesh(*mesh, coarse_cells[i]);
            entry.has_coarse[i] = copy != nullptr;
            if (copy) {
                upload(*copy, entry.coarse[i]);
            }
        }
        if (entry.has_coarse[i]) {
            return &entry.coarse[i];
        }
    }
    return &entry.gpu;
}

void MeshCache::drop_unused() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.mesh.expired()) {
            release(it->second);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::upload(const engine::Mesh& mesh, GpuMesh& gpu) {
    const std::size_t count = mesh.vertices().size();
    // A list counts only when it has one element per vertex. Otherwise normals are computed, uv
    // becomes zero and colour white, which keeps the indexing below in range.
    const bool has_normals = mesh.normals().size() == count;
    const std::vector<engine::Vec3> normals =
        has_normals ? mesh.normals() : normals_from_triangles(mesh);
    const bool has_uv = mesh.uv().size() == count;
    const bool has_colors = mesh.colors().size() == count;
    std::vector<float> data;
    data.reserve(count * floats_per_vertex);
    for (std::size_t i = 0; i < count; ++i) {
        const engine::Vec3 p = mesh.vertices()[i];
        const engine::Vec3 n = normals[i];
        const engine::Vec2 uv = has_uv ? mesh.uv()[i] : engine::Vec2(0.0f, 0.0f);
        const engine::Color c = has_colors ? mesh.colors()[i] : engine::Color::white();
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    std::vector<GLuint> indices(mesh.triangles().begin(), mesh.triangles().end());
    // A second upload reuses the same objects and replaces their contents, so nothing leaks when a
    // mesh changes.
    if (!gpu.vao) {
        m_gl.GenVertexArrays(1, &gpu.vao);
        m_gl.GenBuffers(1, &gpu.vertex_buffer);
        m_gl.GenBuffers(1, &gpu.index_buffer);
        m_gl.GenBuffers(1, &gpu.instance_buffer);
    }
    m_gl.BindVertexArray(gpu.vao);
    m_gl.BindBuffer(GL_ARRAY_BUFFER, gpu.vertex_buffer);
    m_gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                    data.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound already when the index buffer is.
    m_gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.index_buffer);
    m_gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                    static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                    GL_STATIC_DRAW);
    const GLsizei stride = floats_per_vertex * sizeof(float);
    const int sizes[] = {3, 3, 2, 4};
    std::size_t offset = 0;
    // The offsets come to 0, 3, 6 and 8 floats, or bytes 0, 12, 24 and 32 of a 48 byte vertex.
    // Each pointer call captures the buffer bound to GL_ARRAY_BUFFER at that moment.
    for (GLuint attribute = 0; attribute < 4; ++attribute) {
        m_gl.EnableVertexAttribArray(attribute);
        m_gl.VertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[attribute]);
    }
    m_gl.BindBuffer(GL_ARRAY_BUFFER, gpu.instance_buffer);
    for (GLuint column = 0; column < 4; ++column) {
        const GLuint attribute = 4 + column;
        m_gl.EnableVertexAttribArray(attribute);
        m_gl.VertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                                 reinterpret_cast<const void*>(column * 4 * sizeof(float)));
        // Steps once per instance instead of once per vertex, so all vertices of an instance read
        // the same matrix, whose columns lie 16 bytes apart.
        m_gl.VertexAttribDivisor(attribute, 1);
    }
    m_gl.BindVertexArray(0);
    gpu.index_count = static_cast<GLsizei>(indices.size());
    const BoundingSphere sphere = bounding_sphere(mesh);
    gpu.centre = sphere.centre;
    gpu.radius = sphere.radius;
}

void MeshCache::release(Entry& entry) {
    release(entry.gpu);
    for (GpuMesh& copy : entry.coarse) {
        release(copy);
    }
}

void MeshCache::release(GpuMesh& gpu) {
    if (!gpu.vao) {
        return;
    }
    m_gl.DeleteBuffers(1, &gpu.vertex_buffer);
    m_gl.DeleteBuffers(1, &gpu.instance_buffer);
    m_gl.DeleteBuffers(1, &gpu.index_buffer);
    m_gl.DeleteVertexArrays(1, &gpu.vao);
    // Zeroing the ids makes a second release return early and a later upload create new objects.
    gpu = {};
}

TextureCache::~TextureCache() {
    for (auto& [key, entry] : m_textures) {
        destroy(entry.id);
    }
    // The ids in m_sprites and m_named are copies of ones held here, so they are not deleted
    // separately.
    for (auto& [path, id] : m_files) {
        if (id) {
            destroy(id);
        }
    }
}

GLuint TextureCache::upload_rgba(const unsigned char* bottom_row_first, int width, int height) {
    GLuint id = 0;
    m_gl.GenTextures(1, &id);
    m_gl.BindTexture(GL_TEXTURE_2D, id);
    m_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                    bottom_row_first);
    // Only level 0 is uploaded, and the default minifying filter expects mipmaps, without which
    // the texture would be incomplete.
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
}

GLuint TextureCache::from_surface(SDL_Surface& surface) {
    // On a little-endian machine this packed format lies in memory as R, G, B, A, the byte order
    // upload_rgba() passes to OpenGL.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!rgba) {
        return 0;
    }
    const int w = rgba->w;
    const int h = rgba->h;
    std::vector<unsigned char> flipped(static_cast<std::size_t>(w) * h * 4);
    const auto* rows = static_cast<const unsigned char*>(rgba->pixels);
    for (int y = 0; y < h; ++y) {
        // Source rows are pitch bytes apart, which may exceed w * 4, while the copy is packed. In
        // a 2 by 3 image the top row goes to byte 16, the last row.
        std::copy_n(rows + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(w) * 4,
                    flipped.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * w * 4));
    }
    SDL_FreeSurface(rgba);
    return upload_rgba(flipped.data(), w, h);
}

GLuint TextureCache::file(const std::filesystem::path& path) {
    // The 0 goes in before loading, so a failed file stays at 0 and is neither read nor logged
    // again.
    auto [it, added] = m_files.try_emplace(path, 0);
    if (!added) {
        return it->second;
    }
    SDL_Surface* surface = IMG_Load(path.string().c_str());
    if (!surface) {
        engine::DebugLog::write("view: cannot read the image " + path.string() + ": " +
                                IMG_GetError());
        return 0;
    }
    it->second = from_surface(*surface);
    SDL_FreeSurface(surface);
    return it->second;
}

GLuint TextureCache::sprite(const std::string& name, const engine::Assets* assets) {
    if (name.empty() || !assets) {
        return 0;
    }
    auto [it, added] = m_sprites.try_emplace(name, 0);
    if (added) {
        if (auto path = assets->resolve("icon/" + name, "png")) {
            it->second = file(*path);
        }
    }
    return it->second;
}

GLuint TextureCache::get(const engine::TexturePtr& texture, const engine::Assets* assets) {
    if (!texture) {
        return 0;
    }
    if (!texture->has_pixels()) {
        if (!assets || texture->name.empty()) {
            return 0;
        }
        // The answer is kept for this cache's life, 0 included, so a name that led nowhere is not
        // resolved again.
        auto [it, added] = m_named.try_emplace(texture->name, 0);
        if (added) {
            auto path = assets->resolve(texture->name, "png");
            it->second = path ? file(*path) : 0;
        }
        return it->second;
    }
    Entry& entry = m_textures[texture.get()];
    // The same test as for meshes: a live owner, unchanged storage and unchanged size. Failing it
    // replaces the old texture under a new id, so callers should ask again and not keep ids.
    if (entry.id && !entry.texture.expired() && entry.pixels == texture->pixels.data() &&
        entry.size == texture->pixels.size()) {
        return entry.id;
    }
    if (entry.id) {
        destroy(entry.id);
    }
    entry.texture = texture;
    entry.pixels = texture->pixels.data();
    entry.size = texture->pixels.size();
    entry.id = upload_rgba(texture->pixels.data(), texture->width, texture->height);
    return entry.id;
}

void TextureCache::drop_unused() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second.texture.expired()) {
            destroy(it->second.id);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace bulwark::view
