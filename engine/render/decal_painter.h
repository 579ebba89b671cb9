#pragma once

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
};

// Keeps the decals painted on scene objects (blood, craters) for the player to draw. At most
// max_decals live at once: painting one more drops the oldest. Decals whose target is gone are
// dropped at the next paint.
class DecalPainter {
public:
    static constexpr int default_max_decals = 100;

    explicit DecalPainter(const Clock& clock, int max_decals = default_max_decals);

    void paint(TexturePtr texture, SceneObject& target, Vec3 point, const Quat& rotation,
               float size, float alpha, DecalSides sides);
    // Oldest first.
    const std::vector<Decal>& decals() const { return m_decals; }
    void clear() { m_decals.clear(); }
    int max_decals() const { return m_max; }
    void set_max_decals(int max_decals);

private:
    void trim();

    const Clock& m_clock;
    int m_max;
    std::vector<Decal> m_decals;
};

}  // namespace engine
