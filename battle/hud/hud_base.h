#pragma once

#include <string_view>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/ui/ui_floating_text.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_progress_bar.h"

namespace bulwark {

// The floating HUD over a unit: a hit-point bar and, while a gun reloads, a reload bar under
// its caption. The unit points the HUD's follow component at itself and drives the bars. A
// reference the template did not set is found on creation; one that stays empty makes the
// operations that need it do nothing.
class HudBase : public engine::Component {
    BULWARK_COMPONENT(HudBase)

public:
    // The language text of a gun's reload caption.
    static constexpr int kReloadText = 7003;

    // Child "Sprite".
    engine::Ref<engine::UiProgressBar> m_slier;
    // Child "reload", shown only while reloading.
    engine::Ref<engine::UiProgressBar> m_reload_slider;
    // Child "reload/Label".
    engine::Ref<engine::UiLabel> m_reload_label;
    // On the HUD object itself.
    engine::Ref<engine::UiFloatingText> m_hud_text;

    HudBase() = default;
    // A copy runs no reload of the original's.
    HudBase(const HudBase& other);

    void visit_refs(engine::RefVisitor& v) override;

    // Bar full; the maximum is not read.
    virtual void InitHUD(int max_hp);
    virtual void HideHpHUD();
    virtual void UpdateHPSlider(float num);
    // now_hp / max_hp; an empty bar for a maximum of 0.
    void UpdateHPSliderAndText(int max_hp, int now_hp);
    // The same: the damage number shows the change, the bar does not.
    void UpdateHPSliderAndText(int max_hp, int now_hp, int value);
    void UpdateHPSliderAndText(float num, int hp);
    // The bar alone shows hit points.
    void UpdateHPText(int num);

    // Shows the reload bar under the language text, filling it over time seconds of game time
    // and hiding it at the end. A new reload restarts the one running, so a reload ending
    // early cannot hide the bar of a later one.
    void ShowReload(int language, float time);
    void ShowReload(float time);

    // Floats the number over the HUD: in red, in a colour for seconds, in a colour for 1 s.
    void ShowHudText(int value, float seconds);
    void ShowHudText(int value, engine::Color colour, float seconds);
    void ShowHudText(int value, engine::Color colour);

protected:
    void on_create() override;

private:
    engine::Routine IEnumeratorUpdate(float time);

    engine::RoutineHandle m_reload;
};

}  // namespace bulwark
