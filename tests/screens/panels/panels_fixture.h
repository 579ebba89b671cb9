#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/service_bridges.h"
#include "core/sys.h"
#include "engine/services/ads.h"
#include "engine/services/statistics.h"
#include "engine/ui/ui_label.h"
#include "screens/prompt_gui.h"
#include "tests/support/sys_fixture.h"

namespace bulwark::testing {

// Language texts in the column an English device reads (v1).
constexpr const char* kPanelLanguage =
    "<root><part type=\"17\" v0=\"-\" v1=\"Reward received\" v2=\"-\"/>"
    "<part type=\"29\" v0=\"-\" v1=\"The ad failed\" v2=\"-\"/></root>";
constexpr const char* kShopConfig = "<configs><config type=\"shop_ad\" v0=\"gold,500\"/></configs>";
constexpr const char* kConfigWithoutShop =
    "<configs><config type=\"opportunity_dia\" v0=\"num,20\"/></configs>";
constexpr const char* kPanelServices =
    "<services><ads game_id=\"1234567\" ios_game_id=\"1234567\"/>"
    "<statistics app_key=\"00112233445566778899AABBCCDDEEFF\"/></services>";

// The game state (see SysTest) with the screens' prompt calls, a prompt toast with its label
// at "Sprite/Label", and, once asked for, the ad bridges over the stand-in ad network.
class PanelsTest : public SysTest {
protected:
    ~PanelsTest() override {
        if (m_network) {
            world.remove_system(*m_network);
        }
        world.clear();
    }

    // Writes the assets and builds the objects; the first frame is not run.
    sys& start_game(const char* config_xml = kShopConfig) {
        assets_dir.write("config/config.xml", config_xml);
        assets_dir.write("config/language.xml", kPanelLanguage);
        assets_dir.write("config/services.xml", kPanelServices);
        game = &make_state();
        install_screen_prompt_calls(world);
        engine::SceneObject& object = world.create_object("prompt");
        toast_text =
            &object.create_child("Sprite").create_child("Label").add_component<engine::UiLabel>();
        object.set_active(false);
        toast = &object.add_component<PromptGUI>();
        game->m_promptGUI = toast;
        return *game;
    }

    // The ad control and its wrapper over a stand-in network with that outcome.
    void add_ads(engine::AdOutcome outcome) {
        m_network.emplace(world.service<engine::Device>(), outcome);
        m_network->attach(world);
        world.provide<engine::StatisticsService>(&m_statistics);
        content::add_service_bridges(world, world.create_object("services"));
    }
    engine::StandInAdNetwork& network() { return *m_network; }

    // Long enough for a video, its result and the bus delivery after it.
    void run_past_the_video() {
        step(static_cast<int>(engine::StandInAdNetwork::kVideoSeconds * 60.0f) + 5);
    }

    // The ids of the "prompt" trace lines, in order.
    static std::vector<int> prompt_ids(const TraceCapture& trace) {
        std::vector<int> ids;
        for (const auto& [frame, line] : trace.lines("prompt")) {
            ids.push_back(std::stoi(line.substr(line.find("\"id\":") + 5)));
        }
        return ids;
    }
    // The results of the "ad" trace lines, in order.
    static std::vector<std::string> ad_results(const TraceCapture& trace) {
        std::vector<std::string> out;
        for (const auto& [frame, line] : trace.lines("ad")) {
            const std::size_t start = line.find("\"result\":\"") + 10;
            out.push_back(line.substr(start, line.find('"', start) - start));
        }
        return out;
    }

    sys* game = nullptr;
    PromptGUI* toast = nullptr;
    engine::UiLabel* toast_text = nullptr;

private:
    std::optional<engine::StandInAdNetwork> m_network;
    engine::StandInStatistics m_statistics{world.service<engine::Device>(), std::nullopt};
};

}  // namespace bulwark::testing
