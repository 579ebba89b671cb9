#pragma once

#include <string>
#include <vector>

#include "engine/math/vec.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

// Damages and pushes back every unit of its tag within m_range of a point, shakes the camera
// and shows a copy of the explosion there. Shared by the grenade and the landmine.
void blast_units(engine::World& world, engine::Vec3 centre, float range, int damage,
                 const std::string& tag, engine::SceneObject* explosion);

// A thrown grenade: it explodes when its fuse has burnt down.
class grenade : public engine::Component {
    BULWARK_COMPONENT(grenade)

public:
    engine::Ref<engine::SceneObject> m_explosion;
    float m_range = 0.0f;
    int m_damage = 0;
    float m_time = 0.0f;
    std::vector<engine::TexturePtr> m_crater_textures;
    std::string m_tag;

    void visit_refs(engine::RefVisitor& v) override;

    void explosion();
    void terrain_crater(engine::Vec3 pos);

protected:
    void on_start() override;
    void update() override;
};

}  // namespace bulwark
