#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/math/vec.h"

// Bullet alone, stepping a world of falling bodies: the physics benchmark steps it beside the
// same world through PhysicsWorld, and the battle benchmark times it beside its figures as the
// machine's speed of the moment, so that figures of runs under other loads can be compared.
namespace bench {

inline constexpr int kReferenceDefences = 100;
inline constexpr int kReferenceFalling = 200;

// The defences stand on a grid in the near half of a 12 x 40 field.
inline engine::Vec3 reference_defence_spot(int i) {
    return {-5.5f + static_cast<float>(i % 12), 0.5f, 2.0f + static_cast<float>(i / 12)};
}

// The boxes and balls fall from rows above them.
inline engine::Vec3 reference_falling_spot(int i) {
    return {-5.5f + static_cast<float>(i % 12), 3.0f + static_cast<float>(i / 60),
            static_cast<float>((i / 12) % 5) * 8.0f + 1.0f};
}

struct BulletStepField {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    btRigidBody& add(btCollisionShape* shape, engine::Vec3 at, float mass);
    // The ground box, the defences (still boxes) and the falling boxes and balls, every other
    // one a ball, under gravity.
    void fill();
    ~BulletStepField();

    // Each dynamic side of a pair touching within 0.01 (as the wrapper's events count it).
    long touching_contacts();
};

// The mean microseconds of a 0.02 s step of a filled field over its first steps.
double bullet_reference_step_us(int steps = 1000);

}  // namespace bench
