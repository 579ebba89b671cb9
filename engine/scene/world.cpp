/*
 * Owns a world's objects and drives their life from creation to release, frame by frame. New
 * components are numbered and queued; creation hooks run at once or, inside a Batch, when the
 * outermost one closes, and step later merges the components into the sorted passes and runs their
 * start hooks. Destroying is split up: marking and unlinking happen at the call, the hooks run in
 * destroy_now, and complete_destruction frees the memory. Hooks may create, switch or destroy
 * other things, so m_created, m_running and m_started are set before their hooks, and many loops
 * walk copies or swapped-out lists.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <utility>

#include "engine/base/guard.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"

namespace engine {

namespace {

std::string describe(const Component& c, const char* hook) {
    return std::string(hook) + " of " + c.type_name() + " on '" + c.object().name() + "'";
}

void trace_scene(std::string_view name, std::string_view event) {
    Trace::record("scene", JsonObject().field("name", name).field("event", event));
}

// Each part of an original hierarchy (object or component) beside its copy, sorted by the
// original.
using CopyPairs = std::vector<std::pair<const Object*, Object*>>;

// Points Refs that lead into the original hierarchy at the matching copy.
class CopyRemap : public RefVisitor {
public:
    explicit CopyRemap(const CopyPairs& pairs) : m_pairs(pairs) {}
    void visit(RefBase& ref) override {
        const Object* target = ref.target();
        // A miss, which a null target gives too, means that the Ref leads outside the copied
        // hierarchy; it keeps its target, so the copy shares such objects with the original.
        auto it =
            std::lower_bound(m_pairs.begin(), m_pairs.end(), target,
                             [](const auto& pair, const Object* o) { return pair.first < o; });
        if (it != m_pairs.end() && it->first == target) {
            retarget(ref, it->second);
        }
    }

private:
    const CopyPairs& m_pairs;
};

// The lists of one set_active_in_hierarchy, destroy_now or instantiate call. A hook may switch,
// destroy or copy other objects, so each nesting level has its own; they are kept, so that
// switching objects on and off (pooled bullets, effects), destroying and copying them allocate
// nothing for the lists once these have grown.
struct ScratchLists {
    std::vector<SceneObject*> changed;
    std::vector<SceneObject*> stack;
    std::vector<Component*> components;
    CopyPairs copies;
};

class ScratchScope {
public:
    ScratchScope() {
        // The levels are held by pointer so that a nested scope growing s_levels does not move the
        // lists an outer scope still refers to. Scopes must end in the reverse order of their
        // making, as locals do.
        if (s_depth == s_levels.size()) {
            s_levels.push_back(std::make_unique<ScratchLists>());
        }
        m_lists = s_levels[s_depth++].get();
        m_lists->changed.clear();
        m_lists->stack.clear();
        m_lists->components.clear();
        m_lists->copies.clear();
    }
    ~ScratchScope() { --s_depth; }
    ScratchScope(const ScratchScope&) = delete;
    ScratchScope& operator=(const ScratchScope&) = delete;

    ScratchLists& lists() { return *m_lists; }

private:
    static thread_local std::vector<std::unique_ptr<ScratchLists>> s_levels;
    static thread_local std::size_t s_depth;
    ScratchLists* m_lists;
};

thread_local std::vector<std::unique_ptr<ScratchLists>> ScratchScope::s_levels;
thread_local std::size_t ScratchScope::s_depth = 0;

}  // namespace

namespace detail {

void ComponentSet::add(const Component* c) {
    m_items.push_back(c);
    m_sorted = false;
    m_bits.set(bit(c));
}

bool ComponentSet::contains(const Component* c) const {
    // A clear bit proves that the component was not added; a set one may come from another
    // component sharing the bit, so the search decides.
    if (!m_bits.test(bit(c))) {
        return false;
    }
    if (!m_sorted) {
        std::sort(m_items.begin(), m_items.end());
        m_sorted = true;
    }
    return std::binary_search(m_items.begin(), m_items.end(), c);
}

void ComponentSet::clear() {
    m_items.clear();
    m_sorted = true;
    m_bits.reset();
}

}  // namespace detail

// The effects' generator takes a seed of its own, so that its draws differ from the game's.
World::World(std::uint32_t seed)
    : m_random(seed),
      m_effects_random(seed ^ 0x9e3779b9u),
      m_scheduler(m_clock),
      m_templates(*this) {
    // Room for what a busy frame destroys (the sounds and effects of a crowd under fire), so
    // that a frame destroying more than any before allocates nothing.
    constexpr std::size_t kDestroyRoom = 256;
    m_died.reserve(kDestroyRoom);
    // Room in each frame pass for a battle's components, so that the sounds and effects that
    // join a pass in play never grow it: the fight of 100 zombies against 30 defences runs
    // about 1,100 in its update pass.
    constexpr std::size_t kPassRoom = 4096;
    for (auto* list : {&m_update, &m_late, &m_fixed}) {
        list->reserve(kPassRoom);
    }
    for (auto* list : {&m_dead_objects, &m_pending_objects, &m_taken_objects}) {
        list->reserve(kDestroyRoom);
    }
    for (auto* list : {&m_dead_components, &m_pending_components, &m_taken_components}) {
        list->reserve(kDestroyRoom);
    }
}

World::~World() {
    clear();
}

void World::clear() {
    // A copy, since destroy_immediate takes each root out of m_roots. The pointers in it stay
    // valid: objects are released in complete_destruction, called last.
    for (SceneObject* root : std::vector<SceneObject*>(m_roots)) {
        destroy_immediate(*root);
    }
    for (SceneObject* pending : std::vector<SceneObject*>(m_pending_objects)) {
        destroy_immediate(*pending);
    }
    complete_destruction();
}

// ---- objects ----------------------------------------------------------------------------

SceneObject& World::make_object(std::string name, SceneObject* parent, ObjectKind kind) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name), kind);
    SceneObject& o = *owned;
    o.m_slot = m_objects.size();
    m_objects.push_back(std::move(owned));
    if (parent) {
        o.m_transform.m_parent = &parent->m_transform;
        parent->m_transform.m_children.push_back(&o.m_transform);
        o.m_active_in_hierarchy = parent->m_active_in_hierarchy;
    } else if (kind == ObjectKind::live) {
        // A prototype without a parent is in no list of roots, so searches and scene loads do not
        // meet it.
        m_roots.push_back(&o);
    }
    return o;
}

SceneObject& World::create_object(std::string name, SceneObject* parent) {
    return make_object(std::move(name), parent, parent ? parent->m_kind : ObjectKind::live);
}

void World::enter_component(Component& c) {
    // A kind's method table is built on its first use; build it now, while something is being
    // made, rather than at the first call in play.
    c.methods();
    // Numbers grow in the order of entry; they order the start hooks and break ties in the passes.
    c.m_sequence = ++m_next_sequence;
    c.m_order = c.execution_order();
    m_new.push_back(&c);
}

void World::register_component(Component& c) {
    enter_component(c);
    // Within a batch no creation hook runs yet, so that on_create finds the hierarchy complete.
    // Otherwise a component on an inactive object waits for set_active_in_hierarchy.
    if (m_batch_depth > 0) {
        c.m_in_batch = true;
        m_batch_components.push_back(&c);
    } else if (c.object().active_in_hierarchy()) {
        run_creation(c);
    }
}

// Brings a component as far as its state allows, and calling it again repeats nothing: on_create
// runs once, on_enable when the component is not running yet. It does not check activity before
// on_create, so callers must.
void World::run_creation(Component& c) {
    if (c.m_dead || c.m_destroying) {
        return;
    }
    if (!c.m_created) {
        c.m_created = true;
        guarded([&] { return describe(c, "on_create"); }, [&] { c.on_create(); });
    }
    // Tested after on_create, which may have disabled or destroyed the component or switched its
    // object off.
    if (c.m_enabled && !c.m_running && !c.m_destroying && c.object().active_in_hierarchy()) {
        enable_component(c);
    }
}

void World::enable_component(Component& c) {
    // Set before the hook, so that an on_enable that leads back here through run_creation does not
    // enable the component twice.
    c.m_running = true;
    c.refresh_dispatch();
    if (!c.m_started) {
        m_woken.push_back(&c);
    }
    guarded([&] { return describe(c, "on_enable"); }, [&] { c.on_enable(); });
}

void World::disable_component(Component& c) {
    c.m_running = false;
    c.refresh_dispatch();
    guarded([&] { return describe(c, "on_disable"); }, [&] { c.on_disable(); });
}

namespace {
// Lists parents before their children, depth first in sibling order; bring_in depends on it when
// passing activity down.
void collect_subtree(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (Transform* child : o.transform().children()) {
        collect_subtree(child->object(), out);
    }
}
}  // namespace

// Makes an inactive, reused object count as newly made: its components get new sequence numbers
// and so move behind older ones of the same order in the passes. An active object is left as it
// is.
void World::renew(SceneObject& object) {
    if (object.active_in_hierarchy() || object.is_prototype()) {
        return;
    }
    ScratchScope scope;
    std::vector<SceneObject*>& subtree = scope.lists().stack;
    collect_subtree(object, subtree);
    for (SceneObject* o : subtree) {
        for (const auto& c : o->m_components) {
            if (c->m_dead || c->m_destroying) {
                continue;
            }
            c->m_sequence = ++m_next_sequence;
            // The new number no longer fits the component's place in the sorted passes. m_renewed
            // keeps run_pass off it and tells merge_new_components to take it out and insert it
            // anew; one still in m_new from its making is in no pass yet and needs no flag.
            if (!c->m_renewed && std::find(m_new.begin(), m_new.end(), c.get()) == m_new.end()) {
                c->m_renewed = true;
                m_new.push_back(c.get());
            }
            guarded([&] { return describe(*c, "on_renew"); }, [&] { c->on_renew(); });
        }
    }
}

void World::set_active_in_hierarchy(SceneObject& object, bool active) {
    // Flags first for the whole subtree, so every hook sees the final state.
    ScratchScope scope;
    std::vector<SceneObject*>& changed = scope.lists().changed;
    std::vector<SceneObject*>& stack = scope.lists().stack;
    stack.push_back(&object);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o != &object && !o->m_active_self) {
            continue;  // stays inactive, and so does everything below it
        }
        o->m_active_in_hierarchy = active;
        changed.push_back(o);
        auto& children = o->m_transform.m_children;
        // Pushed in reverse, so that the first child is popped first and the hooks run in sibling
        // order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back(&(*it)->object());
        }
    }
    if (object.is_prototype()) {
        return;
    }
    std::vector<Component*>& components = scope.lists().components;
    for (SceneObject* o : changed) {
        // Copied for each object, since a hook may add components to the object while the loop
        // runs.
        components.clear();
        for (const auto& c : o->m_components) {
            components.push_back(c.get());
        }
        for (Component* c : components) {
            if (active) {
                // An earlier hook may have switched the object off again, in which case the nested
                // call has dealt with it. Components in a batch wait for finish_batch.
                if (!c->m_in_batch && o->m_active_in_hierarchy) {
                    run_creation(*c);
                }
            } else {
                m_scheduler.stop_all(*c);
                if (c->m_running && !o->m_active_in_hierarchy) {
                    disable_component(*c);
                }
            }
        }
    }
}

SceneObject& World::instantiate(const SceneObject& original, SceneObject* parent) {
    return copy_hierarchy(original, parent, parent ? parent->m_kind : ObjectKind::live);
}

SceneObject& World::make_kept_copy(const SceneObject& original) {
    SceneObject& kept = copy_hierarchy(original, nullptr, ObjectKind::prototype);
    reserve_room(kept);
    return kept;
}

void World::reserve_room(SceneObject& object) {
    for (const auto& c : object.m_components) {
        c->reserve_room();
    }
    for (Transform* child : object.m_transform.m_children) {
        reserve_room(child->object());
    }
}

// A kept copy is a prototype root: neither in the roots nor under a parent.
SceneObject& World::bring_in(SceneObject& kept, SceneObject* parent) {
    // Turns a kept copy into a live object without copying: it is linked in, kind and activity are
    // passed down, then its components are entered and created. The flags of the whole subtree are
    // in place before the first hook runs.
    ScratchScope scope;
    std::vector<SceneObject*>& subtree = scope.lists().stack;
    std::vector<Component*>& made = scope.lists().components;
    collect_subtree(kept, subtree);
    if (parent) {
        kept.m_transform.m_parent = &parent->m_transform;
        parent->m_transform.m_children.push_back(&kept.m_transform);
    } else {
        m_roots.push_back(&kept);
    }
    kept.m_transform.mark_dirty();
    // The subtree lists each object after its parent, so that each takes its parent's state.
    for (SceneObject* o : subtree) {
        o->m_kind = ObjectKind::live;
        const SceneObject* up = o->parent();
        o->m_active_in_hierarchy = o->m_active_self && (!up || up->m_active_in_hierarchy);
    }
    const bool batched = m_batch_depth > 0;
    for (SceneObject* o : subtree) {
        for (const auto& c : o->m_components) {
            enter_component(*c);
            if (batched) {
                c->m_in_batch = true;
                m_batch_components.push_back(c.get());
            } else {
                made.push_back(c.get());
            }
        }
    }
    // A second loop, so that all components have their numbers before a hook can make others.
    // Activity is asked afresh because a hook may have switched an object off.
    for (Component* c : made) {
        if (c->object().active_in_hierarchy()) {
            run_creation(*c);
        }
    }
    return kept;
}

void World::drop_kept(SceneObject& kept) {
    ScratchScope scope;
    std::vector<SceneObject*>& subtree = scope.lists().stack;
    collect_subtree(kept, subtree);
    for (SceneObject* o : subtree) {
        // destroy ignores prototypes, so the kind has to change first.
        o->m_kind = ObjectKind::live;
    }
    destroy(kept);
}

SceneObject& World::copy_hierarchy(const SceneObject& original, SceneObject* parent,
                                   ObjectKind kind) {
    // Declared first and so destroyed last: with no batch around it, the creation hooks run as the
    // function returns, after the Refs have been pointed at the copies and the scratch lists given
    // back.
    Batch batch(*this);
    ScratchScope scope;
    CopyPairs& map = scope.lists().copies;
    std::vector<Component*>& copies = scope.lists().components;

    auto copy_tree = [&](auto& self, const SceneObject& src,
                         SceneObject* dst_parent) -> SceneObject& {
        SceneObject& o = make_object(src.name(), dst_parent, kind);
        map.emplace_back(&src, &o);
        o.m_tag = src.m_tag;
        o.m_layer = src.m_layer;
        o.m_active_self = src.m_active_self;
        o.m_active_in_hierarchy =
            o.m_active_self && (!dst_parent || dst_parent->m_active_in_hierarchy);
        // Written straight to the fields: a new transform starts out dirty with a stale local
        // matrix, so nothing needs marking.
        o.m_transform.m_local_position = src.m_transform.m_local_position;
        o.m_transform.m_local_rotation = src.m_transform.m_local_rotation;
        o.m_transform.m_local_scale = src.m_transform.m_local_scale;
        for (const auto& c : src.m_components) {
            // A component on its way out is not copied and enters no pair, so Refs to it keep
            // leading to the original.
            if (c->m_destroying) {
                continue;
            }
            std::unique_ptr<Component> copy = c->clone();
            map.emplace_back(c.get(), copy.get());
            copies.push_back(copy.get());
            o.attach(std::move(copy));
        }
        for (Transform* child : src.m_transform.m_children) {
            if (!child->object().m_destroying) {
                self(self, child->object(), &o);
            }
        }
        return o;
    };
    SceneObject& root = copy_tree(copy_tree, original, parent);
    root.m_name += "(Clone)";
    // The binary search in CopyRemap needs the pairs sorted. Remapping waits until the whole tree
    // exists, since a component may refer to one copied after it.
    std::sort(map.begin(), map.end());
    CopyRemap remap(map);
    for (Component* c : copies) {
        c->visit_refs(remap);
    }
    return root;
}

SceneObject& World::instantiate(const SceneObject& original, Vec3 position, const Quat& rotation,
                                SceneObject* parent) {
    // Keeps the creation hooks back until the pose is set; the batch inside copy_hierarchy is then
    // a nested one and runs nothing.
    Batch batch(*this);
    SceneObject& copy = instantiate(original, parent);
    copy.transform().set_position_and_rotation(position, rotation);
    return copy;
}

void World::mark_destroying(SceneObject& object) {
    ++m_destroy_count;
    object.m_destroying = true;
    for (const auto& c : object.m_components) {
        c->m_destroying = true;
        c->refresh_dispatch();
        m_scheduler.stop_all(*c);
    }
    for (Transform* child : object.m_transform.m_children) {
        mark_destroying(child->object());
    }
}

// Works in two steps: the subtree is marked and unlinked now, so searches from the roots no longer
// reach it, while on_disable and on_destroy wait for complete_destruction at the end of the frame.
// A second call does nothing.
void World::destroy(SceneObject& object) {
    if (object.m_destroying || object.is_prototype()) {
        return;
    }
    mark_destroying(object);
    object.m_transform.detach_from_parent();
    m_pending_objects.push_back(&object);
    tell_destroy_watches();
}

void World::destroy(SceneObject& object, float delay) {
    if (delay <= 0.0f) {
        destroy(object);
        return;
    }
    // Held by Ref rather than by pointer, as the object may be gone before the delay is over.
    m_delayed.push_back(DelayedDestroy{Ref<SceneObject>(object),
                                       m_clock.time_precise() + static_cast<double>(delay)});
}

void World::destroy(Component& component) {
    if (component.m_destroying || component.object().is_prototype()) {
        return;
    }
    ++m_destroy_count;
    component.m_destroying = true;
    component.refresh_dispatch();
    m_scheduler.stop_all(component);
    m_pending_components.push_back(&component);
    tell_destroy_watches();
}

// Runs the hooks within the call, yet the memory stays until complete_destruction, so pointers
// held by loops further up the stack can still be read.
void World::destroy_immediate(SceneObject& object) {
    if (object.is_prototype()) {
        return;
    }
    if (!object.m_destroying) {
        mark_destroying(object);
        object.m_transform.detach_from_parent();
    } else {
        std::erase(m_pending_objects, &object);
    }
    destroy_now(object);
    tell_destroy_watches();
}

void World::tell_destroy_watches() {
    if (m_told_destroys == m_destroy_count) {
        return;
    }
    // Noted before the calls: a watch that destroys something raises the count and starts a round
    // of its own, and without that there is no further round. Destroying a subtree of ten objects
    // gives one round here, not ten.
    m_told_destroys = m_destroy_count;
    for (std::size_t i = 0; i < m_destroy_watches.size(); ++i) {
        m_destroy_watches[i]->destroys_moved();
    }
}

void World::add_destroy_watch(DestroyWatch& watch) {
    if (std::find(m_destroy_watches.begin(), m_destroy_watches.end(), &watch) ==
        m_destroy_watches.end()) {
        m_destroy_watches.push_back(&watch);
    }
}

void World::remove_destroy_watch(DestroyWatch& watch) {
    std::erase(m_destroy_watches, &watch);
}

void World::destroy_now(SceneObject& object) {
    if (object.m_dead_hooks_done) {
        return;
    }
    ++m_destroy_count;
    ScratchScope scope;
    std::vector<SceneObject*>& subtree = scope.lists().stack;
    collect_subtree(object, subtree);
    // The whole subtree is disabled before the first on_destroy, so that a component being
    // destroyed finds no other part of it still running.
    for (SceneObject* o : subtree) {
        o->m_dead_hooks_done = true;
        for (const auto& c : o->m_components) {
            m_scheduler.forget(*c);
            if (c->m_running) {
                disable_component(*c);
            }
        }
    }
    for (SceneObject* o : subtree) {
        for (const auto& c : o->m_components) {
            if (c->m_created && !c->m_dead) {
                guarded([&] { return describe(*c, "on_destroy"); }, [&] { c->on_destroy(); });
            }
            // Timed calls made by on_destroy itself must not outlive it either.
            m_scheduler.forget(*c);
            c->m_dead = true;
            c->expire();
        }
        o->expire();
        m_dead_objects.push_back(o);
    }
    m_lists_dirty = true;
}

void World::destroy_component_now(Component& c) {
    if (c.m_dead) {
        return;
    }
    ++m_destroy_count;
    m_scheduler.forget(c);
    if (c.m_running) {
        disable_component(c);
    }
    if (c.m_created) {
        guarded([&] { return describe(c, "on_destroy"); }, [&] { c.on_destroy(); });
    }
    m_scheduler.forget(c);
    c.m_dead = true;
    c.expire();
    m_dead_components.push_back(&c);
    m_lists_dirty = true;
}

void World::complete_destruction() {
    // Each list is taken whole, so that what its hooks destroy waits for the next round; the
    // lists swap their room rather than give it up, so that a frame's destroying allocates
    // nothing once they have grown.
    while (!m_pending_objects.empty() || !m_pending_components.empty()) {
        m_taken_objects.swap(m_pending_objects);
        for (SceneObject* o : m_taken_objects) {
            destroy_now(*o);
        }
        m_taken_objects.clear();
        m_taken_components.swap(m_pending_components);
        for (Component* c : m_taken_components) {
            destroy_component_now(*c);
        }
        m_taken_components.clear();
    }
    tell_destroy_watches();
    if (!m_lists_dirty) {
        return;
    }
    m_lists_dirty = false;
    // The lists hold every running or waiting component: the dead are told by address, from
    // the few that died, rather than by reading every component.
    m_died.clear();
    for (const Component* c : m_dead_components) {
        m_died.add(c);
    }
    for (const SceneObject* o : m_dead_objects) {
        for (const auto& c : o->m_components) {
            m_died.add(c.get());
        }
    }
    auto dead = [this](Component* c) { return m_died.contains(c); };
    for (auto* list : {&m_update, &m_late, &m_fixed, &m_new, &m_woken, &m_batch_components}) {
        // The frame lists must let go of the dead before the memory is freed below. They shrink
        // here, so this must not run while run_pass walks one of them.
        std::erase_if(*list, dead);
    }
    m_taken_components.swap(m_dead_components);
    for (Component* c : m_taken_components) {
        SceneObject& o = c->object();
        // When the object is dead too, its components go with it in release_object. Components are
        // handled before objects because the object read here must still exist.
        if (!o.m_dead_hooks_done) {
            o.erase_component(*c);
        }
    }
    m_taken_components.clear();
    m_taken_objects.swap(m_dead_objects);
    for (SceneObject* o : m_taken_objects) {
        release_object(*o);
    }
    m_taken_objects.clear();
}

void World::release_object(SceneObject& object) {
    std::size_t slot = object.m_slot;
    std::size_t last = m_objects.size() - 1;
    // The last object fills the gap and has its slot corrected: of five objects, releasing slot 1
    // moves the one in slot 4 there and leaves four. The order of m_objects therefore means
    // nothing.
    if (slot != last) {
        std::swap(m_objects[slot], m_objects[last]);
        m_objects[slot]->m_slot = slot;
    }
    m_objects.pop_back();
}

void World::keep_across_loads(SceneObject& object) {
    // build_scene looks at the flag on roots alone, so a request for a child keeps its whole tree.
    object.transform().root().object().m_keep_across_loads = true;
}

// ---- searches ---------------------------------------------------------------------------

namespace {
SceneObject* search(SceneObject& o, const std::function<bool(SceneObject&)>& match) {
    if (!o.active_in_hierarchy()) {
        return nullptr;
    }
    if (match(o)) {
        return &o;
    }
    for (Transform* child : o.transform().children()) {
        if (SceneObject* found = search(child->object(), match)) {
            return found;
        }
    }
    return nullptr;
}
}  // namespace

SceneObject* World::find(std::string_view name) const {
    for (SceneObject* root : m_roots) {
        if (SceneObject* o = search(*root, [&](SceneObject& x) { return x.name() == name; })) {
            return o;
        }
    }
    return nullptr;
}

SceneObject* World::find_path(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (SceneObject* root : m_roots) {
        if (root->name() == first) {
            if (slash == std::string_view::npos) {
                return root;
            }
            // A miss goes on to the next root of the same name. Unlike find, this does not ask
            // whether the root is active.
            if (SceneObject* o = root->find_child(path.substr(slash + 1))) {
                return o;
            }
        }
    }
    return nullptr;
}

SceneObject* World::find_with_tag(std::string_view tag) const {
    for (SceneObject* root : m_roots) {
        if (SceneObject* o = search(*root, [&](SceneObject& x) { return x.compare_tag(tag); })) {
            return o;
        }
    }
    return nullptr;
}

std::vector<SceneObject*> World::find_all_with_tag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (SceneObject* root : m_roots) {
        search(*root, [&](SceneObject& x) {
            if (x.compare_tag(tag)) {
                out.push_back(&x);
            }
            return false;
        });
    }
    return out;
}

// ---- scenes -----------------------------------------------------------------------------

void World::build_scene(std::string_view name, KeptObjects kept) {
    // A copy, since destroying changes m_roots; the test of m_destroying passes over a root that
    // an earlier root's hook has destroyed.
    for (SceneObject* root : std::vector<SceneObject*>(m_roots)) {
        if ((kept == KeptObjects::go || !root->m_keep_across_loads) && !root->m_destroying) {
            destroy_immediate(*root);
        }
    }
    // Changed after the loop, so that the hooks it ran still saw the old scene's name.
    m_scene_name = std::string(name);
    const SceneRegistry::Builder* builder = m_scenes.find(name);
    // Creation hooks wait until the builder has made everything, so that they can find one
    // another's objects.
    Batch batch(*this);
    guarded([&] { return "scene builder " + m_scene_name; }, [&] { (*builder)(*this); });
}

bool World::load_scene(std::string_view name) {
    if (!m_scenes.contains(name)) {
        DebugLog::write("scene not found: " + std::string(name));
        trace_scene(name, "failed");
        return false;
    }
    trace_scene(name, "load");
    build_scene(name);
    trace_scene(name, "loaded");
    return true;
}

std::shared_ptr<const SceneLoad> World::load_scene_async(std::string_view name, KeptObjects kept) {
    auto load = std::make_shared<SceneLoad>();
    load->name = std::string(name);
    if (!m_scenes.contains(name)) {
        DebugLog::write("scene not found: " + load->name);
        load->failed = true;
        trace_scene(name, "failed");
        return load;
    }
    trace_scene(name, "load");
    // Asked for in frame 10, the load is due in 11: the check at the end of frame 10 passes over
    // it, and the one at the end of frame 11 builds the scene. The caller watches done in the
    // shared record.
    m_pending_loads.push_back(PendingLoad{load, m_clock.frame_count() + 1, kept});
    return load;
}

void World::run_pending_loads() {
    while (!m_pending_loads.empty() && m_pending_loads.front().frame <= m_clock.frame_count()) {
        // Copied and taken out of the queue before building, as the builder may ask for another
        // load; that one is due a frame later and so stops the loop.
        PendingLoad pending = m_pending_loads.front();
        m_pending_loads.erase(m_pending_loads.begin());
        build_scene(pending.load->name, pending.kept);
        pending.load->done = true;
        trace_scene(pending.load->name, "loaded");
    }
}

// ---- the frame --------------------------------------------------------------------------

void World::merge_new_components() {
    auto insert = [](std::vector<Component*>& list, Component* c) {
        auto before = [](const Component* a, const Component* b) {
            return a->m_order != b->m_order ? a->m_order < b->m_order
                                            : a->m_sequence < b->m_sequence;
        };
        if (list.empty() || !before(c, list.back())) {
            list.push_back(c);
        } else {
            list.insert(std::upper_bound(list.begin(), list.end(), c, before), c);
        }
    };
    // The renewed components leave the passes before anything is inserted: their numbers have
    // changed, and a list holding one out of place is no longer sorted for upper_bound.
    for (Component* c : m_new) {
        if (c->m_renewed) {
            c->m_renewed = false;
            for (auto* list : {&m_update, &m_late, &m_fixed}) {
                if (auto at = std::find(list->begin(), list->end(), c); at != list->end()) {
                    list->erase(at);
                }
            }
        }
    }
    for (Component* c : m_new) {
        if (c->m_dead) {
            continue;
        }
        unsigned passes = c->passes();
        if (passes & pass_update) {
            insert(m_update, c);
        }
        if (passes & pass_late_update) {
            insert(m_late, c);
        }
        if (passes & pass_fixed_update) {
            insert(m_fixed, c);
        }
    }
    m_new.clear();
}

// The start queue's order: the component made first comes out first.
bool World::made_later(const Component* a, const Component* b) {
    // The heap functions keep the greatest on top; treating the later one as the smaller brings
    // the lowest number up.
    return a->m_sequence > b->m_sequence;
}

void World::run_start() {
    // Components start in the order they were made. One woken by a start hook joins this pass
    // when it comes later in that order and was made before the pass began; the others wait
    // for the next frame's pass.
    if (m_woken.empty()) {
        return;
    }
    const std::uint64_t made_before = m_next_sequence;
    std::swap(m_woken, m_starting);
    std::make_heap(m_starting.begin(), m_starting.end(), made_later);
    while (!m_starting.empty()) {
        std::pop_heap(m_starting.begin(), m_starting.end(), made_later);
        Component* c = m_starting.back();
        m_starting.pop_back();
        // One named twice has started already; one no longer running is woken again when it
        // runs again.
        if (c->m_started || c->m_dead || !c->m_running || c->m_destroying) {
            continue;
        }
        c->m_started = true;
        c->refresh_dispatch();
        guarded([&] { return describe(*c, "on_start"); }, [&] { c->on_start(); });
        take_woken_into_start(c->m_sequence, made_before);
    }
}

void World::take_woken_into_start(std::uint64_t after, std::uint64_t up_to) {
    auto joins = [&](const Component* c) {
        // With number 5 just started and 9 the highest when the pass began, a woken 7 joins, while
        // 3 and 10 stay in m_woken for the next frame.
        return c->m_sequence > after && c->m_sequence <= up_to;
    };
    for (Component* c : m_woken) {
        if (joins(c)) {
            m_starting.push_back(c);
            std::push_heap(m_starting.begin(), m_starting.end(), made_later);
        }
    }
    std::erase_if(m_woken, joins);
}

void World::run_pass(std::vector<Component*>& list, unsigned pass) {
    // Nothing may add to or erase from the list during the pass: new components collect in m_new
    // and dead ones stay until complete_destruction, so the pointers hold.
    for (Component* c : list) {
        if (!c->m_dispatch || c->m_renewed) {
            continue;
        }
        // Caught for each component, so that one failing hook does not keep the rest of the pass
        // from running.
        try {
            switch (pass) {
                case pass_update:
                    c->update();
                    break;
                case pass_late_update:
                    c->late_update();
                    break;
                default:
                    c->fixed_update();
                    break;
            }
        } catch (const std::exception& e) {
            DebugLog::write("exception in " + describe(*c, pass_name(pass)) + ": " + e.what());
        } catch (...) {
            DebugLog::write("exception in " + describe(*c, pass_name(pass)) + ": unknown");
        }
    }
}

const char* World::pass_name(unsigned pass) {
    switch (pass) {
        case pass_update:
            return "update";
        case pass_late_update:
            return "late_update";
        default:
            return "fixed_update";
    }
}

void World::run_fixed_steps() {
    // The accumulator sums in double so that a long run does not drift; the systems get the
    // step as the clock holds it.
    const float step = m_clock.fixed_delta_time();
    m_fixed_accumulator += static_cast<double>(m_clock.delta_time());
    // With a step of 0.02 and a frame of 0.05 this runs twice and carries about 0.01 into the next
    // frame; a short frame may run none. The step must be above zero for the loop to end.
    while (m_fixed_accumulator >= static_cast<double>(step)) {
        m_fixed_accumulator -= static_cast<double>(step);
        run_pass(m_fixed, pass_fixed_update);
        for (WorldSystem* system : m_systems) {
            system->fixed_step(step);
        }
    }
}

void World::run_delayed_destroys() {
    double now = m_clock.time_precise();
    // The index stays put after an erase, since the next entry has moved into its place. What is
    // destroyed here gets its hooks in the same frame's complete_destruction.
    for (std::size_t i = 0; i < m_delayed.size();) {
        if (m_delayed[i].due <= now) {
            if (SceneObject* o = m_delayed[i].object.get()) {
                destroy(*o);
            }
            m_delayed.erase(m_delayed.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// The order of the phases decides when a new component is first called. One made on an active
// object during update in frame 10, outside a batch, gets its creation hooks at once but is
// merged, started and first updated in frame 11; no fixed_update reaches it before frame 12, as
// the fixed steps run before the merge.
void World::step(float real_seconds, const std::function<void()>& draw) {
    m_clock.begin_frame(real_seconds);
    if (Trace* trace = Trace::active()) {
        trace->stamp(m_clock.frame_count(), m_clock.time_precise(), m_clock.real_time_precise());
    }
    run_fixed_steps();
    merge_new_components();
    run_start();
    run_pass(m_update, pass_update);
    m_scheduler.run_routines();
    m_scheduler.run_timed_calls();
    for (WorldSystem* system : m_systems) {
        system->animate(m_clock.delta_time());
    }
    run_pass(m_late, pass_late_update);
    if (draw) {
        draw();
    }
    m_scheduler.run_end_of_frame();
    run_delayed_destroys();
    // Placed after the passes, the scheduler and the drawing, when none of their loops holds a
    // pointer to what is freed.
    complete_destruction();
    // Last, so that a new scene is built outside the passes; its start hooks run in the next
    // frame.
    run_pending_loads();
}

void World::add_system(WorldSystem& system) {
    // Held by plain pointer and called once in each phase however often it is added; a system must
    // be removed before it goes away.
    if (std::find(m_systems.begin(), m_systems.end(), &system) == m_systems.end()) {
        m_systems.push_back(&system);
    }
}

void World::remove_system(WorldSystem& system) {
    std::erase(m_systems, &system);
}

std::size_t detail::next_service_slot() {
    static std::size_t count = 0;
    return count++;
}

void* World::service_ptr(std::type_index type) const {
    // A service not found by its slot. One type's name is one string in the program, so
    // comparing where the names lie finds it without comparing the names of all the others;
    // the full comparison is left for a type whose name lies elsewhere (another module's).
    for (const auto& [t, ptr] : m_services) {
        if (t.name() == type.name()) {
            return ptr;
        }
    }
    for (const auto& [t, ptr] : m_services) {
        if (t == type) {
            return ptr;
        }
    }
    return nullptr;
}

// ---- batches ----------------------------------------------------------------------------

World::Batch::Batch(World& world) : m_world(world) {
    ++m_world.m_batch_depth;
}

World::Batch::~Batch() {
    // Batches nest by count, so the hooks run when the outermost one closes.
    if (--m_world.m_batch_depth == 0) {
        m_world.finish_batch();
    }
}

void World::finish_batch() {
    // Taken out first: the hooks below run with no batch open and may open one of their own, which
    // would fill this list again.
    auto components = std::exchange(m_batch_components, {});
    // The flags are cleared before the first hook, so that a hook switching on an object from this
    // batch gets its components created at once; run_creation below then finds them done.
    for (Component* c : components) {
        c->m_in_batch = false;
    }
    for (Component* c : components) {
        if (!c->m_dead && c->object().active_in_hierarchy()) {
            run_creation(*c);
        }
    }
}

}  // namespace engine
