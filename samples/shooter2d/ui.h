/*
 * Declares the HUD component, whose references may each be left empty, and the pause flag that the
 * player also reads.
 */
#pragma once

#include "engine/scene/component.h"

namespace engine {
class CanvasSlider;
class CanvasText;
}  // namespace engine

namespace bulwark::shooter2d {

// The map's HUD and its pause screen.
class UI : public engine::Component {
    BULWARK_COMPONENT(UI)
    BULWARK_METHODS()
public:
    // Static, so Player can test it without a reference; it also survives a scene change.
    static inline bool isPaused = false;

    engine::Ref<engine::CanvasText> scoreText;
    engine::Ref<engine::CanvasText> ammoText;
    engine::Ref<engine::CanvasText> moneyText;
    engine::Ref<engine::CanvasText> waveText;
    engine::Ref<engine::CanvasText> timeText;
    engine::Ref<engine::CanvasSlider> healthBar;
    engine::Ref<engine::CanvasText> healthText;
    engine::Ref<engine::SceneObject> pauseScreen;

    void ResumeButton();
    void MenuButton();

    void visit_refs(engine::RefVisitor& v) override;

protected:
    void update() override;

private:
    // The one place that changes isPaused, so that the screen and the time scale follow it.
    void set_paused(bool paused);
};

}  // namespace bulwark::shooter2d
