/*
 * Builds a Bullet world with a ground box, still boxes and falling bodies, and times its steps.
 * The field's vectors own what add puts in, and the destructor takes the bodies out of the world
 * while both still exist.
 */
#include "bench/bullet_reference.h"

#include <chrono>

namespace bench {

btRigidBody& BulletStepField::add(btCollisionShape* shape, engine::Vec3 at, float mass) {
    shapes.emplace_back(shape);
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) {
        // The wrapper's bodies take the inertia of their shape's bounds.
        btCompoundShape bounds(false, 1);
        // Inertia thus comes from the bounding box: a ball of radius 0.3 and mass 1 gets (0.36 +
        // 0.36) / 12 = 0.06 about each axis, where a solid sphere would have 0.036.
        bounds.addChildShape(btTransform::getIdentity(), shape);
        bounds.calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
    auto body = std::make_unique<btRigidBody>(info);
    body->setFlags(0);
    // Keeps settled bodies from falling asleep, which would make later steps cheaper.
    body->forceActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(body.get());
    objects.push_back(std::move(body));
    return static_cast<btRigidBody&>(*objects.back());
}

void BulletStepField::fill() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Centred at -0.5 with half height 0.5, so the ground's top lies at y = 0.
    add(new btBoxShape(btVector3(6, 0.5f, 20)), {0, -0.5f, 20}, 0.0f);
    for (int i = 0; i < kReferenceDefences; ++i) {
        add(new btBoxShape(btVector3(0.45f, 0.5f, 0.45f)), reference_defence_spot(i), 0.0f);
    }
    for (int i = 0; i < kReferenceFalling; ++i) {
        if (i % 2 == 0) {
            add(new btBoxShape(btVector3(0.25f, 0.25f, 0.25f)), reference_falling_spot(i), 1.0f);
        } else {
            add(new btSphereShape(0.3f), reference_falling_spot(i), 1.0f);
        }
    }
}

BulletStepField::~BulletStepField() {
    for (auto& o : objects) {
        world.removeRigidBody(static_cast<btRigidBody*>(o.get()));
    }
}

// A pair counts once however many points touch: a ball on the ground adds 1, two touching balls
// add 2.
long BulletStepField::touching_contacts() {
    long n = 0;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        bool touching = false;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            touching = touching || m->getContactPoint(k).getDistance() < 0.01f;
        }
        if (touching) {
            n += (m->getBody0()->isStaticObject() ? 0 : 1) +
                 (m->getBody1()->isStaticObject() ? 0 : 1);
        }
    }
    return n;
}

double bullet_reference_step_us(int steps) {
    BulletStepField field;
    field.fill();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) {
        // Zero substeps makes Bullet advance by exactly the 0.02 s given, one step a call.
        field.world.stepSimulation(0.02f, 0, 0.02f);
    }
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    return took.count() / steps;
}

}  // namespace bench
