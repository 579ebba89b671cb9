#pragma once

#include <string>

#include "core/message.h"
#include "engine/scene/component.h"

namespace bulwark::content {

// The story layer of the story scenes' level scripts. The director runs a script part by
// part and has no command for the story panels, so the parts that name a panel message
// ("show_speak_text", "select_text_3", "wait_gui" ...) do nothing there; when a script is
// started with "play_director", the teller reads the same script and posts each such part as
// its bus message, its arguments as the payload:
//   - "wait_gui": v0 seconds (floats[0]), v1 caption; "shake_ui": v0 strength (floats[0]);
//   - "show_select_dialog": v0 question, v1 and v2 the script references that OK and the other
//     button start (as the two kept "play_director" messages);
//   - every other panel message: its arguments as texts.
// A missing file or script was already reported by the director and is skipped here.
class story_teller : public engine::Component, public IMessage {
    BULWARK_COMPONENT(story_teller)

public:
    void message(const s_message& message) override;

    // Posts the panel messages of the script; false when it cannot be read.
    bool tell(const std::string& file, const std::string& script);

protected:
    void on_start() override;
    void on_destroy() override;
};

// What the "Start" file's map scripts do in the story scenes: opening the map posts
// "map_opened", and a press on the map (a place or "close", the same press map_gui takes)
// posts "map_closed". map_gui starts a chosen place's script with the director itself, so the
// stage has the teller tell that script once the map has closed.
class map_stage : public engine::Component, public IMessage {
    BULWARK_COMPONENT(map_stage)
    BULWARK_METHODS()

public:
    engine::Ref<story_teller> m_teller;
    // The script reference of the place pressed last, told when the map has closed.
    std::string m_chosen;

    void visit_refs(engine::RefVisitor& v) override;
    void message(const s_message& message) override;
    void click(engine::SceneObject* pressed);

protected:
    void on_start() override;
    void on_destroy() override;
};

// Brightens a mesh (through "_bright") while the gaze or the mouse hovers it.
class gaze_highlight : public engine::Component {
    BULWARK_COMPONENT(gaze_highlight)
    BULWARK_METHODS()

public:
    float m_bright = 0.35f;
    void hover(engine::SceneObject* pressed);
    void unhover(engine::SceneObject* pressed);
};

}  // namespace bulwark::content
