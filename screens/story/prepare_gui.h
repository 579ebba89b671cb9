#pragma once

#include <string>
#include <vector>

#include "core/message.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

// The story chooser: a column of cells, each a label, a picture and the level script it
// starts. "show_prepare_gui" shows it with its selection base, "show_prepare_gui2" without;
// texts in the message (label, sprite name, script reference, ...) replace the cells.
//
// It hears the bus only through the game state's handler list.
class prepare_gui : public engine::Component, public IMessage {
    BULWARK_COMPONENT(prepare_gui)
    BULWARK_METHODS()

public:
    static constexpr float kCellStep = 100.0f;

    engine::Ref<engine::SceneObject> m_select_res;
    engine::Ref<engine::SceneObject> m_select_root;
    engine::Ref<engine::SceneObject> m_select_base;
    // Consecutive triples: label text, sprite name, script reference.
    std::vector<std::string> m_selects;

    void visit_refs(engine::RefVisitor& v) override;
    void message(const s_message& message) override;

    // A cell (or a button on it) was pressed: its script starts and the panel hides.
    void select_game(engine::SceneObject* pressed);
    // "map" opens the map; "pack" and "recharge" post their panels' messages; each hides.
    void click(engine::SceneObject* pressed);

protected:
    void on_destroy() override;

private:
    void show(const s_message& message, bool with_base);
    void build();
};

// The root's local y for count texts or labels: (count x -50) / 3 + 50, in whole numbers.
int story_root_y(int count);

}  // namespace bulwark
