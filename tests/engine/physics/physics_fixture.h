#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/physics/physics_world.h"
#include "tests/support/world_fixture.h"

namespace bulwark::testing {

// Writes every physics event its object receives into a journal as "label:event:other", the
// other side named by its object, or by its collider where the colliders are given names (so
// that the colliders of one body can be told apart).
class EventLog : public engine::Component {
    BULWARK_COMPONENT(EventLog)
public:
    using ColliderNames = std::map<const engine::Collider*, std::string>;
    EventLog(std::vector<std::string>* journal, std::string label,
             const ColliderNames* names = nullptr)
        : m_journal(journal), m_label(std::move(label)), m_names(names) {}

    void on_trigger_enter(engine::Collider& other) override { note("trigger_enter", other); }
    void on_trigger_stay(engine::Collider& other) override { note("trigger_stay", other); }
    void on_trigger_exit(engine::Collider& other) override { note("trigger_exit", other); }
    void on_collision_enter(const engine::Collision& c) override {
        note("collision_enter", *c.collider);
        last_collision = c;
    }
    void on_collision_stay(const engine::Collision& c) override {
        note("collision_stay", *c.collider);
    }
    void on_collision_exit(const engine::Collision& c) override {
        note("collision_exit", *c.collider);
    }

    engine::Collision last_collision;

private:
    void note(const char* event, const engine::Collider& other) {
        const std::string& name = m_names ? m_names->at(&other) : other.object().name();
        m_journal->push_back(m_label + ":" + event + ":" + name);
    }

    std::vector<std::string>* m_journal;
    std::string m_label;
    const ColliderNames* m_names;
};

// A world with a physics world provided and stepping, and helpers that place colliders.
class PhysicsTest : public WorldTest {
protected:
    static constexpr float fixed_dt = 0.02f;

    PhysicsTest() {
        world.provide<engine::PhysicsWorld>(&physics);
        world.add_system(physics);
    }
    ~PhysicsTest() override { world.remove_system(physics); }

    engine::SceneObject& place(const std::string& name, engine::Vec3 position) {
        engine::SceneObject& o = world.create_object(name);
        o.transform().set_position(position);
        return o;
    }
    engine::BoxCollider& box(const std::string& name, engine::Vec3 position,
                             engine::Vec3 size = engine::Vec3::one()) {
        return place(name, position).add_component<engine::BoxCollider>(size);
    }
    engine::SphereCollider& sphere(const std::string& name, engine::Vec3 position, float radius,
                                   bool trigger = false) {
        auto& s = place(name, position).add_component<engine::SphereCollider>(radius);
        s.set_trigger(trigger);
        return s;
    }
    EventLog& listen(engine::SceneObject& o) {
        return o.add_component<EventLog>(&journal, o.name());
    }
    // One frame holding exactly one fixed step; returns the events it delivered.
    std::vector<std::string> physics_frame() {
        journal.clear();
        step_by(fixed_dt);
        return journal;
    }

    engine::PhysicsWorld physics;
};

}  // namespace bulwark::testing
