// The step's broad phase: a leaf follows its object ahead of its motion, by its half size, when
// the object is a collider moved by its transform (a walking zombie then keeps its leaf for
// several steps), and stays at its bounds when it is a body's (a falling crowd's grown leaves
// met twice the pairs, each one a narrow-phase test).

#include <gtest/gtest.h>

#include "engine/physics/physics_world_impl.h"

namespace {

struct LeafCase {
    const char* name;
    bool body;
    float least_growth;  // beyond the moved bounds, along the motion
    float most_growth;
};

TEST(StepBroadphaseTest, GrowsAMovedCollidersLeafAheadOfItsMotionAndNotABodys) {
    const LeafCase cases[] = {
        {"collider", false, 0.5f, 0.6f},
        {"body", true, 0.0f, 0.1f},
    };
    for (const LeafCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::StepBroadphase broadphase;
        engine::BodyProxy body;
        engine::Entry entry;
        entry.body = c.body ? &body : nullptr;
        btCollisionObject object;
        object.setUserPointer(&entry);
        // A unit box that moves half its size along x: its new bounds meet its leaf.
        const btVector3 lo(-0.5f, -0.5f, -0.5f), hi(0.5f, 0.5f, 0.5f), step(0.5f, 0.0f, 0.0f);
        btBroadphaseProxy* proxy =
            broadphase.createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, &object, 1, -1, nullptr);
        broadphase.setAabb(proxy, lo + step, hi + step, nullptr);
        const btDbvtVolume& leaf = static_cast<btDbvtProxy*>(proxy)->leaf->volume;
        const float growth = leaf.Maxs().x() - (hi + step).x();
        EXPECT_GE(growth, c.least_growth);
        EXPECT_LE(growth, c.most_growth);
        broadphase.destroyProxy(proxy, nullptr);
    }
}

}  // namespace
