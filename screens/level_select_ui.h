#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class UiGrid;
}

namespace bulwark {

// The level grid of the main menu. Its cells are made once from a template and refilled each
// time the grid shows: won levels carry a mark, the next level is open, the rest are tinted
// and locked. The first cell is the tutorial ("Guide"); a cell press starts its level.
//
// The grid shows kCellCount levels a page; the page buttons move between pages while levels
// lie beyond the shown one.
class LevelSelectUI : public engine::Component {
    BULWARK_COMPONENT(LevelSelectUI)
    BULWARK_METHODS()

public:
    static constexpr int kCellCount = 12;
    static constexpr int kPromptLevelLocked = 23;
    static constexpr int kTextGuide = 33;
    static constexpr const char* kGuideCell = "Guide";
    static constexpr const char* kGuideScript = "Guide,start";

    // Found at the child paths when the scene leaves them empty.
    engine::Ref<engine::UiGrid> item_root;  // "background/Grid"
    engine::Ref<engine::SceneObject> item;  // "background/item"
    // From the configuration section "level_data" on every show.
    int level_num = 0;
    std::string level_prefix;
    // The page shown, from 0.
    int m_now_level_num = 0;

    void visit_refs(engine::RefVisitor& v) override;

    // Buttons.
    void click(engine::SceneObject* pressed);
    void HideGui(engine::SceneObject* pressed);
    void DownLevel(engine::SceneObject* pressed);
    void UpLevel(engine::SceneObject* pressed);

    // Fills the cells with the levels after start up to end, a page at most.
    void InItLevelSelectItemGrid(int start, int end);
    // "<prefix><level>,start".
    std::string level_script(int level) const;

protected:
    void on_create() override;
    void on_enable() override;

private:
    void make_cells();
    void fill_cell(engine::SceneObject& cell, int level, int won) const;
    void start_level(int level, const std::string& script) const;
};

}  // namespace bulwark
