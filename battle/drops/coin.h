#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

// A gold or diamond drop: it scatters a little, lies on the ground, flies to its target once
// the target comes near, pays its value into the wallet and goes back to its pool; left lying,
// it blinks for its last seconds and goes back unpaid.
class coin : public engine::Component {
    BULWARK_COMPONENT(coin)
    BULWARK_METHODS()

public:
    static constexpr float kLife = 10.0f;
    static constexpr float kGuideLife = 9999999.0f;
    static constexpr float kBlinkTime = 3.0f;
    static constexpr float kBaseTargetDistance = 3.0f;
    static constexpr float kCollectDistance = 1.0f;
    // Where a tutorial drop's target stands: far outside the field, so that it stays put.
    static constexpr engine::Vec3 kGuideTarget{100.0f, 100.0f, 0.0f};

    // The distance at which the drop starts to fly to the character, before the character's
    // own pick-up bonus, and the seconds it lies before it goes unpaid: the configuration's
    // section kConfigSection, read at the first start.
    static constexpr const char* kConfigSection = "coin";
    float m_pick_up_range = kBaseTargetDistance;
    float m_life = kLife;
    int m_gold = 5;
    bool m_idDia = false;
    float destroy_time = kLife;
    float flicker_time = 0.0f;
    float m_target_dis = kBaseTargetDistance;
    engine::Vec3 m_add_pos;
    engine::Ref<engine::SceneObject> m_taget_tra;
    // The visible part that blinks; the first child when unset.
    engine::Ref<engine::SceneObject> obj;
    engine::ClipPtr m_audio;

    void visit_refs(engine::RefVisitor& v) override;

    // Starts a life; a tutorial gold drop waits where it lands until SetTagetPos.
    void Init(bool isGuide);
    // Points the drop at the player's character.
    void SetTagetPos();

protected:
    void update() override;

private:
    void read_config();
    void collect();
    void return_to_pool();
    void blink(float dt);
    engine::SceneObject* visible_part();
    engine::SceneObject* guide_marker();
    const engine::Quat& spin_for(float dt);

    // The last frame's turn and the frame time's bits it was made for.
    engine::Quat m_spin;
    std::uint32_t m_spin_dt = 0;
    bool m_spin_known = false;
    bool m_config_read = false;
};

}  // namespace bulwark
