/*
 * Keeps a scene object's component list and the pass bits derived from it in step, and hands
 * changes of active state, new children and live components on to its World. Attaching and erasing
 * update the list, the combined pass bits and the version together. The two 64-bit stay masks
 * follow list positions: bit n belongs to m_components[n], so it has to move when that component
 * does.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>

#include "engine/base/guard.h"
#include "engine/scene/world.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name, ObjectKind kind)
    : m_world(world), m_name(std::move(name)), m_kind(kind), m_transform(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::set_layer(int layer) {
    if (layer >= 0 && layer < 32) {
        m_layer = layer;
    }
}

void SceneObject::set_active(bool active) {
    if (m_active_self == active) {
        return;
    }
    m_active_self = active;
    SceneObject* up = parent();
    // A child switched on under an inactive parent records only its own flag; the world is told
    // just when the effective state changes.
    bool in_hierarchy = active && (!up || up->m_active_in_hierarchy);
    if (in_hierarchy != m_active_in_hierarchy) {
        m_world.set_active_in_hierarchy(*this, in_hierarchy);
    }
}

SceneObject* SceneObject::parent() const {
    return m_transform.parent() ? &m_transform.parent()->object() : nullptr;
}

SceneObject* SceneObject::find_child(std::string_view path) const {
    Transform* t = m_transform.find(path);
    return t ? &t->object() : nullptr;
}

SceneObject& SceneObject::create_child(std::string name) {
    return m_world.make_object(std::move(name), this, m_kind);
}

bool SceneObject::may_take_stay(std::size_t index, unsigned stay) const {
    const std::uint64_t slots =
        stay == pass_trigger_stay ? m_trigger_stay_slots : m_collision_stay_slots;
    // The range test comes first because shifting a 64-bit value by 64 or more is undefined.
    return index >= stay_slots || ((slots >> index) & 1u) != 0;
}

void SceneObject::note_passes(std::size_t index, unsigned passes) {
    m_component_passes |= passes;
    if (index < stay_slots) {
        const std::uint64_t bit = std::uint64_t{1} << index;
        // Bits are only ever added here, so a reused slot must already be clear.
        m_trigger_stay_slots |= (passes & pass_trigger_stay) ? bit : 0u;
        m_collision_stay_slots |= (passes & pass_collision_stay) ? bit : 0u;
    }
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.m_object = this;
    // Must come before the push_back: the size is then still the index the new component will get.
    note_passes(m_components.size(), c.passes());
    ++m_component_version;
    m_components.push_back(std::move(component));
    if (!is_prototype()) {
        m_world.register_component(c);
    }
}

// The game state's object holds a source for each sound playing, hundreds in a battle: an
// erase reads the others only for the pass bits the erased one had.
void SceneObject::erase_component(const Component& component) {
    const auto it = std::find_if(m_components.begin(), m_components.end(),
                                 [&](const auto& owned) { return owned.get() == &component; });
    ++m_component_version;
    if (it == m_components.end()) {
        return;
    }
    const auto index = static_cast<std::size_t>(it - m_components.begin());
    // Read before the erase, which destroys the component.
    const unsigned gone = component.passes();
    m_components.erase(it);
    unsigned kept = 0;
    // With gone 0b110 and only 0b010 found among the others, kept ends as 0b010 and bit 0b100 is
    // cleared from the object. The walk ends early once every lost bit has been found again.
    for (std::size_t i = 0; i < m_components.size() && kept != gone; ++i) {
        kept |= m_components[i]->passes() & gone;
    }
    m_component_passes = (m_component_passes & ~gone) | kept;
    drop_stay_slot(index);
}

void SceneObject::drop_stay_slot(std::size_t index) {
    if (index >= stay_slots) {
        return;
    }
    // Bits under index stay and those above move down one. For index 2 and slots 0b11010, below is
    // 0b00011: the kept part 0b00010 joins the shifted part 0b01100 to give 0b01110.
    const std::uint64_t below = (std::uint64_t{1} << index) - 1;
    const auto drop = [below](std::uint64_t slots) {
        return (slots & below) | ((slots >> 1) & ~below);
    };
    m_trigger_stay_slots = drop(m_trigger_stay_slots);
    m_collision_stay_slots = drop(m_collision_stay_slots);
    // The component that was 65th has just moved into the last tracked slot. Its stay bits were
    // not recorded there, and the shift left that slot 0, so they are noted now; the list must
    // already be shortened.
    if (m_components.size() >= stay_slots) {
        note_passes(stay_slots - 1, m_components[stay_slots - 1]->passes());
    }
}

namespace {

void call_each(Component* const* targets, std::size_t count, std::string_view method,
               const CallArg& arg) {
    for (std::size_t i = 0; i < count; ++i) {
        // Tested right before each call, so a component that an earlier target began destroying is
        // passed over.
        if (!targets[i]->is_destroying()) {
            targets[i]->call(method, arg);
        }
    }
}

}  // namespace

void SceneObject::send_message(std::string_view method, const CallArg& arg) {
    // A call may add components; walk the ones there now, listed on the stack when they are
    // few (a button's click comes this way).
    constexpr std::size_t few = 16;
    if (m_components.size() > few) {
        std::vector<Component*> targets;
        targets.reserve(m_components.size());
        for (const auto& c : m_components) {
            targets.push_back(c.get());
        }
        call_each(targets.data(), targets.size(), method, arg);
        return;
    }
    std::array<Component*, few> targets{};
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        targets[i] = m_components[i].get();
    }
    call_each(targets.data(), m_components.size(), method, arg);
}

}  // namespace engine
