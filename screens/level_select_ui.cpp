/*
 * Fills a paged grid with level cells and starts the level whose cell is pressed. on_enable()
 * reads the level count and the script prefix from the config and shows page 0, and the paging
 * handlers change m_now_level_num and refill the same cells. fill_cell() writes the level into the
 * cell's name and click() reads it back from there, so both must agree on the format.
 * start_level() then plays the script, ends any pause, posts the start messages and records the
 * level.
 */
#include "screens/level_select_ui.h"

#include <stdexcept>

#include "core/config.h"
#include "core/director.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/parse.h"
#include "core/saturating.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_grid.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_widget.h"
#include "screens/screen_state.h"

namespace bulwark {

namespace {

constexpr std::string_view kPanel = "LevelSelectUI";

// Cells of levels that cannot be chosen yet.
constexpr engine::Color kLockedTint{0.36862746f, 0.4f, 0.41568628f, 1.0f};

}  // namespace

const engine::MethodTable& LevelSelectUI::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("click", &LevelSelectUI::click)
                                                 .add("HideGui", &LevelSelectUI::HideGui)
                                                 .add("DownLevel", &LevelSelectUI::DownLevel)
                                                 .add("UpLevel", &LevelSelectUI::UpLevel);
    return table;
}

void LevelSelectUI::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(item_root);
    v(item);
}

// References that are already set are kept. The lookups by path fill only empty ones and may leave
// them null, which the grid code checks for.
void LevelSelectUI::on_create() {
    if (!item_root) {
        if (engine::SceneObject* grid = object().find_child("background/Grid")) {
            item_root = grid->get_component<engine::UiGrid>();
        }
    }
    if (!item) {
        item = object().find_child("background/item");
    }
}

void LevelSelectUI::on_enable() {
    m_now_level_num = 0;
    const config& table = screen_tables(kPanel);
    level_num = to_int(table.get_config_value("level_data", "level_num"));
    level_prefix = table.get_config_value("level_data", "level_prefix");
    InItLevelSelectItemGrid(0, level_num);
}

// start is the number of levels before the page, and end is the last level of all, not of the
// page. If kCellCount were 12, page 1 of 20 levels would get start 12: cells 0 to 7 would show
// levels 13 to 20 and the others would be hidden.
void LevelSelectUI::InItLevelSelectItemGrid(int start, int end) {
    if (!item_root) {
        engine::DebugLog::write("LevelSelectUI: no level grid");
        return;
    }
    make_cells();
    engine::Transform& cells = item_root->transform();
    const int won = screen_game(kPanel).get_level();
    for (int index = 0; index < static_cast<int>(cells.children().size()); ++index) {
        const int level = start + index + 1;
        engine::SceneObject& cell = cells.child(index).object();
        // The grid can hold children that make_cells() did not create, so the index is checked as
        // well as the level.
        if (index < kCellCount && level <= end) {
            fill_cell(cell, level, won);
        } else {
            cell.set_active(false);
        }
    }
    // Comes after the loop, so the layout is asked for once it is settled which cells are active.
    item_root->set_enabled(true);
    item_root->reposition();
}

void LevelSelectUI::make_cells() {
    engine::SceneObject& grid = item_root->object();
    // Cells are made at most once while the grid has children; later pages and later openings
    // reuse them.
    if (!grid.transform().children().empty()) {
        return;
    }
    if (!item) {
        engine::DebugLog::write("LevelSelectUI: no cell template");
        return;
    }
    for (int i = 0; i < kCellCount; ++i) {
        engine::SceneObject& cell = world().instantiate(*item, &grid);
        cell.transform().set_local_scale(engine::Vec3::one());
        cell.transform().set_local_position(engine::Vec3::zero());
        cell.transform().set_local_rotation(engine::Quat::identity());
        cell.set_active(false);
    }
}

