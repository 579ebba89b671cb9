#pragma once

#include <vector>

#include "core/message.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

// A speech line and two or three answers: "show_speak_text" shows the line, "select_text_2"
// and "select_text_3" the answers (label and script reference each), whose buttons are named
// by their number; an answer starts its script and the answers hide until the next request.
class speak_gui_ex : public engine::Component, public IMessage {
    BULWARK_COMPONENT(speak_gui_ex)
    BULWARK_METHODS()

public:
    static constexpr float kSpeechSeconds = 0.6f;
    static constexpr float kAnswerSeconds = 1.0f;
    static constexpr float kStagger = 0.2f;

    // The speech, with its child "Label".
    engine::Ref<engine::SceneObject> m_speak_text;
    // The answer buttons, each with its child "text".
    std::vector<engine::Ref<engine::SceneObject>> m_selects;
    // The last "select_text_2" or "select_text_3".
    message_ptr m_message;
    // Above 0: the speech hides that many seconds after the panel starts.
    float m_hide_time = 0.0f;

    void visit_refs(engine::RefVisitor& v) override;
    void message(const s_message& message) override;

    void click(engine::SceneObject* pressed);

protected:
    void on_start() override;
    void on_destroy() override;
    void update() override;

private:
    void speak(const s_message& message);
    void offer(const s_message& message, std::size_t answers);
    void hide_answers();
};

}  // namespace bulwark
