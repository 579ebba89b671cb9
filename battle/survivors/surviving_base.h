#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "battle/defences/fort_base.h"
#include "engine/audio/audio_clip.h"
#include "engine/math/vec.h"
#include "engine/physics/collider.h"
#include "engine/scene/routine.h"

namespace engine {
class Animator;
}

namespace bulwark {

class bullet;
class zombie;

// An armed survivor on the grid: a defence (zombies and their bullets hurt it through
// cost_hp) with a floating hit-point HUD, a lure that draws nearby zombies every half second,
// a search for the nearest zombie within its guard range and a shooting cycle with magazine
// and reload. Its shots come from a bullet list shared by every survivor. At 0 hit points it
// plays its death and goes back to its pool 2 s later. The kinds (the bow and its sisters)
// replace the per-frame step and the shot. While it is being placed it neither lures, searches
// nor attacks: it fights only once confirmed.
class SurvivingBase : public FortBase {
    BULWARK_COMPONENT(SurvivingBase)
    BULWARK_METHODS()

public:
    static constexpr float kLureSeconds = 0.5f;
    static constexpr float kLureRange = 7.0f;
    static constexpr float kDeathSeconds = 2.0f;
    static constexpr float kReloadAnimDelay = 0.1f;
    // Firing resumes this long before the HUD's reload display ends.
    static constexpr float kRefillLead = 0.2f;

    float surviving_speed = 0.0f;
    float attack_range = 0.0f;
    float guard_range = 0.0f;
    float attack_speed = 0.0f;
    // Where the player confirmed it; zero for one a level script placed.
    engine::Vec3 start_pos;
    std::string m_idle_anim;
    std::string m_shoot_anim;
    std::string m_reload_anim;
    float static_reload_time = 0.0f;
    engine::Ref<engine::SceneObject> _target_unit;
    engine::Ref<engine::SceneObject> m_gun_fire_root;
    engine::Ref<engine::SceneObject> m_bullet;
    int m_bullet_max = 0;
    int m_bullet_num = 0;
    // May fire; false while reloading.
    bool m_start_fire = false;
    bool isWoman = false;
    float static_design_interval = 0.0f;
    float design_interval = 0.0f;
    bool m_penetration = false;
    bool m_repel = false;
    // "attack" of its section: the damage of each of its shots (or of its flame).
    int m_damage = 1;
    engine::Ref<engine::SceneObject> m_hud_player;
    engine::ClipPtr m_shoot_audio;

    void visit_refs(engine::RefVisitor& v) override;

    void InitFortDate(int type) override;
    void load_config();
    void cost_hp(int value, bool explosion, bool double_damage) override;
    // Back to its survivor pool at once, once per life.
    void RecyclingFort() override;
    void DefineFort(engine::SceneObject* button) override;
    void CancelFort(engine::SceneObject* button) override;
    void DestroyFort(engine::SceneObject* button) override;

    virtual void play_anim(const std::string& name);
    // The nearest living zombie within guard_range becomes the target; without one the idle
    // state plays.
    virtual bool AT();
    virtual void Attack();
    virtual void add_bullet();
    virtual void reload();
    virtual void play_reload_anim();
    virtual void play_idle_anim();
    virtual void end_reload();

    // The HUD's reload display for time seconds.
    void UpdateShowReload(float time);
    // Calls callback every time seconds of game time until the routines stop.
    engine::Routine IEnumeratorUpdate(float time, void (SurvivingBase::*callback)());
    // A bullet from the shared list, reused when one has finished, else a new copy of
    // m_bullet; at the muzzle with this survivor's values. Null without a bullet template.
    engine::SceneObject* create_bullet();

    // The HP bar: full, and cur over max.
    void UpdateHPSliderAndText(int max_hp);
    void UpdateHPSliderAndText(int cur_hp, int max_hp);
    void UpdateHPSliderAndText(int max_hp, int cur_hp, int value);

protected:
    // The death step: at 0 hit points with the destroyed flag, the death state, the routines
    // stopped and the return 2 s later.
    void update() override;
    // The floating HUD lives under the HUD root, not under the survivor: it goes with it (a
    // survivor alive at a level's end goes with the level's defences).
    void on_destroy() override;
    // The per-frame step of the shooting kinds: death, search, and a shot per interval once
    // confirmed.
    void shooting_step();
    engine::Animator* animator() const;
    zombie* target_zombie() const;
    void hide_unit_hud();
    void play_shot_sound() const;
    std::string_view placed_message() const override;
    std::string placed_sound() const override;
    void cancel_placing(sys& game) const override;
    void demolish_picked(sys& game) const override;

    // The buffer of the sphere queries, so that searching allocates nothing once it has grown.
    std::vector<engine::Collider*> m_found;

private:
    void lure();
    // Off the grid by a button: its floating HUD hidden and its routines stopped.
    void leave_grid();
    void die();
};

}  // namespace bulwark
