#pragma once

#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

namespace bulwark {

// The revive air strike: the plane flies over the battlefield while the game stands still
// (time scale 0), and at the end of its flight the game runs again, every zombie dies and a
// sweep of explosions marches down the field.
class AircraftBombing : public engine::Component {
    BULWARK_COMPONENT(AircraftBombing)

public:
    static constexpr const char* kFlight = "AircraftBombing";
    static constexpr const char* kEndOfFlight = "StartBombing";
    static constexpr int kSweepBlasts = 20;
    static constexpr float kSweepInterval = 0.2f;

    AircraftBombing();

    // Real time of the last manual particle step.
    double lastTime = 0.0;
    // The plane's particles are being advanced by hand, on real time.
    bool startLastTime = false;
    engine::Ref<engine::ParticleSystem> particle;
    // On a child object that is shown only during a strike.
    engine::Ref<engine::Animator> m_animator;
    // The end-of-flight event of the flight clip.
    engine::AnimationEvent ae;

    void visit_refs(engine::RefVisitor& v) override;

    // Starts the flight.
    void Move();
    // End of the flight: the game runs again, the sweep starts, every zombie dies.
    void StartBombing(const std::string& clipName);
    engine::Routine Boming();
    // A level left while the strike flies: the plane lands at once and no more blasts come.
    void StopBombing();

protected:
    void update() override;

private:
    void add_end_of_flight_event();
};

// On the plane's animated object: relays the flight clip's end event to the strike on its
// parent.
class AircraftBombingAnimatron : public engine::Component {
    BULWARK_COMPONENT(AircraftBombingAnimatron)
    BULWARK_METHODS()

public:
    void StartBombing(const std::string& clipName);
};

}  // namespace bulwark
