#pragma once

#include <string>

#include "battle/defences/fort_base.h"

namespace bulwark {

// The trip mine: once fixed in place, the first zombie that touches it sets it off. Every unit
// of its tag within its radius takes the blast; the mine is destroyed (a new copy comes from
// its pool next time) and leaves a crater. Radius and damage come from the "fort_props" row
// kRow, read once per object.
class FortTiaolei : public FortBase {
    BULWARK_COMPONENT(FortTiaolei)

public:
    static constexpr int kRow = 4;

    engine::Ref<engine::SceneObject> m_explosion;
    int m_damage = 0;
    float m_range = 0.0f;
    std::string m_tag = "enemy";

    void visit_refs(engine::RefVisitor& v) override;

    void on_trigger_enter(engine::Collider& other) override;

protected:
    void on_start() override;

private:
    void explode();

    // Several bodies may touch it in one step; it goes off for the first only.
    bool m_exploded = false;
};

}  // namespace bulwark
