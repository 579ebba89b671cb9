#pragma once

#include "core/prompt_calls.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/ui/ui_label.h"

namespace engine {
class World;
}

namespace bulwark {

// The prompt toast: one language text for a few seconds of real time, so that it also times
// out while the game stands at time scale 0. A new prompt replaces the one shown and starts
// its own time; the earlier timer never hides it.
class PromptGUI : public engine::Component {
    BULWARK_COMPONENT(PromptGUI)
    BULWARK_METHODS()

public:
    static constexpr float kShowSeconds = 3.0f;
    static constexpr const char* kLabelPath = "Sprite/Label";

    // The prompt text; found at kLabelPath when the scene left it empty.
    engine::Ref<engine::UiLabel> m_text;
    // Real time (seconds since start) at which the running hide timer started.
    float m_time = 0.0f;

    PromptGUI() = default;
    // A copy runs no timer of the original's.
    PromptGUI(const PromptGUI& other);

    void visit_refs(engine::RefVisitor& v) override;

    // Shows the text of the language id (empty for an unknown id) for kShowSeconds and
    // writes a "prompt" trace line.
    void ShowPromptGUI(int id);
    // Hides the toast at once.
    void HidePromptGUI();

private:
    // Resumed once a frame after drawing; hides the toast once more than duration seconds of
    // real time went by since its first step.
    engine::Routine StartTime(float duration);
    engine::UiLabel* text_label();

    engine::RoutineHandle m_timer;
};

// What the game state asks of the toast and the two-button box.
class screen_prompt_calls : public prompt_calls {
public:
    void ShowPromptGUI(sys& game, int id) override;
    bool SetDoubleBoxMessage(engine::SceneObject& box, message_ptr msg) override;
};

// Hands the screens' side of the prompt calls to the game state of the world.
void install_screen_prompt_calls(engine::World& world);

}  // namespace bulwark
