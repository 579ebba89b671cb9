/*
 * Records a component's enabled state and hands its routines and timed calls to the world's
 * scheduler, with the component itself as their owner. The scheduler methods first test for an
 * attached object that is not a prototype; without one, requests are dropped and queries answer
 * false. Calls by name bypass the scheduler and run at once through the class's method table.
 */
#include "engine/scene/component.h"

#include "engine/base/guard.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace engine {

Component::Component(const Component& other) : Object(other), m_enabled(other.m_enabled) {}

Component::~Component() = default;

Transform& Component::transform() const {
    return m_object->transform();
}

const MethodTable& Component::method_table() {
    static const MethodTable table;
    return table;
}

// Must run after a change to any of these three flags, or the per-frame passes would check a stale
// m_dispatch.
void Component::refresh_dispatch() {
    m_dispatch = m_running && m_started && !m_destroying;
}

void Component::set_enabled(bool enabled) {
    if (m_enabled == enabled) {
        return;
    }
    // Stored before the early return, so a prototype's setting still reaches its copies through
    // the copy constructor.
    m_enabled = enabled;
    if (!m_object || m_object->is_prototype() || !m_created || m_destroying) {
        return;
    }
    // Testing m_running avoids enabling twice; under an inactive parent only the flag changes.
    if (enabled && m_object->active_in_hierarchy() && !m_running) {
        world().enable_component(*this);
    } else if (!enabled && m_running) {
        world().disable_component(*this);
    }
}

RoutineHandle Component::start_routine(Routine routine) {
    if (!m_object || m_object->is_prototype() || !m_object->active_in_hierarchy() || m_destroying) {
        DebugLog::write(std::string("routine not started: ") + type_name() + " on '" +
                        (m_object ? m_object->name() : std::string()) + "' is inactive");
        return {};
    }
    return world().scheduler().start(*this, std::move(routine));
}

void Component::stop_routine(RoutineHandle handle) {
    if (m_object && !m_object->is_prototype()) {
        world().scheduler().stop(handle);
    }
}

void Component::stop_all_routines() {
    if (m_object && !m_object->is_prototype()) {
        world().scheduler().stop_all(*this);
    }
}

void Component::invoke(std::string_view method, float delay) {
    // Unlike start_routine, this lets an inactive object or a component being destroyed through,
    // until m_dead is set.
    if (m_object && !m_object->is_prototype() && !m_dead) {
        world().scheduler().invoke(*this, method, delay);
    }
}

void Component::invoke_repeating(std::string_view method, float delay, float period) {
    if (m_object && !m_object->is_prototype() && !m_dead) {
        world().scheduler().invoke_repeating(*this, method, delay, period);
    }
}

void Component::cancel_invoke() {
    if (m_object && !m_object->is_prototype()) {
        world().scheduler().cancel_invokes(*this);
    }
}

void Component::cancel_invoke(std::string_view method) {
    if (m_object && !m_object->is_prototype()) {
        world().scheduler().cancel_invoke(*this, method);
    }
}

bool Component::is_invoking() const {
    return m_object && !m_object->is_prototype() && world().scheduler().is_invoking(*this);
}

bool Component::is_invoking(std::string_view method) const {
    return m_object && !m_object->is_prototype() && world().scheduler().is_invoking(*this, method);
}

bool Component::call(std::string_view method, const CallArg& arg) {
    // methods() is virtual, so the search begins at the most derived class that declares a table.
    const MethodTable::Entry* entry = methods().find(method);
    if (!entry) {
        return false;
    }
    guarded([&] { return entry->name + " of " + type_name(); }, [&] { entry->call(*this, arg); });
    // True means the name was found, not that the operation succeeded.
    return true;
}

}  // namespace engine
