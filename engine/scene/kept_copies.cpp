/*
 * Holds a stack of ready copies by Ref, so one destroyed elsewhere reads as null and is skipped.
 */
#include "engine/scene/kept_copies.h"

#include "engine/scene/world.h"

namespace engine {

void KeptCopies::add(World& world, const SceneObject& original, std::size_t count) {
    // With 3 kept and a count of 5, room for 8 is reserved once.
    m_copies.reserve(m_copies.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
        m_copies.emplace_back(&world.make_kept_copy(original));
    }
}

SceneObject* KeptCopies::bring_in(World& world, SceneObject* parent) {
    while (!m_copies.empty()) {
        // Copied out first, because pop_back destroys the element.
        const Ref<SceneObject> kept = m_copies.back();
        m_copies.pop_back();
        if (kept) {
            return &world.bring_in(*kept, parent);
        }
    }
    return nullptr;
}

void KeptCopies::drop_all(World& world) {
    for (const auto& kept : m_copies) {
        if (kept) {
            world.drop_kept(*kept);
        }
    }
    m_copies.clear();
}

}  // namespace engine