void LevelSelectUI::fill_cell(engine::SceneObject& cell, int level, int won) const {
    const bool guide = level == 1;
    // Level 1 carries kGuideCell in place of its number, and click() tests for that name before it
    // parses one.
    cell.set_name(guide ? kGuideCell : std::to_string(level));
    if (engine::SceneObject* caption = cell.find_child("level_num")) {
        if (auto* label = caption->get_component<engine::UiLabel>()) {
            label->set_text(guide ? screen_tables(kPanel).get_language(kTextGuide)
                                  : std::to_string(level));
        }
    }
    auto* sprite = cell.get_component<engine::UiWidget>();
    if (sprite) {
        // A reused cell may still have the locked tint from another page, so the color is reset
        // before the test below.
        sprite->set_color(engine::Color::white());
    }
    engine::SceneObject* mark = cell.find_child("Sprite");
    if (mark) {
        mark->set_active(level <= won);
    }
    // With won = 4, levels 1 to 4 are marked, level 5 is open without a mark, and level 6 onward
    // is tinted. The saturating add keeps the sum from overflowing when won is the largest int.
    if (level > saturating_add(won, 1) && sprite) {
        sprite->set_color(kLockedTint);
    }
    cell.set_active(true);
}

std::string LevelSelectUI::level_script(int level) const {
    return level_prefix + std::to_string(level) + ",start";
}

void LevelSelectUI::click(engine::SceneObject* pressed) {
    if (!pressed) {
        return;
    }
    if (pressed->name() == kGuideCell) {
        start_level(1, kGuideScript);
        return;
    }
    const int level = to_int(pressed->name());
    // The same limit as for the tint in fill_cell(). The tint only changes the look, so the press
    // has to be tested here too, and the two limits must change together.
    if (level > saturating_add(screen_game(kPanel).get_level(), 1)) {
        screen_game(kPanel).ShowPromptGUI(kPromptLevelLocked);
        return;
    }
    start_level(level, level_script(level));
}

// The director plays the given script; "start_game" names the level's own reference, also for
// the tutorial cell, so the level kept for a restart is level 1.
void LevelSelectUI::start_level(int level, const std::string& script) const {
    // Checked before anything else happens, so a missing director leaves the game state, the clock
    // and the bus as they were.
    director* levels = director::GetInstance();
    if (!levels) {
        throw std::runtime_error("LevelSelectUI: no level director");
    }
    sys& state = screen_game(kPanel);
    levels->play_director(script);
    state.show_wait();
    // Clears a pause left from before, so that the new level does not begin at time scale 0.
    state.m_pause = false;
    world().clock().set_time_scale(1.0f);

    message_ptr start = make_message(msg::start_game);
    // The order of the two strings matters to whoever reads them: the script reference first, then
    // the level number as text, such as "lv3,start" and "3".
    start->m_string = {level_script(level), std::to_string(level)};
    cmessage_center::post(start);
    message_ptr statistic = make_message(msg::vistel_start_game);
    statistic->m_ints.push_back(level);
    cmessage_center::post(statistic);

    state.set_now_level(level);
    state.play_resources_mus("attack_scene", true);
}

void LevelSelectUI::HideGui(engine::SceneObject* pressed) {
    if (pressed && pressed->name() == "mask") {
        object().set_active(false);
    }
}

void LevelSelectUI::DownLevel(engine::SceneObject* pressed) {
    // Another page needs at least one level beyond this one. If kCellCount were 12, page 1 of 24
    // levels would be the last, as 2 * 12 < 24 is false, while a 25th level would open page 2.
    if (pressed && pressed->name() == "right" && (m_now_level_num + 1) * kCellCount < level_num) {
        ++m_now_level_num;
        InItLevelSelectItemGrid(m_now_level_num * kCellCount, level_num);
    }
}

void LevelSelectUI::UpLevel(engine::SceneObject* pressed) {
    // Page 0 is the lower limit, so the start handed to the grid cannot become negative.
    if (pressed && pressed->name() == "lift" && m_now_level_num >= 1) {
        --m_now_level_num;
        InItLevelSelectItemGrid(m_now_level_num * kCellCount, level_num);
    }
}

}  // namespace bulwark
