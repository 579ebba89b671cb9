#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/random/random.h"
#include "engine/scene/component.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scheduler.h"
#include "engine/time/clock.h"

namespace engine {

// A part of the engine that takes its turn in the frame (physics in the fixed step, the
// animators in the animation phase). Registered by whoever owns it; the world does not own it.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // After the components' fixed_update of each fixed step.
    virtual void fixed_step(float) {}
    // In the animation phase, between the timed calls and late_update.
    virtual void animate(float) {}
};

// Told when something was destroyed (an object or a component began to be destroyed or was
// taken down), before the world's call that did it returns: for whoever holds pointers across
// calls that may destroy and would rather not read destroy_count after each of them.
class DestroyWatch {
public:
    virtual ~DestroyWatch() = default;
    virtual void destroys_moved() = 0;
};

namespace detail {
// Components told by address, for passes over long lists that pick out the few in the set
// without reading the components: a bit for each address's hash answers most lookups at once,
// and the rest search the sorted addresses. Clearing keeps the room, so a steady frame does not
// allocate.
class ComponentSet {
public:
    void add(const Component* c);
    bool contains(const Component* c) const;
    void clear();
    void reserve(std::size_t count) { m_items.reserve(count); }

private:
    static constexpr std::size_t kBits = 4096;
    static std::size_t bit(const Component* c) {
        return (reinterpret_cast<std::uintptr_t>(c) >> 4) % kBits;
    }

    mutable std::vector<const Component*> m_items;
    mutable bool m_sorted = true;
    std::bitset<kBits> m_bits;
};
}  // namespace detail

// The scene: every object, the clock, the scheduler, two random generators (the game's and
// one for what is only seen and heard), the template and scene registries, and the frame loop.
//
// Frame order: input (fed by the caller before step); fixed steps (fixed_update, then the
// systems' fixed_step, which delivers contact events); on_start; update; routines; timed calls;
// animation; late_update; drawing (the caller's callback); end-of-frame routines; deferred
// destruction; a pending scene load.
class World {
public:
    explicit World(std::uint32_t seed = 0);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Clock& clock() { return m_clock; }
    const Clock& clock() const { return m_clock; }
    Random& random() { return m_random; }
    // Draws for marks and for which of several sounds plays: apart from random(), so that
    // dressing a fight never changes how it goes.
    Random& effects_random() { return m_effects_random; }
    Scheduler& scheduler() { return m_scheduler; }
    TemplateRegistry& templates() { return m_templates; }
    SceneRegistry& scenes() { return m_scenes; }

    // Objects.
    SceneObject& create_object(std::string name, SceneObject* parent = nullptr);
    // A deep copy of a template or a live object, named with "(Clone)" appended; Refs inside
    // the copied hierarchy lead to the copy; creation hooks run inside the call.
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject& instantiate(const SceneObject& original, Vec3 position, const Quat& rotation,
                             SceneObject* parent = nullptr);
    // A copy made ahead for a pool: kept out of the scene as a template is (no hooks, no
    // passes, no searches, no component counted as made) until bring_in puts it there.
    SceneObject& make_kept_copy(const SceneObject& original);
    // The kept copy joins the scene under parent (a root without one) as instantiate would
    // have copied it at this moment: its components are made now, in order, and created and
    // enabled where active, so that it starts and takes its turns exactly as a new copy.
    SceneObject& bring_in(SceneObject& kept, SceneObject* parent = nullptr);
    // A kept copy no longer wanted goes at the end of the frame, without hooks.
    void drop_kept(SceneObject& kept);
    // Every component under object, inactive ones included, makes its room now
    // (Component::reserve_room); make_kept_copy does it for its copies.
    static void reserve_room(SceneObject& object);
    // Leaves its parent's child list at once; on_disable and on_destroy at frame end.
    void destroy(SceneObject& object);
    // After delay seconds of game time.
    void destroy(SceneObject& object, float delay);
    void destroy(Component& component);
    void destroy_immediate(SceneObject& object);
    // Orders the components of an inactive object's tree as if they were made now: from the
    // next frame they run their passes (and a start not yet run) after everything made before,
    // as a new copy would; a pooled copy shown again so keeps the frame's order a new one had.
    void renew(SceneObject& object);
    // Destroys every object now, hooks included (templates stay).
    void clear();
    // Marks the object's root to survive scene loads.
    void keep_across_loads(SceneObject& object);

