/*
 * Mirrors scene components into a Box2D world and reports what touches. Colliders and bodies
 * register through add_collider and add_body, and each gets a proxy that ties the component to its
 * fixture or body. fixed_step copies changed transforms in, steps Box2D, writes dynamic poses
 * back, then compares the touching pairs with the previous step's and delivers the events; raycast
 * does the same copy before it queries. Positions, velocities and forces cross between engine
 * units and metres in to_b2 and from_b2. Handlers run after the Box2D step has returned, when
 * bodies and fixtures may be changed again.
 */
#include "engine/physics2d/physics2d_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

namespace {
constexpr float metres_per_unit = 0.1f;
constexpr float radians_per_degree = 0.017453292f;

// Serves positions, velocities and forces alike, since each is linear in length: 5 units become
// 0.5 metres. Directions such as hit normals must not pass through here or from_b2.
b2Vec2 to_b2(Vec2 v) {
    return {v.x * metres_per_unit, v.y * metres_per_unit};
}
Vec2 from_b2(const b2Vec2& v) {
    return {v.x / metres_per_unit, v.y / metres_per_unit};
}
bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
b2BodyType b2_type(Body2DType type) {
    switch (type) {
        case Body2DType::kinematic:
            return b2_kinematicBody;
        case Body2DType::fixed:
            return b2_staticBody;
        case Body2DType::dynamic:
            break;
    }
    return b2_dynamicBody;
}
float z_angle(const Transform& t) {
    return t.rotation().euler_angles().z * radians_per_degree;
}
}  // namespace

// The body's side of the mirror. mirrored holds the transform's change_count() at the last sync,
// and mirror_transforms leaves the body alone while the two are equal.
struct Body2DProxy {
    Rigidbody2D* component = nullptr;
    b2Body* body = nullptr;
    std::uint64_t mirrored = ~std::uint64_t{0};
};

struct Collider2DProxy {
    Collider2D* component = nullptr;
    // The collider's own fixed body while its object has no Rigidbody2D.
    b2Body* own_body = nullptr;
    // Sits on the Rigidbody2D's body when the object has one, else on own_body. It is null only
    // while the fixture is being rebuilt.
    b2Fixture* fixture = nullptr;
    std::uint64_t mirrored = ~std::uint64_t{0};
    // The absolute lossy scale the fixture was built with; a different one means the shape has to
    // be rebuilt, not just moved.
    Vec2 scale{1.0f, 1.0f};
};

struct Physics2DWorld::Impl {
    b2World world{b2Vec2(0.0f, -9.81f)};
    // Held by pointer so that a proxy keeps its address when the vector grows: components and
    // fixture user data point straight at the proxies.
    std::vector<std::unique_ptr<Body2DProxy>> bodies;
    std::vector<std::unique_ptr<Collider2DProxy>> colliders;

    // Two collider serials, the smaller in a, so that a pair has one key whichever way round Box2D
    // lists it. The default comparison goes by a, then b, which gives the event order.
    struct PairKey {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        auto operator<=>(const PairKey&) const = default;
    };
    // Holds Refs because a handler may destroy either collider before the pair's turn comes. The
    // trigger flag is the one seen when the pair last touched, so an exit is of that kind too.
    struct Pair {
        Ref<Collider2D> a;
        Ref<Collider2D> b;
        bool trigger = false;
    };
    std::map<PairKey, Pair> touching;
    // Pairs cut short by remove_collider between steps. They have already left touching, so the
    // comparison in fixed_step could not find their exits.
    std::vector<Pair> pending_exits;

    // Matches the object itself and does not look at its parents; null means that the object's
    // colliders need fixed bodies of their own.
    Body2DProxy* body_of(const SceneObject& object) {
        for (auto& p : bodies) {
            if (&p->component->object() == &object) {
                return p.get();
            }
        }
        return nullptr;
    }

    void place(b2Body* body, const Transform& t) {
        const Vec3 p = t.position();
        body->SetTransform(to_b2({p.x, p.y}), z_angle(t));
        body->SetAwake(true);
    }

