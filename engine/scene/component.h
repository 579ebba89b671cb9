#pragma once

#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/method_table.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

namespace engine {

class Collider;
class SceneObject;
class Transform;
class World;
struct Collision;

// Which per-frame passes a component class takes part in, and which of the physics stays it
// answers; worked out from the hooks it overrides, so a class without update() costs nothing
// in the update pass, and one without a stay hook is not called for every step of a contact.
enum PassBits : unsigned {
    pass_update = 1u << 0,
    pass_late_update = 1u << 1,
    pass_fixed_update = 1u << 2,
    pass_trigger_stay = 1u << 3,
    pass_collision_stay = 1u << 4,
};

// A piece of behaviour or data attached to a scene object. The world calls its hooks:
//   on_create   once, when its object is first active (instantiation, activation or scene load)
//   on_enable / on_disable   whenever it starts or stops running (enabled and object active)
//   on_start    once, just before its first update
//   update, late_update, fixed_update   while running
//   on_destroy  when its destruction completes (only if on_create ran)
// Every hook is a dispatch boundary: an exception is logged and the frame goes on.
//
// Every concrete component class puts BULWARK_COMPONENT(Class) at the top of its body; a class
// with operations callable by name also puts BULWARK_METHODS() there.
class Component : public Object {
public:
    Component() = default;
    // A copy has the original's field values and enabled flag but none of its runtime state.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    SceneObject& object() const { return *m_object; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return m_enabled; }
    // Destroy was called on it (or its object); it is gone at the end of the frame.
    bool is_destroying() const { return m_destroying; }
    void set_enabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool is_active_and_enabled() const { return m_running; }

    template <class T>
    T* get_component() const;

    // Routines: see routine.h. Starting one on an inactive object does nothing.
    RoutineHandle start_routine(Routine routine);
    void stop_routine(RoutineHandle handle);
    void stop_all_routines();

    // Timed calls of this component's operations by name, in game time.
    void invoke(std::string_view method, float delay);
    void invoke_repeating(std::string_view method, float delay, float period);
    void cancel_invoke();
    void cancel_invoke(std::string_view method);
    bool is_invoking() const;
    bool is_invoking(std::string_view method) const;

    // Calls an operation by name; false when this class has none of that name.
    bool call(std::string_view method, const CallArg& arg = {});

    virtual std::unique_ptr<Component> clone() const = 0;
    virtual const char* type_name() const = 0;
    virtual unsigned passes() const { return 0; }
    // The physics world finds the colliders of each object that moved every step; this is
    // cheaper than a dynamic cast over every component.
    virtual Collider* as_collider() { return nullptr; }
    static const MethodTable& method_table();
    virtual const MethodTable& methods() const { return method_table(); }
    // Lists the Ref fields, so that copies of a hierarchy point at the copy. Call the base.
    virtual void visit_refs(RefVisitor&) {}
    // Lower runs earlier in every pass; equal orders run in creation order.
    virtual int execution_order() const { return 0; }
    // A copy made ahead for a pool makes here the room its lists take when it is first shown
    // (its particles, its trail's points), so that showing it takes nothing from the heap.
    virtual void reserve_room() {}

    // Physics events, sent to the components of both objects after each fixed step.
    virtual void on_collision_enter(const Collision&) {}
    virtual void on_collision_stay(const Collision&) {}
    virtual void on_collision_exit(const Collision&) {}
    virtual void on_trigger_enter(Collider&) {}
    virtual void on_trigger_stay(Collider&) {}
    virtual void on_trigger_exit(Collider&) {}

protected:
    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void on_start() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void fixed_update() {}
    virtual void on_destroy() {}
    // The object was renewed (World::renew): what keeps its own creation order takes a new
    // place in it.
    virtual void on_renew() {}

private:
    friend class World;
    friend class SceneObject;
    friend class Scheduler;

    void refresh_dispatch();

    SceneObject* m_object = nullptr;
    // The object's world, kept beside the object pointer: most hooks ask for it (the clock, a
    // service), and reading it through the object would touch the object's memory too.
    mutable World* m_world = nullptr;
    bool m_enabled = true;
    bool m_created = false;
    bool m_running = false;
    bool m_started = false;
    bool m_destroying = false;
    bool m_dead = false;
    bool m_in_batch = false;
    // Renewed and waiting for the next merge into the passes; its old place is skipped.
    bool m_renewed = false;
    // Running, started and not being destroyed: what the per-frame passes check.
    bool m_dispatch = false;
    int m_order = 0;
    // The scheduler's routines of this component that it still holds, so that stopping them
    // all (as every component of an object switched off does) looks at the scheduler's list
    // only when there is one.
    std::uint32_t m_routine_handles = 0;
    std::uint64_t m_sequence = 0;
};

namespace detail {
template <class Hook>
struct hook_owner;
template <class Result, class Owner, class... Args>
struct hook_owner<Result (Owner::*)(Args...)> {
    using type = Owner;
};

// A hook named through the derived class belongs to Component unless some class overrides it.
template <class Hook>
constexpr bool overrides(Hook) {
    return !std::is_same_v<typename hook_owner<Hook>::type, Component>;
}
}  // namespace detail

}  // namespace engine

#define BULWARK_COMPONENT(Class)                                                            \
public:                                                                                     \
    std::unique_ptr<::engine::Component> clone() const override {                           \
        return std::make_unique<Class>(*this);                                              \
    }                                                                                       \
    const char* type_name() const override {                                                \
        return #Class;                                                                      \
    }                                                                                       \
    unsigned passes() const override {                                                      \
        using ::engine::detail::overrides;                                                  \
        return (overrides(&Class::update) ? ::engine::pass_update : 0u) |                   \
               (overrides(&Class::late_update) ? ::engine::pass_late_update : 0u) |         \
               (overrides(&Class::fixed_update) ? ::engine::pass_fixed_update : 0u) |       \
               (overrides(&Class::on_trigger_stay) ? ::engine::pass_trigger_stay : 0u) |    \
               (overrides(&Class::on_collision_stay) ? ::engine::pass_collision_stay : 0u); \
    }

#include "engine/scene/scene_object.h"

namespace engine {
template <class T>
T* Component::get_component() const {
    return m_object->get_component<T>();
}
inline World& Component::world() const {
    if (!m_world) {
        m_world = &m_object->world();
    }
    return *m_world;
}
}  // namespace engine
