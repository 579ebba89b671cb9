// The captions, marks and buttons of the game's panels and of the sample and story scenes stay
// where a player reads and presses them: inside their buttons and cards, clear of what lies
// beside them, and drawn over the frames they stand on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/game_host.h"
#include "app/scenario.h"
#include "content/start_scene.h"
#include "core/sys.h"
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

// The rectangle a label's text covers in the space: its lines centred on the label's box.
engine::UiRect text_rect(const engine::UiLabel& label, const engine::Transform& space) {
    float widest = 0.0f;
    const std::vector<std::string> lines = label.lines();
    for (const std::string& line : lines) {
        widest = std::max(widest, text_width(line, label.font_size()));
    }
    const engine::UiRect local = label.local_rect();
    const engine::UiRect box = label.rect_in(space);
    const engine::Vec2 scale{box.width() / local.width(), box.height() / local.height()};
    const engine::Vec2 half{
        widest * 0.5f * scale.x,
        static_cast<float>(lines.size()) * static_cast<float>(label.font_size()) * 0.5f * scale.y};
    const engine::Vec2 centre = (box.min + box.max) * 0.5f;
    return {centre - half, centre + half};
}

// What an object shows: its label's text, else its sprite.
engine::UiRect shown_rect(const engine::SceneObject& object, const engine::Transform& space) {
    if (const auto* label = object.get_component<engine::UiLabel>()) {
        return text_rect(*label, space);
    }
    const auto* sprite = object.get_component<engine::UiSprite>();
    EXPECT_NE(sprite, nullptr) << object.name() << " shows neither a text nor a sprite";
    return sprite ? sprite->rect_in(space) : engine::UiRect{};
}

// Inside, with room to spare on the left and right.
bool inside(const engine::UiRect& a, const engine::UiRect& b, float side_room = 0.0f) {
    constexpr float kSlack = 0.01f;
    return a.min.x - side_room >= b.min.x - kSlack && a.max.x + side_room <= b.max.x + kSlack &&
           a.min.y >= b.min.y - kSlack && a.max.y <= b.max.y + kSlack;
}

bool apart(const engine::UiRect& a, const engine::UiRect& b) {
    return a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
}