    // Replaces the collider's fixture, choosing its body afresh each time. That is how a collider
    // moves between its own fixed body and a Rigidbody2D's: add_body and remove_body change the
    // list of bodies and then call this.
    void build_fixture(Collider2DProxy& proxy) {
        Collider2D& c = *proxy.component;
        if (proxy.fixture) {
            proxy.fixture->GetBody()->DestroyFixture(proxy.fixture);
            proxy.fixture = nullptr;
        }
        Body2DProxy* owner = body_of(c.object());
        b2Body* body = nullptr;
        if (owner) {
            if (proxy.own_body) {
                world.DestroyBody(proxy.own_body);
                proxy.own_body = nullptr;
            }
            body = owner->body;
        } else {
            if (!proxy.own_body) {
                b2BodyDef def;
                def.type = b2_staticBody;
                proxy.own_body = world.CreateBody(&def);
            }
            body = proxy.own_body;
            place(body, c.transform());
        }
        const Vec3 s = c.transform().lossy_scale();
        proxy.scale = {std::fabs(s.x), std::fabs(s.y)};
        const Vec2 offset{c.offset().x * proxy.scale.x, c.offset().y * proxy.scale.y};
        // Both shapes are declared outside the branches because def.shape points at one of them
        // until CreateFixture, which makes its own copy.
        b2CircleShape circle;
        b2PolygonShape box;
        b2FixtureDef def;
        if (auto* round = dynamic_cast<CircleCollider2D*>(&c)) {
            // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 at scale (2,
            // 3) gives 1.5 units, or 0.15 metres. The lower bound keeps a zero radius or scale
            // from making an empty shape.
            circle.m_radius =
                std::max(round->radius() * std::max(proxy.scale.x, proxy.scale.y), 0.001f) *
                metres_per_unit;
            circle.m_p = to_b2(offset);
            def.shape = &circle;
        } else {
            // Whatever is not a circle is taken for a box, so a new kind of collider needs its own
            // branch before this one.
            const Vec2 size = static_cast<BoxCollider2D&>(c).size();
            // SetAsBox takes half extents: a width of 2 at scale 3 gives 3 units, or 0.3 metres.
            const float hx = std::max(size.x * proxy.scale.x * 0.5f, 0.001f) * metres_per_unit;
            const float hy = std::max(size.y * proxy.scale.y * 0.5f, 0.001f) * metres_per_unit;
            box.SetAsBox(hx, hy, to_b2(offset), 0.0f);
            def.shape = &box;
        }
        def.isSensor = c.is_trigger();
        // Weights the shapes of one body against each other; apply_mass then replaces the total
        // mass of a dynamic body.
        def.density = 1.0f;
        def.friction = 0.0f;
        // raycast and fixed_step get from a fixture back to its collider through this pointer, so
        // every fixture in the world must carry it.
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&proxy);
        proxy.fixture = body->CreateFixture(&def);
        if (owner) {
            apply_mass(*owner);
        }
        proxy.mirrored = c.transform().change_count();
    }

    // Box2D recomputes a body's mass from its fixtures' densities whenever a fixture comes or goes
    // or the type changes. This puts the component's mass back, so it has to follow each such
    // change.
    void apply_mass(Body2DProxy& proxy) {
        if (proxy.body->GetType() != b2_dynamicBody) {
            return;
        }
        b2MassData mass;
        proxy.body->GetMassData(&mass);
        mass.mass = std::max(proxy.component->mass(), 0.0001f);
        mass.I = std::max(mass.I, 0.0001f);
        proxy.body->SetMassData(&mass);
    }

    void configure(Body2DProxy& proxy) {
        const Rigidbody2D& rb = *proxy.component;
        proxy.body->SetType(b2_type(rb.body_type()));
        proxy.body->SetGravityScale(rb.gravity_scale());
        proxy.body->SetLinearDamping(rb.linear_damping());
        proxy.body->SetFixedRotation(rb.fixed_rotation());
        // Last, because SetType and SetFixedRotation can both reset the mass.
        apply_mass(proxy);
    }

    void rebuild_colliders_of(const SceneObject& object) {
        for (auto& c : colliders) {
            if (&c->component->object() == &object) {
                build_fixture(*c);
            }
        }
    }

    // Brings the simulation up to what the transforms say.
    void mirror_transforms() {
        // Bodies and colliders keep separate counts, since a collider without a Rigidbody2D has a
        // transform to follow as well.
        for (auto& p : bodies) {
            const Transform& t = p->component->transform();
            if (t.change_count() != p->mirrored) {
                place(p->body, t);
                p->mirrored = t.change_count();
            }
        }
        for (auto& c : colliders) {
            const Transform& t = c->component->transform();
            if (t.change_count() == c->mirrored) {
                continue;
            }
            const Vec3 s = t.lossy_scale();
            // A dynamic body's write-back also changes the count its colliders see. Comparing the
            // scale keeps that from rebuilding their fixtures after every step; they move with
            // their body and need nothing else.
            if (std::fabs(s.x) != c->scale.x || std::fabs(s.y) != c->scale.y) {
                build_fixture(*c);
            } else if (c->own_body) {
                place(c->own_body, t);
            }
            c->mirrored = t.change_count();
        }
    }

    void write_back() {
        for (auto& p : bodies) {
            if (p->body->GetType() != b2_dynamicBody) {
                continue;
            }
            Transform& t = p->component->transform();
            const Vec2 at = from_b2(p->body->GetPosition());
            const float z = t.position().z;
            const Vec3 e = t.rotation().euler_angles();
            // Only the angle about z comes from the simulation; z and the other two Euler angles
            // are put back as read.
            t.set_position_and_rotation(
                {at.x, at.y, z}, Quat::euler(e.x, e.y, p->body->GetAngle() / radians_per_degree));
            // Taken after the write, so that the next mirror_transforms does not mistake the
            // simulation's own move for one made from outside and place the body again.
            p->mirrored = t.change_count();
        }
    }
};

