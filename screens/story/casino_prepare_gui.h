#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/message.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

// The list chooser: "show_casino_gui" shows it, and its texts ("label;script reference")
// replace the cells; a cell's label starts its script.
//
// It hears the bus only through the game state's handler list.
class casino_prepare_gui : public engine::Component, public IMessage {
    BULWARK_COMPONENT(casino_prepare_gui)
    BULWARK_METHODS()

public:
    static constexpr float kCellStep = 100.0f;

    engine::Ref<engine::SceneObject> m_select_res;
    engine::Ref<engine::SceneObject> m_select_root;
    // Label to script reference, in the order the labels first came; labels are distinct.
    std::vector<std::pair<std::string, std::string>> m_selects;

    void visit_refs(engine::RefVisitor& v) override;
    void message(const s_message& message) override;

    // The pressed cell's label starts its script and the panel hides.
    void select_game(engine::SceneObject* pressed);
    // Hides the panel; "store" and "clothes" post their panels' messages first.
    void click(engine::SceneObject* pressed);

    // The script reference of a label; null when none.
    const std::string* find(const std::string& label) const;

protected:
    void on_destroy() override;

private:
    void read_entries(const s_message& message);
    void build();
};

}  // namespace bulwark
