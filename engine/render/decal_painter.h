#pragma once

#include <span>
#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/render/texture.h"
#include "engine/scene/ref.h"

namespace engine {

class Clock;
class SceneObject;

// Whether a decal shows on the face it was painted on only, or from behind too.
enum class DecalSides : bool { front_only, both };

// A textured mark projected onto an object's surface along the decal's forward axis.
struct Decal {
    TexturePtr texture;
    Ref<SceneObject> target;
    Vec3 point;
    // Opposite to the projection direction (rotation * forward).
    Vec3 normal;
    Quat rotation;
    float size = 1.0f;
    float alpha = 1.0f;
    bool double_sided = false;
    float created = 0.0f;  // game time
    // The target's world pose when the decal was painted: the decal moves with its target.
    Vec3 target_position;
    Quat target_rotation;
};

// Where a decal shows now, in world space: the square of side `size` about `centre`, lying in
// the plane of `normal`, turned by `rotation`.
struct DecalPlacement {
    Vec3 centre;
    Quat rotation;
    Vec3 normal;
    float size = 1.0f;
};

// Keeps the decals painted on scene objects (blood, craters) for the player to draw. At most
// max_decals live at once: painting one more drops the oldest. Decals whose target is gone are
// dropped at the next paint. Each paint writes a `decal` trace line (texture name, target,
// size).
class DecalPainter {
public:
    static constexpr int default_max_decals = 100;

    explicit DecalPainter(const Clock& clock, int max_decals = default_max_decals);

    void paint(TexturePtr texture, SceneObject& target, Vec3 point, const Quat& rotation,
               float size, float alpha, DecalSides sides);
    // Oldest first.
    std::span<const Decal> decals() const {
        return std::span<const Decal>(m_decals).subspan(m_first);
    }
    void clear() {
        m_decals.clear();
        m_first = 0;
    }
    int max_decals() const { return m_max; }
    void set_max_decals(int max_decals);
    // World units drawn per unit of a decal's size (1 by default); a scene sets it to the
    // scale of its marks.
    float size_scale() const { return m_size_scale; }
    void set_size_scale(float scale);

    // The decal's point dropped along its projection onto the plane through its target's
    // origin (so a mark painted above the ground lies on it, and one painted on a body lies
    // across it), then carried as the target has moved and turned since the paint.
    DecalPlacement placement(const Decal& decal) const;

private:
    void trim();
    void reserve();

    const Clock& m_clock;
    int m_max;
    float m_size_scale = 1.0f;
    // The decals from m_first on are those kept. The dropped ones before them go in one move
    // once there are as many as the most kept, rather than each paint moving every decal.
    std::vector<Decal> m_decals;
    std::size_t m_first = 0;
};

}  // namespace engine