namespace {

bool receives(const Collider2D* c) {
    return c && c->object().active_in_hierarchy() && !c->object().is_destroying();
}

enum class Phase { enter, stay, exit };

void deliver_to(Collider2D& self, Collider2D& other, bool trigger, Phase phase) {
    // Collected before any call, because a handler may add or remove components while the list is
    // being walked. Each one is checked again just before its turn, as an earlier handler may have
    // destroyed or disabled it.
    std::vector<Ref<Component>> handlers;
    for (const auto& component : self.object().components()) {
        if (dynamic_cast<Contact2DHandler*>(component.get())) {
            handlers.emplace_back(component.get());
        }
    }
    for (auto& ref : handlers) {
        Component* component = ref.get();
        if (!component || !component->is_active_and_enabled() || !receives(&self)) {
            continue;
        }
        auto* handler = dynamic_cast<Contact2DHandler*>(component);
        try {
            if (trigger) {
                phase == Phase::enter  ? handler->on_trigger_enter_2d(other)
                : phase == Phase::stay ? handler->on_trigger_stay_2d(other)
                                       : handler->on_trigger_exit_2d(other);
            } else {
                phase == Phase::enter  ? handler->on_collision_enter_2d(other)
                : phase == Phase::stay ? handler->on_collision_stay_2d(other)
                                       : handler->on_collision_exit_2d(other);
            }
        } catch (const std::exception& e) {
            DebugLog::write(std::string("2D physics event handler failed: ") + e.what());
        }
    }
}

void deliver(const Ref<Collider2D>& a, const Ref<Collider2D>& b, bool trigger, Phase phase) {
    // An enter or stay is dropped once either side has left during the round.
    if (phase != Phase::exit && (!a.get() || !b.get())) {
        return;
    }
    // Both colliders must still exist even for an exit, as each side is handed a reference to the
    // other. The side with the smaller serial hears first.
    if (Collider2D* ca = a.get(); ca && b.get() && receives(ca)) {
        deliver_to(*ca, *b.get(), trigger, phase);
    }
    // Checked again because the first side's handlers may have destroyed either collider.
    if (phase != Phase::exit && (!a.get() || !b.get())) {
        return;
    }
    if (Collider2D* cb = b.get(); cb && a.get() && receives(cb)) {
        deliver_to(*cb, *a.get(), trigger, phase);
    }
}

}  // namespace

