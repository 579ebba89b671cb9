#pragma once

#include <string>

#include "core/message.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_progress_bar.h"

namespace bulwark {

// A clock that counts a wait down while it is shown, then starts the script that
// "wait_gui_direct" named and hides; pressing it arrives at once.
//
// It hears the bus only through the game state's handler list.
class wait_gui : public engine::Component, public IMessage {
    BULWARK_COMPONENT(wait_gui)
    BULWARK_METHODS()

public:
    // Degrees per second of the hands, about z.
    static constexpr float kHourHand = -10.0f;
    static constexpr float kMinuteHand = -60.0f;
    static constexpr float kSecondHand = -360.0f;

    float m_wait_time_lenght = 0.0f;
    // Seconds left.
    float m_time = 0.0f;
    // "<file>,<script>" started on arrival.
    std::string m_director;
    // The caption, followed by dots.
    std::string m_show;
    engine::Ref<engine::UiLabel> m_show_text;
    engine::Ref<engine::UiLabel> m_time_text;
    engine::Ref<engine::UiProgressBar> m_Progress;
    engine::Ref<engine::SceneObject> m_h;
    engine::Ref<engine::SceneObject> m_m;
    engine::Ref<engine::SceneObject> m_s;

    void visit_refs(engine::RefVisitor& v) override;
    void message(const s_message& message) override;

    void arrive();
    void click(engine::SceneObject* pressed);

    // The caption's dots for the seconds left: "...", "..", "." or none as the whole seconds
    // modulo 4 are 0, 1, 2 or 3.
    static const char* dots(float seconds_left);
    // "mm:ss" of the seconds left; 00:00 for none.
    static std::string time_text(float seconds_left);

protected:
    void on_destroy() override;
    void update() override;

private:
    void start(const s_message& message);
};

}  // namespace bulwark
