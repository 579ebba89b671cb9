#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/guard.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

// The components of one kind that a world system steps each frame, in the order they started
// running. The components add themselves as they are enabled and remove themselves as they are
// disabled; removal leaves a null that the next walk drops, so that the list can change while it
// is being walked.
template <class T>
class RunningList {
public:
    // Room for a battle's effects running at once, so that a new peak allocates nothing.
    static constexpr std::size_t kRoom = 128;
    RunningList() { m_items.reserve(kRoom); }

    // Takes in the components of the kind already running in the world, for a system that
    // arrives after them.
    void adopt_running(World& world) {
        for (T* item : world.find_components<T>()) {
            if (item->is_active_and_enabled()) {
                add(*item);
            }
        }
    }

    void add(T& item) {
        if (std::find(m_items.begin(), m_items.end(), &item) == m_items.end()) {
            m_items.push_back(&item);
        }
    }

    void remove(T& item) {
        std::replace(m_items.begin(), m_items.end(), &item, static_cast<T*>(nullptr));
    }

    // Steps the entries present when the walk starts; entries removed meanwhile are skipped. An
    // exception from one step is logged, naming what and the object, and the walk goes on.
    template <class Step>
    void step_all(const char* what, Step step) {
        std::erase(m_items, nullptr);
        const std::size_t count = m_items.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (T* item = m_items[i]) {
                guarded([&] { return std::string(what) + " on '" + item->object().name() + "'"; },
                        [&] { step(*item); });
            }
        }
    }

private:
    std::vector<T*> m_items;
};

}  // namespace engine
