// The captions of the sample and story scenes' buttons stay inside their buttons.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "content/start_scene.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_sprite.h"

namespace bulwark::app {
namespace {

std::filesystem::path source() {
    const char* dir = std::getenv("BULWARK_SOURCE_DIR");
    return dir ? dir : ".";
}

// How wide a line of plain text draws: a letter taken as 0.6 of the font size, somewhat more
// than the labels' font gives a lower-case letter on average.
float text_width(const std::string& text, int font_size) {
    return static_cast<float>(text.size()) * 0.6f * static_cast<float>(font_size);
}

class CaptionsFit : public ::testing::Test {
protected:
    CaptionsFit() : host(config()) {}

    static GameHost::Config config() {
        GameHost::Config c;
        c.assets_root = source() / "content/assets";
        return c;
    }
    void load(const char* scene) {
        ASSERT_TRUE(host.start());
        ASSERT_TRUE(host.world().load_scene(scene));
        content::remove_main_menu(host.world());
        host.world().step(1.0f / 60.0f);
    }

    GameHost host;
};

// Every captioned button of the scene, its caption's text against the button's width.
TEST_F(CaptionsFit, TheToolScenesPadButtonsHoldTheirNames) {
    load("tool_scripts");
    const engine::SceneObject* ui = host.world().find_path("ToolUI");
    ASSERT_NE(ui, nullptr);
    int buttons = 0;
    for (const engine::Transform* child : ui->transform().children()) {
        const engine::SceneObject& button = child->object();
        const auto* sprite = button.get_component<engine::UiSprite>();
        const engine::SceneObject* caption = button.find_child("Label");
        const auto* label = caption ? caption->get_component<engine::UiLabel>() : nullptr;
        if (!sprite || !label) {
            continue;
        }
        ++buttons;
        EXPECT_LE(text_width(label->text(), label->font_size()), sprite->width()) << label->text();
    }
    EXPECT_EQ(buttons, 10);
}

// The speech's answer buttons get their texts from the story's choices: each must fit.
TEST_F(CaptionsFit, EveryAnswerTheStoryGivesFitsItsButton) {
    load("story_gate");
    const engine::SceneObject* answer = host.world().find_path("story_ui/shaker/speak/0");
    ASSERT_NE(answer, nullptr);
    const auto* label = answer->find_child("text")->get_component<engine::UiLabel>();
    const float room = answer->get_component<engine::UiSprite>()->width();
    std::ifstream file(source() / "content/assets/config/story.xml");
    std::stringstream text;
    text << file.rdbuf();
    const std::string xml = text.str();
    const std::regex choice(R"rx(select_text_\d"((?: v\d="[^"]*")*))rx");
    const std::regex value(R"rx( v(\d)="([^"]*)")rx");
    int answers = 0;
    for (std::sregex_iterator c(xml.begin(), xml.end(), choice), end; c != end; ++c) {
        const std::string values = (*c)[1];
        for (std::sregex_iterator v(values.begin(), values.end(), value); v != end; ++v) {
            if (std::stoi((*v)[1]) % 3 == 0) {
                ++answers;
                EXPECT_LE(text_width((*v)[2], label->font_size()), room) << (*v)[2];
            }
        }
    }
    EXPECT_GT(answers, 10);
}

}  // namespace
}  // namespace bulwark::app