Physics2DWorld::Physics2DWorld() : m_impl(std::make_unique<Impl>()) {}

// Components may outlive the world. Clearing their pointers keeps their later setters and
// destructors from calling into it.
Physics2DWorld::~Physics2DWorld() {
    for (auto& c : m_impl->colliders) {
        c->component->m_physics = nullptr;
        c->component->m_proxy = nullptr;
    }
    for (auto& b : m_impl->bodies) {
        b->component->m_physics = nullptr;
        b->component->m_proxy = nullptr;
    }
}

void Physics2DWorld::set_gravity(Vec2 gravity) {
    if (!finite(gravity)) {
        return;
    }
    m_gravity = gravity;
    m_impl->world.SetGravity(to_b2(gravity));
}

std::optional<RaycastHit2D> Physics2DWorld::raycast(Vec2 origin, Vec2 direction, float max_distance,
                                                    LayerMask2D mask, HitTriggers2D triggers) {
    const float length = direction.magnitude();
    // The negated comparisons also turn away NaN, in the direction as well as in max_distance.
    if (!(length > 0.0f) || !finite(origin) || !std::isfinite(length) || !(max_distance > 0.0f)) {
        return std::nullopt;
    }
    m_impl->mirror_transforms();
    // Box2D needs a finite segment; "infinite" rays stop far beyond any map.
    const float reach = std::min(max_distance, 1.0e6f);
    const Vec2 unit = direction / length;

    class Nearest : public b2RayCastCallback {
    public:
        LayerMask2D mask;
        bool triggers;
        std::optional<RaycastHit2D> hit;
        // Above any fraction Box2D reports, as those run from 0 to 1, so the first accepted hit
        // always replaces it.
        float best = 2.0f;
        Vec2 origin;
        float reach = 0.0f;

        float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            auto* proxy = reinterpret_cast<Collider2DProxy*>(fixture->GetUserData().pointer);
            Collider2D* c = proxy->component;
            if ((c->is_trigger() && !triggers) ||
                !(mask &
                  (std::uint32_t{1} << (static_cast<unsigned>(c->object().layer()) & 31u)))) {
                // Tells Box2D to pass over this fixture and leave the ray at its length.
                return -1.0f;
            }
            if (fraction < best) {
                best = fraction;
                // The fraction is of reach, the length really cast: 0.25 along a reach of 40 is a
                // distance of 10.
                hit = RaycastHit2D{
                    c, &c->object(), from_b2(point), {normal.x, normal.y}, fraction * reach};
            }
            // Shortens the ray to this hit. Box2D reports fixtures in no set order, and this
            // spares it those farther away.
            return fraction;
        }
    } nearest;
    nearest.mask = mask;
    nearest.triggers = triggers == HitTriggers2D::yes;
    nearest.origin = origin;
    nearest.reach = reach;
    m_impl->world.RayCast(&nearest, to_b2(origin), to_b2(origin + unit * reach));
    return nearest.hit;
}

