#pragma once

#include <vector>

#include "battle/defences/fort_dici.h"
#include "battle/survivors/surviving_base.h"

namespace engine {
class AudioSource;
}

namespace bulwark {

// The flamethrower: while it has a target, a burst per interval burns the zombies inside its
// flame, each first about a second after it entered and then at every burst. The flame and its
// sound fade in while it burns and go out 0.3 s after it loses its target or finds the flame
// empty.
class SurvivingFlamethrower : public SurvivingBase {
    BULWARK_COMPONENT(SurvivingFlamethrower)
    BULWARK_METHODS()

public:
    static constexpr float kFirstTickSeconds = 1.0f;
    static constexpr float kFlameOutSeconds = 0.3f;

    // The flame, shown while burning.
    engine::Ref<engine::SceneObject> fire;
    // The zombies inside the flame.
    std::vector<bulwark::DiciData> DiciData;
    engine::Ref<engine::AudioSource> m_audioSource;
    // The flame's sound should be fading in.
    bool isPlayAudio = false;

    void visit_refs(engine::RefVisitor& v) override;

    // Called by the flame's trigger relay.
    void OnTriggerEnterMy(engine::Collider& other);
    void OnTriggerExitMy(engine::Collider& other);
    void ColseFire();
    void add_bullet() override;
    void end_fire() {}

protected:
    void on_create() override;
    void on_enable() override;
    void update() override;

private:
    void fade_sound(float dt);
    void burn(bulwark::DiciData& record, std::size_t& index);
};

// The relay on the flame's trigger object: tells its flamethrower what enters and leaves the
// flame.
class Flamethrower : public engine::Component {
    BULWARK_COMPONENT(Flamethrower)

public:
    engine::Ref<SurvivingFlamethrower> m_SurvivingFlamethrower;

    void visit_refs(engine::RefVisitor& v) override {
        engine::Component::visit_refs(v);
        v(m_SurvivingFlamethrower);
    }

    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_stay(engine::Collider&) override {}
    void on_trigger_exit(engine::Collider& other) override;
};

}  // namespace bulwark
