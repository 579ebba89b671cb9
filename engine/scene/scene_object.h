#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/scene/method_table.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace engine {

class Component;
class World;

// Whether a search below an object also looks into inactive objects.
enum class IncludeInactive : bool { no, yes };

// A live object takes part in its scene; a prototype is a template's object, copied by
// instantiate and never run itself.
enum class ObjectKind : bool { live, prototype };

// An object in the scene (or in a template): name, tag, layer, own active flag, transform and
// components. The world owns every object; parents list their children.
class SceneObject : public Object {
public:
    SceneObject(World& world, std::string name, ObjectKind kind);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject() override;

    World& world() const { return m_world; }
    // Template objects live outside every scene: no hooks, no passes, not found by searches.
    bool is_prototype() const { return m_kind == ObjectKind::prototype; }

    const std::string& name() const { return m_name; }
    void set_name(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void set_tag(std::string tag) { m_tag = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    // 0..31; other values are ignored.
    void set_layer(int layer);

    bool active_self() const { return m_active_self; }
    // Itself and every ancestor active.
    bool active_in_hierarchy() const { return m_active_in_hierarchy; }
    void set_active(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    SceneObject* parent() const;
    // A child by name or path, inactive children included.
    SceneObject* find_child(std::string_view path) const;
    // A new child object (a template child when this is a template object).
    SceneObject& create_child(std::string name);

    // True once destroy() was called on it or an ancestor (destruction completes at frame end).
    bool is_destroying() const { return m_destroying; }

    template <class T, class... Args>
    T& add_component(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
    // Room for count components, for an object that takes and drops many as it plays.
    void reserve_components(std::size_t count) { m_components.reserve(count); }
    // The pass bits (PassBits) of every component it has: the physics world asks every step
    // whether anyone on a touching object answers a stay.
    unsigned component_passes() const { return m_component_passes; }
    // Whether the component at index may take the stay pass (pass_trigger_stay or
    // pass_collision_stay), told without reading the component (the physics world asks it for
    // each component on every step of a contact); always true past the 64th.
    bool may_take_stay(std::size_t index, unsigned stay) const;
    // Moves whenever a component is added or removed, for lookups that keep what they found.
    std::uint64_t component_version() const { return m_component_version; }

    // Polymorphic lookups: a class finds components of its subclasses too.
    template <class T>
    T* get_component() const;
    template <class T>
    std::vector<T*> get_components() const;
    // The same into room the caller has (a list of its own, which may be on the stack): fills
    // up to out.size() and returns how many there are, which may be more.
    template <class T, std::size_t N>
    std::size_t get_components(std::array<T*, N>& out) const;
    // This object first, then its ancestors.
    template <class T>
    T* get_component_in_parent() const;
    // This object first, then its descendants depth first.
    template <class T>
    T* get_component_in_children(IncludeInactive inactive = IncludeInactive::no) const;
    template <class T>
    std::vector<T*> get_components_in_children(
        IncludeInactive inactive = IncludeInactive::no) const;

    // Calls the operation on every component of this object that has it; none is no error.
    void send_message(std::string_view method, const CallArg& arg = {});

private:
    friend class World;
    friend class Transform;

    void attach(std::unique_ptr<Component> component);
    // Adds the pass bits of the component at index.
    void note_passes(std::size_t index, unsigned passes);
    void erase_component(const Component& component);
    // The stay bits of the components after index move down a place, as the components did.
    void drop_stay_slot(std::size_t index);
    template <class T, class F>
    bool walk(IncludeInactive inactive, F&& visit) const;

    World& m_world;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    ObjectKind m_kind;
    bool m_active_self = true;
    bool m_active_in_hierarchy = true;
    bool m_destroying = false;
    bool m_keep_across_loads = false;
    bool m_dead_hooks_done = false;
    std::size_t m_slot = 0;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    unsigned m_component_passes = 0;
    static constexpr std::size_t stay_slots = 64;
    std::uint64_t m_trigger_stay_slots = 0;
    std::uint64_t m_collision_stay_slots = 0;
    std::uint64_t m_component_version = 0;
};

}  // namespace engine

#include "engine/scene/component.h"

namespace engine {

namespace detail {
// Where a component of a given class holds a T, if it does: the same for every component of
// that class.
struct CastSeen {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
    bool is = false;
};

// The component as a T, or null. The cast searches the bases of the component's class and
// compares their names, and lookups in play ask it of the same few classes every frame; so
// what it answered is kept for the last classes seen, two in each of a few sets for each T (a
// set's two classes are the last two of its classes asked about), and the search runs again
// only for a class whose place other classes took. With one class a set, two of an object's
// classes meeting in a set took turns at it, and a lookup over that object cast each time.
template <class T>
T* component_as(Component* c) {
    constexpr int set_bits = 4;
    static thread_local std::array<std::array<CastSeen, 2>, 1u << set_bits> seen;
    const std::type_info* type = &typeid(*c);
    // Spreads the addresses of the classes' records, which lie close together, over the sets.
    const std::uint64_t spread = reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull;
    std::array<CastSeen, 2>& set = seen[spread >> (64 - set_bits)];
    char* const base = reinterpret_cast<char*>(c);
    if (set[0].type != type) {
        if (set[1].type != type) {
            T* found = dynamic_cast<T*>(c);
            set[1] = {type, found ? reinterpret_cast<char*>(found) - base : 0, found != nullptr};
        }
        std::swap(set[0], set[1]);
    }
    return set[0].is ? reinterpret_cast<T*>(base + set[0].offset) : nullptr;
}
}  // namespace detail

template <class T>
T* SceneObject::get_component() const {
    for (const auto& c : m_components) {
        if (auto* t = detail::component_as<T>(c.get()); t && !c->m_destroying) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::get_components() const {
    std::vector<T*> out;
    for (const auto& c : m_components) {
        if (auto* t = detail::component_as<T>(c.get()); t && !c->m_destroying) {
            out.push_back(t);
        }
    }
    return out;
}

template <class T, std::size_t N>
std::size_t SceneObject::get_components(std::array<T*, N>& out) const {
    std::size_t count = 0;
    for (const auto& c : m_components) {
        if (auto* t = detail::component_as<T>(c.get()); t && !c->m_destroying) {
            if (count < N) {
                out[count] = t;
            }
            ++count;
        }
    }
    return count;
}

template <class T>
T* SceneObject::get_component_in_parent() const {
    for (const SceneObject* o = this; o; o = o->parent()) {
        if (T* t = o->get_component<T>()) {
            return t;
        }
    }
    return nullptr;
}

template <class T, class F>
bool SceneObject::walk(IncludeInactive inactive, F&& visit) const {
    if (inactive == IncludeInactive::no && !m_active_in_hierarchy) {
        return true;
    }
    for (const auto& c : m_components) {
        if (auto* t = detail::component_as<T>(c.get()); t && !c->m_destroying) {
            if (!visit(t)) {
                return false;
            }
        }
    }
    for (Transform* child : m_transform.children()) {
        if (!child->object().template walk<T>(inactive, visit)) {
            return false;
        }
    }
    return true;
}

template <class T>
T* SceneObject::get_component_in_children(IncludeInactive inactive) const {
    T* found = nullptr;
    walk<T>(inactive, [&](T* t) {
        found = t;
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> SceneObject::get_components_in_children(IncludeInactive inactive) const {
    std::vector<T*> out;
    walk<T>(inactive, [&](T* t) {
        out.push_back(t);
        return true;
    });
    return out;
}

}  // namespace engine
