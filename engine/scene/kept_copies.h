#pragma once

#include <cstddef>
#include <vector>

#include "engine/scene/ref.h"

namespace engine {

class SceneObject;
class World;

// Copies of a template made ahead and kept out of the scene (World::make_kept_copy) until one
// is needed: it is brought in then, the last made first (the copies are alike), as a copy
// instantiated at that moment. Those still kept when their holder goes are dropped with it
// (drop_all, from the holder's on_destroy): kept copies are in no hierarchy, so nothing else
// takes them away. They belong to the holder that made them: a copy of the list starts empty,
// so that no kept copy is brought in twice.
class KeptCopies {
public:
    KeptCopies() = default;
    KeptCopies(const KeptCopies&) {}
    KeptCopies& operator=(const KeptCopies&) { return *this; }

    // count more copies of original, with room for them all.
    void add(World& world, const SceneObject& original, std::size_t count);
    // The last kept copy, brought in under parent (a root without one); null when none is left.
    SceneObject* bring_in(World& world, SceneObject* parent = nullptr);
    // Drops every copy still kept, at the end of the frame and without hooks.
    void drop_all(World& world);
    std::size_t size() const { return m_copies.size(); }
    bool empty() const { return m_copies.empty(); }

    void visit_refs(RefVisitor& v) { v(m_copies); }

private:
    std::vector<Ref<SceneObject>> m_copies;
};

}  // namespace engine
