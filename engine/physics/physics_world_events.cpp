/*
 * Turns what Bullet found in a collision pass into enter, stay and exit calls on components.
 * collect_touching gathers the pairs from manifolds and sensed spheres into found, sorted by
 * serial; list_events compares them with touching, the pairs of the step before; deliver_events
 * calls the hooks and makes found the new touching. The three have to run in that order, with
 * neither list altered between listing and delivery, because events hold indexes into them. Pairs
 * hold plain pointers to proxies, so a destroyed collider is marked dead and freed later.
 */
#include "engine/physics/physics_world_impl.h"

#include <iterator>

#include "engine/base/guard.h"
#include "engine/base/log.h"

namespace engine {

void PhysicsWorld::Impl::collect_touching() {
    found.clear();
    contact_sets.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // A crowd keeps many manifolds of pairs whose boxes overlap and shapes do not: those are
        // passed over before their objects are read.
        if (m->getNumContacts() == 0) {
            continue;
        }
        const Entry* e0 = entry_of(m->getBody0());
        const Entry* e1 = entry_of(m->getBody1());
        if (!e0 || !e1) {
            continue;
        }
        // A body's manifold is one of a child's (a part's): its points name the child.
        const btManifoldPoint& first = m->getContactPoint(0);
        ColliderProxy* c0 = collider_at(*e0, first.m_index0);
        ColliderProxy* c1 = collider_at(*e1, first.m_index1);
        // The broad phase lets body pairs through without weighing their parts' filters and
        // triggers, so the two colliders named by the contact are checked here.
        if (!c0 || !c1 || ((e0->body || e1->body) && !reports(*c0, *c1))) {
            continue;
        }
        TouchingPair pair;
        pair.set(c0, c1);
        // Bullet orders the two objects its own way and a pair goes by serial. When they differ,
        // the points trade sides and the normal turns round: (0, 1, 0) becomes (0, -1, 0).
        const bool swap = pair.a != c0;
        pair.trigger = pair.a->trigger || pair.b->trigger;
        pair.contacts = static_cast<std::uint32_t>(contact_sets.size());
        ContactSet& set = contact_sets.emplace_back();
        for (int k = 0; k < m->getNumContacts() && pair.count < Collision::max_contacts; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Manifolds also keep points that are slightly apart. With a tolerance of 0.01, a gap
            // of 0.005 counts as touching and one of 0.02 does not.
            if (pt.getDistance() >= touch_tolerance) {
                continue;
            }
            int n = pair.count++;
            // Bullet's normal points from body 1 towards body 0.
            set.on_a[n] = swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA();
            set.on_b[n] = swap ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB();
            set.normal[n] = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            set.separation[n] = pt.getDistance();
        }
        if (pair.count > 0) {
            found.push_back(pair);
        } else {
            contact_sets.pop_back();
        }
    }
    found.insert(found.end(), dispatcher.sensed.begin(), dispatcher.sensed.end());
    dispatcher.sensed.clear();
    // Sorted before carrying, because the merge there needs both lists in order; the carried pairs
    // keep the order of touching.
    std::sort(found.begin(), found.end());
    carry_still_pairs();
    // Two bodies of several parts can have more than one manifold naming the same two colliders.
    // Sorting put these side by side, and one is kept with its own points.
    found.erase(std::unique(found.begin(), found.end(),
                            [](const TouchingPair& x, const TouchingPair& y) { return x.same(y); }),
                found.end());
}

// Runs once the pass is counted: the pass it asks about is the one before the count.
void PhysicsWorld::Impl::carry_still_pairs() {
    carried.clear();
    // The near callback used the count as it stood during the pass. A collider stamped 5 and
    // tested in that pass counts as changed against 5, but would look still against 6, and an old
    // touch could then outlive a test that found the pair apart.
    const std::uint64_t pass = dispatcher.passes - 1;
    for (const TouchingPair& p : touching) {
        // Sensed alone and unchanged since, the pair was passed over by the near callback and
        // touches as it did. The broad phase drops a pair only when one of them moved, but a
        // pair it no longer holds is not touching whatever the last answer was.
        if (p.sensed_alone && unchanged_pair(*p.a, *p.b, pass) && in_broadphase_pair(*p.a, *p.b)) {
            carried.push_back(p);
        }
    }
    if (carried.empty()) {
        return;
    }
    if (found.empty()) {
        found.swap(carried);
        return;
    }
    merged.clear();
    std::merge(found.begin(), found.end(), carried.begin(), carried.end(),
               std::back_inserter(merged));
    found.swap(merged);
}

void PhysicsWorld::Impl::drop_dead_pairs() {
    // Reads the proxies, so it has to run before bury_dead frees them. The order list_events needs
    // is kept.
    std::erase_if(touching, [](const TouchingPair& p) { return p.a->dead || p.b->dead; });
}

// Walks both sorted lists at once. With touching 1-2, 1-5 and found 1-2, 3-4 it lists a stay for
// 1-2, an exit for 1-5 and an enter for 3-4. A stay points into found, where this step's contacts
// are.
void PhysicsWorld::Impl::list_events() {
    events.clear();
    std::size_t i = 0, k = 0;
    while (i < touching.size() || k < found.size()) {
        if (k == found.size() || (i < touching.size() && touching[i] < found[k])) {
            events.push_back({Phase::exit, false, i++});
        } else if (i == touching.size() || found[k] < touching[i]) {
            events.push_back({Phase::enter, true, k++});
        } else {
            events.push_back({Phase::stay, true, k++});
            ++i;
        }
    }
}

Vec3 PhysicsWorld::Impl::velocity_of(const ColliderProxy& p) {
    return p.body ? from_bt(p.body->approach_velocity) : Vec3::zero();
}