std::string describe(const engine::UiRect& r) {
    std::ostringstream out;
    out << "(" << r.min.x << ", " << r.min.y << ")..(" << r.max.x << ", " << r.max.y << ")";
    return out.str();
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

    // The start scene with the main menu shown, a few frames in.
    void show_menu() {
        ASSERT_TRUE(host.start());
        step(10);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            host.world().step(1.0f / 60.0f);
        }
    }
    void post(const std::string& type) {
        host.post(type, ScenarioPayload{});
        step(2);
    }
    const engine::SceneObject& ui(const std::string& path) {
        const engine::SceneObject* object = host.world().find_path("UI Root (2D)/" + path);
        EXPECT_NE(object, nullptr) << path;
        return object ? *object : *host.world().find_path("UI Root (2D)");
    }
    const engine::Transform& ui_space() {
        return host.world().find_path("UI Root (2D)")->transform();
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

// Every card of the arsenal's and the diamond shop's lists names its item, whole words a line,
// and every text on a card stays within it, so that neighbouring cards' texts never run
// together.
TEST_F(CaptionsFit, EveryCatalogueCardNamesItsItemWithinTheCard) {
    show_menu();
    const std::pair<const char*, const char*> lists[] = {{"open_weapoom", "weapon_list"},
                                                         {"open_fort", "weapon_list"},
                                                         {"open_surviving", "weapon_list"},
                                                         {"open_dark_net", "dark_net"}};
    for (const auto& [message, page] : lists) {
        SCOPED_TRACE(message);
        post(message);
        int cards = 0;
        for (const engine::Transform* child :
             ui(std::string(page) + "/background/scroll/Grid").transform().children()) {
            const engine::SceneObject& card = child->object();
            if (!card.active_self()) {
                continue;
            }
            ++cards;
            const engine::SceneObject* title = card.find_child("title");
            ASSERT_NE(title, nullptr);
            EXPECT_TRUE(title->active_self()) << "card " << card.name();
            const auto& name = *title->get_component<engine::UiLabel>();
            EXPECT_FALSE(name.text().empty()) << "card " << card.name();
            // A long name breaks between its words, not inside one.
            std::string joined;
            for (const std::string& line : name.lines()) {
                joined += (joined.empty() ? "" : " ") + line;
            }
            EXPECT_EQ(joined, name.text()) << "card " << card.name();
            const engine::UiRect area = card.get_component<engine::UiSprite>()->rect_in(ui_space());
            for (const engine::UiLabel* label :
                 card.get_components_in_children<engine::UiLabel>()) {
                const engine::UiRect text = text_rect(*label, ui_space());
                EXPECT_TRUE(inside(text, area))
                    << "card " << card.name() << ": \"" << label->text() << "\" covers "
                    << describe(text) << ", the card " << describe(area);
            }
        }
        EXPECT_GT(cards, 1);
        host.world().find_path(std::string("UI Root (2D)/") + page)->set_active(false);
    }
}

// Pairs of a panel's parts, as they stand with the level grid open on three won levels, the
// upgrades page open and a prompt showing: a caption inside its button or cell with room at its
// ends, a mark inside its cell and clear of the caption, the prompt clear of the buttons of the
// pages it shows over.
TEST_F(CaptionsFit, PanelPartsKeepInsideAndClearOfEachOther) {
    show_menu();
    sys::instance()->add_level(3);
    host.click("UI Root (2D)/login/start");
    post("open_property");
    host.world().find_path("UI Root (2D)/prompt")->set_active(true);
    step();
    for (const char* panel : {"login/Level_Select", "property", "prompt"}) {
        ASSERT_TRUE(ui(panel).active_in_hierarchy()) << panel;
    }
    enum class Relation { inside, apart };
    constexpr const char* kGuide = "login/Level_Select/background/Grid/Guide";
    const struct {
        std::string part;
        Relation relation;
        std::string other;
        float side_room;
    } cases[] = {
        {std::string(kGuide) + "/level_num", Relation::inside, kGuide, 6.0f},
        {std::string(kGuide) + "/Sprite", Relation::inside, kGuide, 0.0f},
        {std::string(kGuide) + "/Sprite", Relation::apart, std::string(kGuide) + "/level_num",
         0.0f},
        {"battle_ui/top_right/pause/caption", Relation::inside, "battle_ui/top_right/pause", 6.0f},
        {"prompt/Sprite", Relation::apart, "property/background/close", 0.0f},
        {"prompt/Sprite", Relation::apart, "login/Level_Select/background/lift", 0.0f},
        {"prompt/Sprite", Relation::apart, "login/Level_Select/background/right", 0.0f},
    };
    for (const auto& c : cases) {
        const engine::UiRect part = shown_rect(ui(c.part), ui_space());
        const engine::UiRect other = shown_rect(ui(c.other), ui_space());
        const bool holds =
            c.relation == Relation::inside ? inside(part, other, c.side_room) : apart(part, other);
        EXPECT_TRUE(holds) << c.part
                           << (c.relation == Relation::inside ? " inside " : " apart from ")
                           << c.other << ": " << describe(part) << " and " << describe(other);
    }
}

// The pause button's sign fills the upper part of the button, down to 0.42 of its height (as
// scripts/make-art.py draws it): the caption lies under it.
TEST_F(CaptionsFit, ThePauseCaptionLiesUnderItsSign) {
    show_menu();
    const engine::UiRect button = shown_rect(ui("battle_ui/top_right/pause"), ui_space());
    const engine::UiRect caption = shown_rect(ui("battle_ui/top_right/pause/caption"), ui_space());
    EXPECT_LE(caption.max.y, button.max.y - 0.42f * button.height())
        << describe(caption) << " in " << describe(button);
}

// The sprites that stand for a thing show its picture, not a plain quad of their colour.
TEST_F(CaptionsFit, TheMarksShowTheirPictures) {
    show_menu();
    for (const char* path : {"login/idle/dia_prop", "login/Level_Select/background/item/Sprite"}) {
        const std::string& art = ui(path).get_component<engine::UiSprite>()->sprite_name();
        EXPECT_FALSE(art.empty()) << path;
        EXPECT_TRUE(
            std::filesystem::is_regular_file(source() / "content/assets/icon" / (art + ".png")))
            << path << ": " << art;
    }
}

// The story's confirm dialog carries its own answers over its frame.
TEST_F(CaptionsFit, TheStoryDialogDrawsItsAnswersOverItsFrame) {
    load("story_gate");
    const engine::SceneObject* dialog = host.world().find_path("story_ui/dialog");
    ASSERT_NE(dialog, nullptr);
    const int frame = dialog->get_component<engine::UiSprite>()->depth();
    for (const char* answer : {"ok", "no"}) {
        const engine::SceneObject& button = *dialog->find_child(answer);
        EXPECT_GT(button.get_component<engine::UiSprite>()->depth(), frame) << answer;
        EXPECT_GT(button.find_child("Label")->get_component<engine::UiLabel>()->depth(), frame)
            << answer;
    }
    const auto* text = dialog->find_child("des")->get_component<engine::UiLabel>();
    EXPECT_GT(text->depth(), frame);
}

}  // namespace
}  // namespace bulwark::app