void Physics2DWorld::fixed_step(float dt) {
    Impl& impl = *m_impl;
    impl.mirror_transforms();
    // A world without bodies has no fixture, contact or joint for a step to move, and the
    // impulses the first step after it scales by the change of dt are those of new contacts,
    // all zero: skipping its step changes nothing but the time the library reads its clock.
    if (dt > 0.0f && impl.world.GetBodyCount() > 0) {
        impl.world.Step(dt, 8, 3);
    }
    // Before the events, so that handlers see the poses after the step.
    impl.write_back();

    std::map<Impl::PairKey, Impl::Pair> now;
    for (b2Contact* contact = impl.world.GetContactList(); contact; contact = contact->GetNext()) {
        // The list also holds pairs whose bounding boxes overlap while their shapes do not touch.
        if (!contact->IsTouching()) {
            continue;
        }
        auto* pa =
            reinterpret_cast<Collider2DProxy*>(contact->GetFixtureA()->GetUserData().pointer);
        auto* pb =
            reinterpret_cast<Collider2DProxy*>(contact->GetFixtureB()->GetUserData().pointer);
        Collider2D* a = pa->component;
        Collider2D* b = pb->component;
        if (&a->object() == &b->object()) {
            continue;
        }
        if (b->serial() < a->serial()) {
            std::swap(a, b);
        }
        now[{a->serial(), b->serial()}] =
            Impl::Pair{Ref<Collider2D>(a), Ref<Collider2D>(b), a->is_trigger() || b->is_trigger()};
    }

    // Gathered in full before the first handler runs, since handlers may remove colliders and so
    // alter touching, pending_exits and the contact list.
    std::vector<std::pair<Impl::Pair, Phase>> events;
    // These go first: a collider disabled and enabled again between two steps gets its exit before
    // the new enter.
    for (auto& exit : impl.pending_exits) {
        events.emplace_back(exit, Phase::exit);
    }
    impl.pending_exits.clear();
    // Both maps are ordered by creation serials, so a merge walks the pairs in that order.
    auto old_it = impl.touching.begin();
    auto new_it = now.begin();
    // With old pairs (1,2), (1,4) and new pairs (1,4), (2,3) this yields exit for (1,2), stay for
    // (1,4) and enter for (2,3).
    while (old_it != impl.touching.end() || new_it != now.end()) {
        if (new_it == now.end() ||
            (old_it != impl.touching.end() && old_it->first < new_it->first)) {
            events.emplace_back(old_it->second, Phase::exit);
            ++old_it;
        } else if (old_it == impl.touching.end() || new_it->first < old_it->first) {
            events.emplace_back(new_it->second, Phase::enter);
            ++new_it;
        } else {
            events.emplace_back(new_it->second, Phase::stay);
            ++old_it;
            ++new_it;
        }
    }
    // Stored before delivery, so that a remove_collider called by a handler takes its pairs out of
    // the new set. Stored afterwards, it would bring them back, and the next step would report
    // their exit twice.
    impl.touching = std::move(now);
    for (auto& [pair, phase] : events) {
        deliver(pair.a, pair.b, pair.trigger, phase);
    }
}

void Physics2DWorld::add_collider(Collider2D& collider) {
    auto proxy = std::make_unique<Collider2DProxy>();
    proxy->component = &collider;
    collider.m_physics = this;
    collider.m_proxy = proxy.get();
    m_impl->build_fixture(*proxy);
    m_impl->colliders.push_back(std::move(proxy));
}

void Physics2DWorld::remove_collider(Collider2D& collider, ColliderRemoval removal) {
    Impl& impl = *m_impl;
    for (auto it = impl.touching.begin(); it != impl.touching.end();) {
        if (it->first.a == collider.serial() || it->first.b == collider.serial()) {
            if (removal == ColliderRemoval::disabled) {
                impl.pending_exits.push_back(it->second);
            }
            it = impl.touching.erase(it);
        } else {
            ++it;
        }
    }
    auto found = std::find_if(impl.colliders.begin(), impl.colliders.end(),
                              [&](const auto& p) { return p->component == &collider; });
    if (found != impl.colliders.end()) {
        Collider2DProxy& proxy = **found;
        if (proxy.fixture) {
            b2Body* body = proxy.fixture->GetBody();
            body->DestroyFixture(proxy.fixture);
            // Destroying the fixture made Box2D recompute the mass of the body it sat on.
            if (Body2DProxy* owner = impl.body_of(collider.object())) {
                impl.apply_mass(*owner);
            }
        }
        if (proxy.own_body) {
            impl.world.DestroyBody(proxy.own_body);
        }
        impl.colliders.erase(found);
    }
    collider.m_physics = nullptr;
    collider.m_proxy = nullptr;
}