    // Searches over live objects in hierarchy order (roots in creation order, depth first).
    // By name: active objects only.
    SceneObject* find(std::string_view name) const;
    // By path from a root ("UI Root (2D)/login/start"), inactive objects included.
    SceneObject* find_path(std::string_view path) const;
    // Active objects only.
    SceneObject* find_with_tag(std::string_view tag) const;
    std::vector<SceneObject*> find_all_with_tag(std::string_view tag) const;
    template <class T>
    T* find_component(IncludeInactive inactive = IncludeInactive::no) const;
    template <class T>
    std::vector<T*> find_components(IncludeInactive inactive = IncludeInactive::no) const;
    // Calls visit on each of the components find_components lists, in its order, without
    // making the list (for a lookup made in play).
    template <class T, class F>
    void for_each_component(F&& visit, IncludeInactive inactive = IncludeInactive::no) const;
    const std::vector<SceneObject*>& roots() const { return m_roots; }
    // How many components were ever made in this world: a frame that makes one and destroys
    // another leaves the counts alike but moves this.
    std::uint64_t components_made() const { return m_next_sequence; }
    // Moves whenever an object or a component begins to be destroyed or is taken down: while
    // it stays the same, no reference has gone null and nothing has begun to be destroyed.
    std::uint64_t destroy_count() const { return m_destroy_count; }
    // The watch is told once per destroy call (destroy, destroy_immediate, the frame end's
    // destruction) that moved destroy_count; the world does not own it.
    void add_destroy_watch(DestroyWatch& watch);
    void remove_destroy_watch(DestroyWatch& watch);

    // Scenes.
    // Destroys every object not kept across loads and builds the scene now; false when no
    // scene has the name.
    bool load_scene(std::string_view name);
    // What a load does with the objects kept across loads: they stay, or they go with the rest
    // (the program starts over on that scene, as when it was launched).
    enum class KeptObjects { stay, go };
    // The load happens at the end of the next frame; the returned state reports it.
    std::shared_ptr<const SceneLoad> load_scene_async(std::string_view name,
                                                      KeptObjects kept = KeptObjects::stay);
    const std::string& scene_name() const { return m_scene_name; }

    // Runs one frame that took real_seconds of real time. draw runs in the drawing phase.
    void step(float real_seconds, const std::function<void()>& draw = nullptr);

    void add_system(WorldSystem& system);
    void remove_system(WorldSystem& system);

    // Services the app provides (input, prefs, physics, audio, ...), by type.
    template <class T>
    void provide(T* service);
    template <class T>
    T* find_service() const;
    // Throws when the service was not provided.
    template <class T>
    T& service() const;

    // While a batch lives, creation hooks of new objects wait until the outermost batch ends
    // (a scene build, a template copy), so that every object of the batch exists before any of
    // them is created.
    class Batch {
    public:
        explicit Batch(World& world);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        World& m_world;
    };

private:
    friend class SceneObject;
    friend class Component;
    friend class TemplateRegistry;
    friend class Transform;

    SceneObject& make_object(std::string name, SceneObject* parent, ObjectKind kind);
    SceneObject& copy_hierarchy(const SceneObject& original, SceneObject* parent, ObjectKind kind);
    void register_component(Component& component);
    void enter_component(Component& component);
    void run_creation(Component& component);
    void set_active_in_hierarchy(SceneObject& object, bool active);
    void enable_component(Component& component);
    void disable_component(Component& component);
    void finish_batch();
    void merge_new_components();
    static const char* pass_name(unsigned pass);
    void run_delayed_destroys();
    void run_fixed_steps();
    void run_start();
    void take_woken_into_start(std::uint64_t after, std::uint64_t up_to);
    static bool made_later(const Component* a, const Component* b);
    void run_pass(std::vector<Component*>& list, unsigned pass);
    void complete_destruction();
    void destroy_now(SceneObject& object);
    void destroy_component_now(Component& component);
    void release_object(SceneObject& object);
    void mark_destroying(SceneObject& object);
    void tell_destroy_watches();
    void run_pending_loads();
    void build_scene(std::string_view name, KeptObjects kept = KeptObjects::stay);
    void* service_ptr(std::type_index type) const;

