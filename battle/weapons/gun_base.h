#pragma once

#include <string>
#include <vector>

#include "battle/effects/muzzle_flash.h"
#include "battle/effects/shot_copies.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/object_heap.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace engine {
class Animator;
}

namespace bulwark {

class bullet;
class bullet_reserve;
class gun_carrier;
struct s_message;

// The shared part of the character's and the gun zombies' guns: the magazine, the reload on
// timed calls and the gun's own bullets, reused once their flight is over. A kind fires by
// itself while its unit's m_fire is set.
class gun_base : public engine::Component {
    BULWARK_COMPONENT(gun_base)
    BULWARK_METHODS()

public:
    // The magazine is full this long before the reload ends.
    static constexpr float kRefillLead = 0.2f;
    static constexpr float kReloadAnimDelay = 0.1f;
    static constexpr int kReloadText = 7003;
    // As many flashes and cases as are shown at once at the quickest fire.
    static constexpr int kFlashesAhead = 3;
    static constexpr int kCasesAhead = 6;

    engine::Ref<engine::SceneObject> m_gun_fire_effect;
    engine::Ref<engine::SceneObject> m_gun_fire_root;
    engine::Ref<engine::SceneObject> m_bullet;
    engine::Ref<engine::SceneObject> m_bullet_case;
    engine::Ref<engine::SceneObject> m_laser;
    // x: the spread now, in degrees; y: its limit for the guns whose spread grows.
    engine::Vec2 m_rand;
    bool m_start_fire = false;
    int m_bullet_max = 0;
    int m_bullet_num = 0;
    int m_clip_max = 0;
    int m_clip_num = 0;
    engine::ClipPtr m_reload_audio2;
    engine::Ref<engine::SceneObject> m_unit;
    float m_Head_Horizontal = 0.0f;
    float m_Body_Horizontal = 0.0f;
    // In the object heap, as the gun is: a gun zombie's first shots do not take from the
    // program's heap for it.
    std::vector<engine::Ref<engine::SceneObject>,
                engine::ObjectHeapAllocator<engine::Ref<engine::SceneObject>>>
        m_bullet_res;
    // Where its new bullets come from while it has some (shared by the copies of a template).
    engine::Ref<bullet_reserve> m_reserve;
    float m_reload_continued = 0.0f;
    float static_reload_time = 0.0f;
    float static_design_interval = 0.0f;
    float design_interval = 0.0f;

    void visit_refs(engine::RefVisitor& v) override;

    // Reads "gun_" + the object's name; a key that does not parse ends the read there.
    void load_config();
    // Fills magazine and clip; a running reload is not cut short.
    void fill_bullet();
    // A bullet at the muzzle with this gun's values, reused when one has finished.
    engine::SceneObject* create_bullet();
    // Its flashes and spent cases, made ahead (shared by the copies of a template).
    void make_shot_copies_ahead();
    void laser();
    void reload();
    void end_reload();
    void play_anim(const std::string& name);
    // Hides the muzzle effect.
    virtual void end_fire();

protected:
    void on_start() override;
    void on_enable() override;
    void on_destroy() override;

    // The kind's bus handler (none for the bare base) and idle state.
    virtual class IMessage* bus_handler() { return nullptr; }
    virtual const std::string& idle_anim() const;
    // The minigun has no reload and idle states to call during a reload.
    virtual bool has_reload_anims() const { return true; }

    gun_carrier* unit() const;
    engine::Animator* animator() const;
    void set_pose();
    void play_audio(const engine::ClipPtr& clip) const;
    void count_down(float dt);
    // Fire state from the unit's m_fire: true when it rose, false otherwise; fell reports the
    // other edge.
    bool follow_trigger(bool& fell);
    bool ready() const;
    void place_at_muzzle(engine::SceneObject& shot) const;
    // A bullet that has never flown, under the game state: from the reserve, else a new copy.
    engine::SceneObject& new_bullet();
    // A copy of the muzzle flash at its own pose, active, under parent (a root without one).
    void show_flash_copy(engine::SceneObject* parent);
    // Fires one bullet from create_bullet, turned by yaw and pitch in degrees.
    void fire_bullet(engine::SceneObject* shot, float yaw, float pitch);
    // One shot of a gun that alternates between its two shooting states: the state, a round
    // off the magazine, pellets bullets, a shell and the sound; true while rounds remain.
    bool shoot_alternating(const std::string& shoot_anim, bool& second_state, int pellets,
                           const engine::ClipPtr& audio);
    float spread();
    // True when the message is one of the four and the kind accepts it; then handles it.
    bool handle_message(const s_message& message, bool start_end, bool full);

    bool m_registered = false;
    // The spent cases shown one a shot.
    shot_copies m_case_copies;
    // The muzzle flashes shown one a shot.
    flash_copies m_flash_copies;
};

}  // namespace bulwark
