#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/screens/battle_hud_panel.h"
#include "core/message_center.h"
#include "engine/ui/ui_event_binding.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_root.h"
#include "screens/battle_ui.h"
#include "tests/support/battle_fixture.h"
#include "tests/support/core_fixture.h"

namespace bulwark::testing {

// Texts that show which language entry a label was written from.
inline constexpr const char* kHudLanguage = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
    <part type="22" v0="Line" v1="Line" v2="Line"/>
    <part type="30" v0="Left " v1="Left " v2="Left "/>
    <part type="31" v0="Wave {0}" v1="Wave {0}" v2="Wave {0}"/>
    <part type="1004" v0="Break" v1="Break" v2="Break"/>
    <part type="1006" v0="{0} s" v1="{0} s" v2="{0} s"/>
</root>
)";

inline constexpr const char* kHudProps = R"(
    <config type="active_props" v0="id,1" v1="icon,prop_grenade" v2="founction,grenade" v3="gold,50"/>
    <config type="active_props" v0="id,2" v1="icon,prop_landmine" v2="founction,landmine" v3="gold,100"/>
)";

// The battle game state with the content's battle HUD under a UI root, its first frame run
// (so it is on the bus and hidden), and a recorder on the bus after it.
class BattleUiTest : public BattleTest {
protected:
    BattleUiTest() {
        config& tables = *game->m_config;
        std::string xml = kBattleConfig;
        xml.insert(xml.rfind("</configs>"), kHudProps);
        tables.m_xml_data = xml;
        tables.load_xml();
        tables.m_xml_language = kHudLanguage;
        tables.load_language();

        ui = &world.create_object("UI Root (2D)");
        ui->add_component<engine::UiRoot>().set_fit(engine::UiFit::width);
        panel = &content::build_battle_hud_panel(*ui);
        hud = panel->get_component<battle_ui>();
        auto& recorder = world.create_object("recorder").add_component<Recorder>("rec", &journal);
        cmessage_center::instance()->add_handle(&recorder);
        step();
    }

    void post(std::string_view type, std::vector<int> ints = {},
              std::vector<std::string> strings = {}, std::vector<bool> bools = {}) {
        message_ptr m = make_message(type);
        m->m_ints = std::move(ints);
        m->m_string = std::move(strings);
        m->m_bools = std::move(bools);
        cmessage_center::post(m);
    }
    // Posts and runs the frame that delivers it.
    void deliver(std::string_view type, std::vector<int> ints = {},
                 std::vector<std::string> strings = {}, std::vector<bool> bools = {}) {
        post(type, std::move(ints), std::move(strings), std::move(bools));
        step();
    }
    void show_hud() { deliver("show_battle_ui"); }
    // In quarter-second frames: the game clock stays exact and no frame is longer than the
    // clock lets one be.
    static constexpr float kQuarter = 0.25f;
    void run_for(float seconds) { step_by(kQuarter, static_cast<int>(seconds / kQuarter)); }

    engine::SceneObject& child(const std::string& path) const {
        engine::SceneObject* found = panel->find_child(path);
        EXPECT_NE(found, nullptr) << path;
        return found ? *found : *panel;
    }
    std::string text(const std::string& path) const {
        auto* label = child(path).get_component<engine::UiLabel>();
        return label ? label->text() : "<no label>";
    }
    // Presses a button of the panel as the pointer would.
    void click(const std::string& path) {
        child(path).get_component<engine::UiEventBinding>()->on_pointer_click();
    }

    // "<type>@<frame>" of what the bus delivered, for the given types.
    std::vector<std::string> delivered(const std::set<std::string>& types) const {
        std::vector<std::string> out;
        for (const std::string& line : journal) {
            const std::string entry = line.substr(4);
            if (types.contains(entry.substr(0, entry.find('@')))) {
                out.push_back(entry);
            }
        }
        return out;
    }
    // Types delivered in one frame, in order.
    std::vector<std::string> delivered_in(int frame) const {
        std::vector<std::string> out;
        const std::string suffix = "@" + std::to_string(frame);
        for (const std::string& line : journal) {
            if (line.size() > suffix.size() &&
                line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0) {
                out.push_back(line.substr(4, line.size() - 4 - suffix.size()));
            }
        }
        return out;
    }
    int frame() const { return world.clock().frame_count(); }

    engine::SceneObject* ui = nullptr;
    engine::SceneObject* panel = nullptr;
    battle_ui* hud = nullptr;
};

}  // namespace bulwark::testing
