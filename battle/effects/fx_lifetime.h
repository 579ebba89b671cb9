#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace bulwark {

// The life of a spawned effect: LifeTime seconds of game time after each enable it goes back
// to the pool on its parent (or is destroyed when it has none). With SpawnAfterDead the end
// is watched frame by frame and a copy of that template takes the effect's place.
class FX_LifeTime : public engine::Component {
    BULWARK_COMPONENT(FX_LifeTime)

public:
    float LifeTime = 3.0f;
    engine::Ref<engine::SceneObject> SpawnAfterDead;
    float timeTemp = 0.0f;

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void on_enable() override;
    void update() override;

private:
    void end_life();
};

}  // namespace bulwark
