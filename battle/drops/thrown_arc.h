#pragma once

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

// What the interface drop animations share: at each physics step the object moves along a
// thrown arc, its velocity plus a gravity that grows with the time in flight, along its own
// axes.
class thrown_arc : public engine::Component {
public:
    // Flight time of the throw.
    float time = 1.0f;
    float g = 0.0f;
    // Start marker (written on each throw) and landing marker.
    engine::Ref<engine::SceneObject> pointA;
    engine::Ref<engine::SceneObject> pointB;
    engine::Vec3 speedV3;
    engine::Vec3 Gravity;
    float dTime = 0.0f;

    void visit_refs(engine::RefVisitor& v) override;

    // The starting velocity that lands on pointB after flight_time under g; zero without a
    // positive flight time.
    static engine::Vec3 throw_velocity(engine::Vec3 from, engine::Vec3 to, float gravity,
                                       float flight_time);

protected:
    // A new throw from the object's own position to pointB in flight_time.
    void aim(float flight_time);
    void fixed_update() override;
};

}  // namespace bulwark