    Clock m_clock;
    Random m_random;
    Random m_effects_random;
    Scheduler m_scheduler;
    TemplateRegistry m_templates;
    SceneRegistry m_scenes;

    std::vector<std::unique_ptr<SceneObject>> m_objects;
    std::vector<SceneObject*> m_roots;
    std::vector<Component*> m_update;
    std::vector<Component*> m_late;
    std::vector<Component*> m_fixed;
    std::vector<Component*> m_new;
    // The components that began running since run_start last looked and have not started.
    // One can be named twice (switched on, off and on again); those that wait unwoken, most
    // of them templates and pooled objects put away, are in no list run_start reads.
    std::vector<Component*> m_woken;
    // The start pass's queue, a heap by the order the components were made.
    std::vector<Component*> m_starting;
    // The components that died in a frame.
    detail::ComponentSet m_died;
    std::vector<SceneObject*> m_dead_objects;
    std::vector<Component*> m_dead_components;
    std::vector<SceneObject*> m_pending_objects;
    std::vector<Component*> m_pending_components;
    // complete_destruction's lists in hand, swapped with the lists above.
    std::vector<SceneObject*> m_taken_objects;
    std::vector<Component*> m_taken_components;
    struct DelayedDestroy {
        Ref<SceneObject> object;
        double due;
    };
    std::vector<DelayedDestroy> m_delayed;
    std::vector<Component*> m_batch_components;
    int m_batch_depth = 0;
    std::uint64_t m_next_sequence = 0;
    std::uint64_t m_destroy_count = 0;
    std::uint64_t m_told_destroys = 0;
    std::vector<DestroyWatch*> m_destroy_watches;
    double m_fixed_accumulator = 0.0;
    std::vector<WorldSystem*> m_systems;
    std::vector<std::pair<std::type_index, void*>> m_services;
    // The same services by their type's slot (detail::service_slot).
    std::vector<void*> m_service_slots;
    struct PendingLoad {
        std::shared_ptr<SceneLoad> load;
        int frame;
        KeptObjects kept;
    };
    std::vector<PendingLoad> m_pending_loads;
    std::string m_scene_name;
    bool m_lists_dirty = false;
};

template <class T>
T* World::find_component(IncludeInactive inactive) const {
    for (SceneObject* root : m_roots) {
        if (T* t = root->get_component_in_children<T>(inactive)) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::find_components(IncludeInactive inactive) const {
    std::vector<T*> out;
    for (SceneObject* root : m_roots) {
        auto found = root->get_components_in_children<T>(inactive);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

template <class T, class F>
void World::for_each_component(F&& visit, IncludeInactive inactive) const {
    for (SceneObject* root : m_roots) {
        root->walk<T>(inactive, [&](T* t) {
            visit(t);
            return true;
        });
    }
}

namespace detail {
// A number for each service type, counted from 0 as types are first looked up or provided.
std::size_t next_service_slot();
template <class T>
std::size_t service_slot() {
    static const std::size_t slot = next_service_slot();
    return slot;
}
}  // namespace detail

template <class T>
void World::provide(T* service) {
    const std::size_t slot = detail::service_slot<T>();
    if (m_service_slots.size() <= slot) {
        m_service_slots.resize(slot + 1, nullptr);
    }
    m_service_slots[slot] = service;
    for (auto& [type, ptr] : m_services) {
        if (type == std::type_index(typeid(T))) {
            ptr = service;
            return;
        }
    }
    m_services.emplace_back(std::type_index(typeid(T)), service);
}

// Systems look services up every frame: one read of the type's slot finds it.
template <class T>
T* World::find_service() const {
    const std::size_t slot = detail::service_slot<T>();
    if (slot < m_service_slots.size() && m_service_slots[slot]) {
        return static_cast<T*>(m_service_slots[slot]);
    }
    return static_cast<T*>(service_ptr(std::type_index(typeid(T))));
}

template <class T>
T& World::service() const {
    T* s = find_service<T>();
    if (!s) {
        throw std::runtime_error(std::string("service not provided: ") + typeid(T).name());
    }
    return *s;
}

}  // namespace engine
