/*
 * Runs the air strike from take-off to the last explosion. Move shows the plane, starts the flight
 * clip and makes sure the clip carries its end event; until that event, update advances the
 * particles by real time. The event reaches AircraftBombingAnimatron, which passes it to
 * StartBombing on the parent. That sets the time scale back to 1, starts the Boming routine and
 * notifies sys. StopBombing cuts the strike short at any stage.
 */
#include "battle/defences/aircraft_bombing.h"

#include <algorithm>

#include "core/sys.h"
#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

constexpr const char* kExplosionPool = "Explosion";
// The sweep's explosions: x = a + b - 7 with a, b whole numbers from 1 to 5; z from -21 up in
// steps of 2.
constexpr int kSweepDrawMin = 1;
constexpr int kSweepDrawMax = 5;
constexpr int kSweepXOffset = -7;
constexpr int kSweepFirstZ = -21;
constexpr int kSweepStepZ = 2;

}  // namespace

AircraftBombing::AircraftBombing() {
    // The event's text and time are filled in later, once the clip is known.
    ae.operation = kEndOfFlight;
}

void AircraftBombing::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(particle);
    v(m_animator);
}

void AircraftBombing::Move() {
    if (!m_animator) {
        return;
    }
    m_animator->object().set_active(true);
    startLastTime = true;
    // Starts the particle clock afresh; otherwise the first step would cover all the time since
    // the previous strike.
    lastTime = world().clock().real_time_precise();
    m_animator->play(kFlight, -1, 0.0f);
    add_end_of_flight_event();
}

// The clip keeps the event for every later strike, and every copy of the plane shares the
// clip, so the event is added only when the clip does not carry it yet.
void AircraftBombing::add_end_of_flight_event() {
    const engine::AnimatorControllerPtr& controller = m_animator->controller();
    engine::AnimationClip* clip = controller ? controller->clip(kFlight) : nullptr;
    if (!clip) {
        return;
    }
    const auto& events = clip->events();
    const bool carried = std::any_of(events.begin(), events.end(), [](const auto& event) {
        return event.operation == kEndOfFlight;
    });
    if (carried) {
        return;
    }
    ae.text = clip->name();
    // Placed at the clip's full length, so that it marks the end of the flight.
    ae.time = clip->length();
    clip->add_event(ae.time, ae.operation, ae.text);
}

// The plane's particles follow real time while the game stands still.
void AircraftBombing::update() {
    if (!startLastTime) {
        return;
    }
    const double now = world().clock().real_time_precise();
    if (particle) {
        // Advances by the real time since the last step, 0.02 s if lastTime was 10.00 and now is
        // 10.02, and continues the effect instead of restarting it.
        particle->simulate(static_cast<float>(now - lastTime), engine::WithChildren::yes,
                           engine::RestartFirst::no);
    }
    lastTime = now;
}

void AircraftBombing::StartBombing(const std::string&) {
    world().clock().set_time_scale(1.0f);
    start_routine(Boming());
    // Ends the stepping by hand, since game time runs again.
    startLastTime = false;
    if (sys* game = sys::instance()) {
        game->OpportunityGame();
    }
}

engine::Routine AircraftBombing::Boming() {
    // The 20 blasts go from z = -21 to z = 17 (2 * 19 - 21). x lies between -5 and 3, most often
    // near -1, because it comes from the sum of two draws.
    for (int i = 0; i < kSweepBlasts; ++i) {
        engine::Random& random = world().random();
        const int a = random.range(kSweepDrawMin, kSweepDrawMax + 1);
        const int b = random.range(kSweepDrawMin, kSweepDrawMax + 1);
        // Fetched on each pass, since the routine is suspended between blasts. Without a pooled
        // explosion the blast is skipped but the wait still keeps the pace.
        sys* game = sys::instance();
        if (engine::SceneObject* blast = game ? game->GetOhterItem(kExplosionPool) : nullptr) {
            blast->transform().set_rotation(engine::Quat::identity());
            blast->transform().set_local_scale(engine::Vec3::one());
            blast->transform().set_position(
                engine::Vec3(static_cast<float>(a + b + kSweepXOffset), 0.0f,
                             static_cast<float>(kSweepStepZ * i + kSweepFirstZ)));
            blast->set_active(true);
        }
        co_await engine::wait_seconds(kSweepInterval);
    }
    // The plane's object stays active through the whole sweep and is hidden only here.
    if (m_animator) {
        m_animator->object().set_active(false);
    }
}

void AircraftBombing::StopBombing() {
    // This also drops the hiding step at the end of Boming, so the plane is hidden below.
    stop_all_routines();
    startLastTime = false;
    if (m_animator) {
        m_animator->object().set_active(false);
    }
}

const engine::MethodTable& AircraftBombingAnimatron::method_table() {
    // The name must equal kEndOfFlight, the operation stored in the clip's event.
    static const engine::MethodTable table =
        engine::MethodTable(&engine::Component::method_table())
            .add("StartBombing", &AircraftBombingAnimatron::StartBombing);
    return table;
}

void AircraftBombingAnimatron::StartBombing(const std::string& clipName) {
    engine::SceneObject* parent = object().parent();
    if (auto* strike = parent ? parent->get_component<AircraftBombing>() : nullptr) {
        strike->StartBombing(clipName);
    }
}

}  // namespace bulwark
