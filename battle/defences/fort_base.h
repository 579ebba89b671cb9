#pragma once

#include <string>
#include <string_view>

#include "battle/damage.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

class sys;

// The base of every defence on the battlefield grid, of the survivors and of the defence line:
// its stats from "fort_props", the flags that bullets and zombies read when they meet it (kept
// on the defence target they see), its hit points with the hit feedback (damage number, damaged
// model, flash, shake), the states of the edit HUD that floats over it while it is placed, the
// handlers of that HUD's buttons and the return to its pool.
class FortBase : public defence_target {
    BULWARK_COMPONENT(FortBase)
    BULWARK_METHODS()

public:
    // The float parameter of the models' material that a hit's flash writes, and how fast the
    // flash falls per second of game time.
    static constexpr const char* kBright = "_bright";
    static constexpr float kFlashFallRate = 2.0f;

    // "hp" of the type's row.
    int fort_Max_hp = 0;
    // The edit HUD: the child "fort_hud" unless the template set it.
    engine::Ref<engine::SceneObject> m_hud;
    int fort_attack = 0;
    // Fixed in place (confirmed).
    bool fort_IsStatic = false;
    // Raised once by cost_hp at 0 hit points; the kind's per-frame step acts on it and clears it.
    bool fort_IsDestroy = false;
    // The type id it was set up with (its pool and its refund); 0 for the defence line.
    int fort_type = 0;
    int fort_range = 0;
    int fort_loss = 0;
    int fort_last = 0;
    int fort_last_time = 0;
    int fort_retard = 0;
    // The damaged model, shown from half hit points down, and the intact one.
    engine::Ref<engine::SceneObject> fort_incomplete_mesh;
    engine::Ref<engine::SceneObject> fort_complete_mesh;
    // The material that flashes on a hit: the shown model's.
    engine::MaterialPtr fort_material;
    // Flash level, written to the material's "_bright".
    float fort_material_time = 0.0f;
    // Rest pose recorded when a shake starts.
    engine::Vec3 originPosition;
    engine::Quat originRotation{0.0f, 0.0f, 0.0f, 0.0f};
    // Shake size lost per frame, the size a hit gives, and the current size.
    float shake_decay = 0.001f;
    float shake_intensity = 0.02f;
    float temp_shake_intensity = 0.0f;

    void visit_refs(engine::RefVisitor& v) override;

    // Set-up for a fort type: stats, flags, edit HUD, "Plane", models and collider.
    virtual void InitFortDate(int type);
    virtual void HideHUD();
    // The edit buttons cannot be pressed (LapseEidtHUD) or can again (ActiveEidtHUD).
    virtual void LapseEidtHUD();
    virtual void ActiveEidtHUD();
    virtual void ShowEidtHUD();
    virtual void OpenDestroyHUD();
    // The explosion and double-damage flags are not used here.
    void cost_hp(int value, bool explosion, bool double_damage) override;
    // Back to the fort pool one frame later, once per life: a life starts at InitFortDate.
    virtual void RecyclingFort();
    // The edit HUD's buttons, each given the pressed button's object.
    virtual void DefineFort(engine::SceneObject* button);
    // Fixed in place without sound or message.
    virtual void SceneDefineFort();
    virtual void CancelFort(engine::SceneObject* button);
    virtual void DestroyFort(engine::SceneObject* button);

    // Bonus hit points of the fort upgrade: 10 % of fort_Max_hp per level, rounded up.
    int GetFortAdditionHP();
    int GetMaxFortHp();
    // ceiling(level * 10 / 100 * max_hp), worked in single precision.
    static int bonus_hp(int level, int max_hp);
    void Shake();
    engine::Routine Pushfort();

protected:
    // Shake and flash.
    void update() override;
    void show_plane(bool shown);
    void enable_box_collider();
    // The step of a kind that only goes back to its pool at 0 hit points: a negative value is
    // written back as 0, and at 0 with the destroyed flag raised the defence is recycled and
    // the flag cleared. True when it was recycled.
    bool recycle_when_destroyed();
    // A life starts at the set-up; its first return to the pool is the only one
    // (claim_return is true once per life).
    void start_life() { m_recycling = false; }
    bool claim_return();

    // Where the edit HUD's buttons differ between the defences and the survivors: the message
    // and sound of a confirmed placement, and the game's calls that cancel a placing and
    // demolish the picked object.
    virtual std::string_view placed_message() const;
    virtual std::string placed_sound() const;
    virtual void cancel_placing(sys& game) const;
    virtual void demolish_picked(sys& game) const;

private:
    void show_intact_model();
    void show_damaged_model();
    void set_edit_buttons_enabled(bool enabled);

    bool m_recycling = false;
};

}  // namespace bulwark