void Physics2DWorld::collider_changed(Collider2D& collider) {
    if (collider.m_proxy) {
        m_impl->build_fixture(*collider.m_proxy);
    }
}

void Physics2DWorld::add_body(Rigidbody2D& body) {
    auto proxy = std::make_unique<Body2DProxy>();
    proxy->component = &body;
    b2BodyDef def;
    def.type = b2_type(body.body_type());
    const Transform& t = body.transform();
    const Vec3 p = t.position();
    def.position = to_b2({p.x, p.y});
    def.angle = z_angle(t);
    proxy->body = m_impl->world.CreateBody(&def);
    proxy->mirrored = t.change_count();
    body.m_physics = this;
    body.m_proxy = proxy.get();
    Body2DProxy& added = *proxy;
    // The proxy has to be in the list before rebuild_colliders_of, because build_fixture finds the
    // body through body_of.
    m_impl->bodies.push_back(std::move(proxy));
    m_impl->configure(added);
    m_impl->rebuild_colliders_of(body.object());
    added.body->SetLinearVelocity(to_b2(body.m_pending_velocity));
}

void Physics2DWorld::remove_body(Rigidbody2D& body) {
    Impl& impl = *m_impl;
    auto found = std::find_if(impl.bodies.begin(), impl.bodies.end(),
                              [&](const auto& p) { return p->component == &body; });
    if (found == impl.bodies.end()) {
        return;
    }
    b2Body* b2 = (*found)->body;
    // The object's colliders move to fixed bodies of their own before the body goes.
    for (auto& c : impl.colliders) {
        // Detached by hand because DestroyBody frees the fixtures left on a body, and
        // build_fixture would then destroy one that is already gone. The null fixture also marks
        // which colliders to rebuild below.
        if (c->fixture && c->fixture->GetBody() == b2) {
            b2->DestroyFixture(c->fixture);
            c->fixture = nullptr;
        }
    }
    impl.world.DestroyBody(b2);
    // Gone from the list before the rebuild, so that body_of no longer offers the destroyed body.
    impl.bodies.erase(found);
    body.m_physics = nullptr;
    body.m_proxy = nullptr;
    for (auto& c : impl.colliders) {
        if (!c->fixture) {
            impl.build_fixture(*c);
        }
    }
}

void Physics2DWorld::body_changed(Rigidbody2D& body) {
    if (body.m_proxy) {
        m_impl->configure(*body.m_proxy);
    }
}

Vec2 Physics2DWorld::body_velocity(const Rigidbody2D& body) const {
    return body.m_proxy ? from_b2(body.m_proxy->body->GetLinearVelocity()) : Vec2{};
}

void Physics2DWorld::set_body_velocity(Rigidbody2D& body, Vec2 velocity) {
    if (body.m_proxy && finite(velocity)) {
        body.m_proxy->body->SetLinearVelocity(to_b2(velocity));
        body.m_proxy->body->SetAwake(true);
    }
}

void Physics2DWorld::apply_force(Rigidbody2D& body, Vec2 force, Force2DMode mode) {
    if (!body.m_proxy || !finite(force)) {
        return;
    }
    b2Body* b2 = body.m_proxy->body;
    // Forces scale with lengths: mass stays in kilograms.
    if (mode == Force2DMode::impulse) {
        // An impulse changes the velocity at once, while a force acts over the next step. The unit
        // scale cancels out: an impulse of 10 on mass 2 is 1 in metres, which gives 0.5 metres or
        // 5 units per second.
        b2->ApplyLinearImpulseToCenter(to_b2(force), true);
    } else {
        b2->ApplyForceToCenter(to_b2(force), true);
    }
}

}  // namespace engine
