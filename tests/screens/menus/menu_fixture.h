#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/screens/end_panels.h"
#include "content/screens/menu_panels.h"
#include "content/service_bridges.h"
#include "core/message_center.h"
#include "core/prompt_calls.h"
#include "core/sys.h"
#include "core/timer.h"
#include "engine/scene/world.h"
#include "engine/services/ads.h"
#include "engine/services/device.h"
#include "engine/services/lives.h"
#include "engine/services/statistics.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_root.h"
#include "screens/prompt_gui.h"
#include "tests/support/sys_fixture.h"

namespace bulwark::testing {

// A delivered bus message as the tests compare it.
struct Heard {
    std::string type;
    std::vector<int> ints;
    std::vector<std::string> strings;
};

// Keeps every delivered message with its payload.
class MessageLog : public engine::Component, public IMessage {
    BULWARK_COMPONENT(MessageLog)

public:
    std::vector<Heard> heard;

    void message(const s_message& message) override {
        heard.push_back({message.m_type,
                         std::vector<int>(message.m_ints.begin(), message.m_ints.end()),
                         message.m_string});
    }
};

// The screen side of the prompts, remembering what it was asked.
class PromptRecorder : public prompt_calls {
public:
    std::vector<int> prompts;
    std::vector<std::string> box_messages;

    void ShowPromptGUI(sys&, int id) override { prompts.push_back(id); }
    bool SetDoubleBoxMessage(engine::SceneObject&, message_ptr msg) override {
        box_messages.push_back(msg->m_type);
        return true;
    }
};

// The game state with the menu and end panels as the start scene builds them, over a small
// configuration: level_data with the given level count and the "level" prefix, a revive
// price of 20 diamonds, language texts "t<id>", and level scripts "Guide" and "level1" ..
// "level12" whose "start" posts "AllLevelNum" with the level ("Guide": 0). Ads come from the
// stand-in network, watched to the end unless the test says otherwise.
class MenuTest : public SysTest {
protected:
    static constexpr int kRevivePrice = 20;
    // 2026-01-01 12:00:00 local time, in milliseconds since 1970.
    static constexpr std::int64_t kStartMs = 1'767'268'800'000;

    MenuTest() : m_ads(m_device, engine::AdOutcome::finish), m_statistics(m_device, std::nullopt) {
        world.clock().local_clock().set_now_ms(kStartMs);
        world.provide<prompt_calls>(&prompt_log);
        world.provide<engine::StatisticsService>(&m_statistics);
        m_ads.attach(world);
    }
    ~MenuTest() override {
        world.clear();
        world.remove_system(m_ads);
    }

    // Builds everything and runs the first frame (the handlers register, "login" is posted).
    sys& start(int level_count = 12) {
        write_assets(level_count);
        sys& state = make_state();
        game = &state;
        state.m_LivesManager = &world.create_object("lives").add_component<engine::LivesManager>();
        state.m_promptGUI = &world.create_object("toast").add_component<PromptGUI>();
        engine::SceneObject& box = world.create_object("double_box");
        box.create_child("Sprite").create_child("Label").add_component<engine::UiLabel>();
        box.set_active(false);
        state.m_double_box = &box;
        log_object = &world.create_object("log").add_component<MessageLog>();
        state.m_messages.emplace_back(&log_object->object());
        ui = &world.create_object("UI Root (2D)");
        ui->add_component<engine::UiRoot>();
        ui->add_component<engine::UiEventSystem>();
        content::build_menu_panels(state, *ui);
        content::build_end_panels(state, *ui);
        content::add_service_bridges(world, world.create_object("services"));
        step();
        return state;
    }

    engine::SceneObject& at(const std::string& path) const {
        engine::SceneObject* object = ui->find_child(path);
        if (!object) {
            throw std::runtime_error("no UI object at " + path);
        }
        return *object;
    }
    std::string text_at(const std::string& path) const {
        return at(path).get_component<engine::UiLabel>()->text();
    }
    bool shown(const std::string& path) const { return at(path).active_in_hierarchy(); }
    // Presses the object as a tap would.
    void press(const std::string& path) {
        world.find_service<engine::UiEventSystem>()->click(at(path));
    }
    void post(std::string_view type) { cmessage_center::post(make_message(type)); }
    void set_ad_outcome(engine::AdOutcome outcome) { m_ads.set_outcome(outcome); }
    float time_scale() { return world.clock().time_scale(); }
    // The clock as the idle reward stores it.
    static std::uint64_t clock_seconds() { return timer::now() / 1000; }

    // The types delivered since the last call, in order.
    std::vector<std::string> delivered() {
        std::vector<std::string> out;
        for (; m_read < log_object->heard.size(); ++m_read) {
            out.push_back(log_object->heard[m_read].type);
        }
        return out;
    }
    // Every delivered message of the type.
    std::vector<Heard> heard(const std::string& type) const {
        std::vector<Heard> out;
        for (const Heard& h : log_object->heard) {
            if (h.type == type) {
                out.push_back(h);
            }
        }
        return out;
    }
    // Runs frames until the stand-in ad has ended and its callback's messages are delivered.
    void run_past_the_ad() {
        step(static_cast<int>(engine::StandInAdNetwork::kVideoSeconds * 60.0f) + 10);
    }

    sys* game = nullptr;
    engine::SceneObject* ui = nullptr;
    MessageLog* log_object = nullptr;
    PromptRecorder prompt_log;

private:
    void write_assets(int level_count) {
        assets_dir.write("config/config.xml",
                         "<configs><config type=\"level_data\" v0=\"level_num," +
                             std::to_string(level_count) +
                             "\" v1=\"level_prefix,level\"/>"
                             "<config type=\"opportunity_dia\" v0=\"num,20\"/>"
                             "<config type=\"rect_fort\" v0=\"x,-5\" v1=\"y,5\" v2=\"z,-19\" "
                             "v3=\"w,-3\"/></configs>");
        std::string language = "<root>";
        for (int id : {10, 17, 18, 23, 24, 25, 29, 33, 50, 51}) {
            std::string text = "t";
            text += std::to_string(id);
            language += "<part type=\"" + std::to_string(id) + "\" v0=\"" + text + "\" v1=\"" +
                        text + "\" v2=\"" + text + "\"/>";
        }
        assets_dir.write("config/language.xml", language + "</root>");
        assets_dir.write("config/services.xml",
                         "<services><ads game_id=\"1234567\" ios_game_id=\"1234567\"/>"
                         "<statistics app_key=\"00112233445566778899AABBCCDDEEFF\"/></services>");
        for (int n = 0; n <= 12; ++n) {
            const std::string file = n == 0 ? "Guide" : "level" + std::to_string(n);
            assets_dir.write("config/" + file + ".xml",
                             "<root><start><part type=\"AllLevelNum\" v0=\"" + std::to_string(n) +
                                 "\"/></start></root>");
        }
    }

    engine::Device m_device;
    engine::StandInAdNetwork m_ads;
    engine::StandInStatistics m_statistics;
    std::size_t m_read = 0;
};

}  // namespace bulwark::testing