Collision PhysicsWorld::Impl::collision_for(const TouchingPair& pair, bool for_a,
                                            const ContactSet* points) {
    const ColliderProxy& self = for_a ? *pair.a : *pair.b;
    const ColliderProxy& other = for_a ? *pair.b : *pair.a;
    Collision c;
    c.collider = other.collider;
    c.object = other.object;
    c.rigidbody = other.body ? other.body->body : nullptr;
    // The other's motion as seen from the receiver: one moving at (0, 0, 5) into a still wall gets
    // (0, 0, -5).
    c.relative_velocity = velocity_of(other) - velocity_of(self);
    if (points) {
        c.contact_count = pair.count;
        for (int n = 0; n < pair.count; ++n) {
            // The receiver gets the point on the other's surface and a normal towards itself: for
            // a box on the ground it points up, for the ground down.
            c.contacts[n].point = from_bt(for_a ? points->on_b[n] : points->on_a[n]);
            c.contacts[n].normal = from_bt(for_a ? points->normal[n] : -points->normal[n]);
            c.contacts[n].separation = points->separation[n];
        }
    }
    return c;
}

void PhysicsWorld::Impl::call(Component& c, Phase phase, const TouchingPair& pair, bool for_a,
                              const Collision* collision) {
    Collider& other = for_a ? *pair.b->collider : *pair.a->collider;
    switch (phase) {
        case Phase::enter:
            collision ? c.on_collision_enter(*collision) : c.on_trigger_enter(other);
            break;
        case Phase::stay:
            collision ? c.on_collision_stay(*collision) : c.on_trigger_stay(other);
            break;
        case Phase::exit:
            collision ? c.on_collision_exit(*collision) : c.on_trigger_exit(other);
            break;
    }
}

const char* PhysicsWorld::Impl::hook_name(Phase phase, bool trigger) {
    switch (phase) {
        case Phase::enter:
            return trigger ? "on_trigger_enter" : "on_collision_enter";
        case Phase::stay:
            return trigger ? "on_trigger_stay" : "on_collision_stay";
        default:
            return trigger ? "on_trigger_exit" : "on_collision_exit";
    }
}

unsigned PhysicsWorld::Impl::stay_hook(const TouchingPair& pair) {
    return pair.trigger ? pass_trigger_stay : pass_collision_stay;
}

bool PhysicsWorld::Impl::answers_stay(const ColliderProxy& side, unsigned hook) {
    return side.object && (side.object->component_passes() & hook) != 0;
}

void PhysicsWorld::Impl::deliver_side(Phase phase, const TouchingPair& pair, bool for_a,
                                      const ContactSet* points) {
    const ColliderProxy& self = for_a ? *pair.a : *pair.b;
    const ColliderProxy& other = for_a ? *pair.b : *pair.a;
    const unsigned stay = phase == Phase::stay ? stay_hook(pair) : 0u;
    if (stay && !answers_stay(self, stay)) {
        return;
    }
    Ref<SceneObject> target(self.object);
    Collision collision;
    if (!pair.trigger) {
        collision = collision_for(pair, for_a, points);
    }
    // Goes by index and reads the size afresh, since a hook may add or remove components and
    // iterators would not survive that.
    for (std::size_t i = 0; target && i < target->components().size(); ++i) {
        if (self.dead || other.dead || !target->active_in_hierarchy() || target->is_destroying()) {
            return;
        }
        if (stay && !target->may_take_stay(i, stay)) {
            continue;
        }
        Component& c = *target->components()[i];
        if (!c.is_active_and_enabled() || (stay && !(c.passes() & stay))) {
            continue;
        }
        // The label is passed as a function, so this loop builds no string for a call itself.
        guarded(
            [&] {
                return std::string(c.type_name()) + "." + hook_name(phase, pair.trigger) + " on " +
                       c.object().name();
            },
            [&] { call(c, phase, pair, for_a, pair.trigger ? nullptr : &collision); });
    }
}

void PhysicsWorld::Impl::deliver_events() {
    delivering = true;
    for (const PairEvent& e : events) {
        TouchingPair& pair = e.from_current ? found[e.index] : touching[e.index];
        if (pair.a->dead || pair.b->dead) {
            pair.dropped = true;
            continue;
        }
        // Most pairs that stay touching stay so unanswered: the mines on the ground.
        if (e.phase == Phase::stay) {
            const unsigned stay = stay_hook(pair);
            if (!answers_stay(*pair.a, stay) && !answers_stay(*pair.b, stay)) {
                continue;
            }
        }
        // A collider disabled by an earlier hook gets no enter or stay. A pair dropped at its
        // enter is forgotten, while one at its stay remains listed so that its exit still comes in
        // a later step.
        if (e.phase != Phase::exit && (!pair.a->in_world || !pair.b->in_world)) {
            // The enter never reached anyone, so no exit will follow it either.
            pair.dropped = e.phase == Phase::enter;
            continue;
        }
        // An exit pair comes from the step before, and its contacts index refers to sets that have
        // since been replaced.
        const ContactSet* points =
            pair.trigger || e.phase == Phase::exit ? nullptr : &contact_sets[pair.contacts];
        deliver_side(e.phase, pair, true, points);
        deliver_side(e.phase, pair, false, points);
    }
    delivering = false;
    // Looks at dead again, as a hook may have destroyed a collider after its pair was handled.
    // What remains is still sorted for the next list_events.
    std::erase_if(found, [](const TouchingPair& p) { return p.dropped || p.a->dead || p.b->dead; });
    touching.swap(found);
}

// Hooks can destroy colliders while deliver_events and deliver_side hold references to their
// proxies, so nothing is freed during delivery.
void PhysicsWorld::Impl::bury_dead() {
    if (!delivering) {
        graveyard.clear();
    }
}

}  // namespace engine
