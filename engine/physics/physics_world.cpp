/*
 * Sets up the Bullet world, takes it down again and fixes the order of a physics step. A step
 * mirrors transforms into Bullet, simulates, writes the poses back, and only then compares the
 * touching pairs and delivers events, so handlers see the objects where the step left them. The
 * components hold raw pointers to the world and to their proxies, which the destructor clears.
 */
#include "engine/physics/bullet_memory.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {

namespace {
[[maybe_unused]] const bool bullet_memory_installed = install_bullet_memory();
}  // namespace

void PhysicsWorld::Impl::make_room(std::size_t room) {
    // The factors are per touching pair: a room of 1000 asks for 2000 events and 4000 entries each
    // in moved and to_sync.
    touching.reserve(room);
    found.reserve(room);
    carried.reserve(room);
    merged.reserve(room);
    contact_sets.reserve(room);
    events.reserve(room * 2);
    dispatcher.sensed.reserve(room);
    moved.reserve(room * 4);
    to_sync.reserve(room * 4);
}

PhysicsWorld::Impl::Impl() {
    // Room for a battle's touching pairs, so that the lists rarely grow while it runs.
    constexpr std::size_t room = 512;
    make_room(room);
    solids_stack.reserve(room / 4);
    // Room for the colliders of a big battle, so that a new peak (a burst of effects and
    // bullets) does not grow the lists while it runs.
    constexpr std::size_t collider_room = room * 8;
    colliders.reserve(collider_room);
    registered.reserve(collider_room);
    watched.reserve(collider_room);
    graveyard.reserve(room);
    cast_memos.reserve(CrowdGrid::slot_room);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
}

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<Impl>()) {
    m_impl->dynamics.setGravity(to_bt(m_gravity));
}

PhysicsWorld::~PhysicsWorld() {
    Impl& im = *m_impl;
    for (auto& jp : im.joints) {
        // Joints go first, while the bodies they connect still exist.
        im.disconnect(*jp);
        jp->joint->m_physics = nullptr;
        jp->joint->m_proxy = nullptr;
    }
    for (auto& b : im.bodies) {
        im.dynamics.removeRigidBody(b->rigid.get());
        b->body->m_physics = nullptr;
        b->body->m_proxy = nullptr;
    }
    for (auto& p : im.colliders) {
        if (p->in_world) {
            p->object->transform().unwatch_moves();
        }
        im.leave_broadphase(*p);
        p->collider->m_physics = nullptr;
        p->collider->m_proxy = nullptr;
    }
}

void PhysicsWorld::make_room_for_pairs(std::size_t pairs) {
    m_impl->make_room(pairs);
}

void PhysicsWorld::set_gravity(Vec3 gravity) {
    m_gravity = gravity;
    m_impl->dynamics.setGravity(to_bt(gravity));
}

void PhysicsWorld::fixed_step(float dt) {
    Impl& im = *m_impl;
    im.sync_colliders();
    im.sync_bodies();
    im.connect_pending_joints();
    // Must come before the simulation, as solving the contacts changes the velocities.
    im.note_approach_velocities();
    im.dispatcher.sensed.clear();
    if (dt > 0.0f) {
        // With 0 substeps Bullet advances by exactly dt in one step, without saving up or
        // interpolating time.
        im.dynamics.stepSimulation(dt, 0, dt);
    } else {
        // With no time to simulate nothing moves, but contacts are still found, so the events
        // below stay up to date.
        im.dynamics.performDiscreteCollisionDetection();
    }
    ++im.dispatcher.passes;
    im.write_back_bodies();
    im.drop_dead_pairs();
    im.collect_touching();
    im.list_events();
    im.deliver_events();
    im.bury_dead();
}

}  // namespace engine
