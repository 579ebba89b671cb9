#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/math/vec.h"
#include "engine/physics/collision.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace engine {
class TrailRenderer;
class Transform;
}  // namespace engine

namespace bulwark {

class defence_target;

// The projectile of the guns, the turret and the survivors. It flies straight and level and
// tests the stretch it covered in each frame with one ray. Its owner keeps it for reuse: a
// finished flight only deactivates it.
class bullet : public engine::Component {
    BULWARK_COMPONENT(bullet)

public:
    // The playing field; a bullet beyond it ends its flight.
    static constexpr float kFieldHalfWidth = 10.0f;
    static constexpr float kFieldHalfDepth = 30.0f;
    // The ground-blood ray and a flight's units.
    static constexpr std::size_t kHitRoom = 64;
    // A stretch through a crowd meets each zombie's body, parts and reach: room for the
    // thickest (800 zombies piled at the defences).
    static constexpr std::size_t kStretchHitRoom = 1024;

    bool m_penetration = false;
    float m_speed = 100.0f;
    engine::Vec3 m_old_pos;
    bool m_destroy = false;
    std::vector<engine::Ref<engine::SceneObject>> m_units;
    int m_damage = 1;
    std::string m_tag = "enemy";
    std::vector<engine::TexturePtr> m_blood_textures;
    engine::Ref<engine::SceneObject> m_show_object;
    bool m_first = true;
    engine::Vec3 m_dir = engine::Vec3(0.0f, -1.0f, 0.0f);
    std::vector<engine::ClipPtr> m_hit_sound;
    bool m_repel = false;
    engine::Vec3 m_root_pos;
    // Life in seconds, written by the guns on reuse.
    float m_time = 2.0f;
    // The kind of defence or survivor that fired this flight, named in the trace's kill
    // records; empty for the guns' bullets.
    std::string m_shooter;

    void visit_refs(engine::RefVisitor& v) override;

    void init(const engine::Transform& pos);
    // Takes the pose of pos and records its position as the shot's origin.
    void SetPosition(const engine::Transform& pos);
    bool is_unit(const engine::SceneObject* obj) const;
    void body_blood(engine::SceneObject* obj);
    void terrain_blood(engine::Vec3 pos);
    // Room for the hits of a stretch and the units of a flight, so that no flight grows the
    // lists: made with the bullet, or ahead for one kept in a reserve.
    void reserve_room() override {
        stretch_hits();
        m_ground_hits.reserve(kHitRoom);
        m_units.reserve(kHitRoom);
    }

protected:
    void on_create() override { reserve_room(); }
    void on_start() override;
    void update() override;

private:
    // The hits of a frame's stretch. Flights run one at a time, in their bullets' updates, and
    // nothing a hit does flies another: one list, made with the first bullet, serves them all.
    static std::vector<engine::RaycastHit>& stretch_hits();
    // The hits of the ground-blood ray, kept so that painting allocates nothing.
    std::vector<engine::RaycastHit> m_ground_hits;
    void finish();
    void fly(float dt);
    // Each returns true when the hit ends the flight.
    bool hit_fort(defence_target& fort) const;
    bool hit_unit(const engine::RaycastHit& hit, engine::Vec3 forward);
    unsigned ray_mask() const;

    engine::Ref<engine::TrailRenderer> m_trail;
};

}  // namespace bulwark
