#pragma once

#include <string>
#include <vector>

#include "core/message.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class UiLabel;
}

namespace bulwark {

// The character dialog of the main menu: the player's name and a marker over the chosen
// character's head. A head press stores the choice at once and posts "vistel_start_game" with
// the head's name and no level; "ok" also stores the name. Both "ok" and "close" go back to
// the menu.
//
// It hears the bus only through the game state's handler list.
class select_character : public engine::Component, public IMessage {
    BULWARK_COMPONENT(select_character)
    BULWARK_METHODS()

public:
    static constexpr const char* kNameKey = "player_name";
    static constexpr const char* kCharacterKey = "select_character";
    static constexpr const char* kDefaultName = "Wasteland Ranger";

    // Set by the scene.
    engine::Ref<engine::SceneObject> m_select;
    engine::Ref<engine::UiLabel> m_name;
    // Head k is named k in decimal.
    std::vector<engine::Ref<engine::SceneObject>> m_heads;

    void message(const s_message& message) override;
    void visit_refs(engine::RefVisitor& v) override;

    // Shows the stored name and choice; on a fresh store writes the defaults instead.
    void init();
    // Heads, "ok" and "close".
    void click(engine::SceneObject* pressed);

protected:
    void on_start() override;
    void on_destroy() override;

private:
    void back_to_menu();
    // The statistics bridges hear the choice; it carries the head's name and no level.
    static void report_choice(const std::string& head);
};

}  // namespace bulwark
