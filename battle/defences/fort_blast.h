#pragma once

#include <optional>

#include "battle/defences/fort_base.h"
#include "engine/scene/routine.h"

namespace bulwark {

// What the oil drum and the liquid-nitrogen tank share: at 0 hit points they blow up (every
// zombie within "range" takes "attack" as an explosion and is pushed), leave a crater and,
// when they have an after-effect ("last", "last_time"), hide their body, drop their collider
// and tick once a second over the zombies around them under an aura, then go back to their
// pool. The kinds differ in their effects and in what a tick does.
class FortBlast : public FortBase {
    BULWARK_COMPONENT(FortBlast)

public:
    static constexpr float kTickSeconds = 1.0f;

    // Ticks still to come.
    float local_fort_last_time = 0.0f;
    // The visible body; the first child unless the template set it.
    engine::Ref<engine::SceneObject> m_mode;

    void visit_refs(engine::RefVisitor& v) override;

    engine::Routine StartLastHurt();
    void LastHurt();

protected:
    void on_create() override;
    void on_enable() override;
    void update() override;

    // The kind's effect templates in sys's effect list, and how long the blast's copy lasts
    // (0: it is left to remove itself).
    virtual const char* blast_effect() const { return "Explosion"; }
    virtual float blast_effect_life() const { return 0.0f; }
    virtual const char* aura_effect() const { return "AuraChargeRed"; }
    virtual void after_blast() {}
    // One after-effect tick on a zombie in range.
    virtual void tick(unit_target& unit);

private:
    void blow_up();
    // A shown copy of the effect template at the defence, handed back after life when given;
    // null without a template.
    engine::SceneObject* show_effect(engine::SceneObject* original, std::optional<float> life);
    // The kind's effect templates from sys's list, looked up by name once per object.
    void find_effects();

    engine::Ref<engine::SceneObject> m_blast_effect;
    engine::Ref<engine::SceneObject> m_aura_effect;
    bool m_effects_found = false;
    void enable_collider(bool enabled);
};

// The oil drum: its ticks burn, each zombie in range taking "last" as an explosion.
class FortYouTong : public FortBlast {
    BULWARK_COMPONENT(FortYouTong)
};

// The liquid-nitrogen tank: its ticks slow each zombie in range by "retard" percent for a
// second, and zombies no longer stop at its husk.
class FortYeDanGuan : public FortBlast {
    BULWARK_COMPONENT(FortYeDanGuan)

public:
    static constexpr float kBlastEffectSeconds = 4.0f;

protected:
    const char* blast_effect() const override { return "FatExplosionBlue"; }
    float blast_effect_life() const override { return kBlastEffectSeconds; }
    const char* aura_effect() const override { return "AuraChargeBlue"; }
    void after_blast() override { fort_IsObstruct = false; }
    void tick(unit_target& unit) override;
};

}  // namespace bulwark
