/*
 * Drives the story panels through the message bus and through direct clicks, then checks what they
 * show and which scripts they start. A typical path is a request posted to a panel, a step that
 * delivers it, a click on an object whose name or cell selects an answer, and a further step that
 * delivers the play_director message the panel posts in turn. The fixture supplies two small
 * script files whose parts can be told apart in the director's trace. Timed panels are checked by
 * counting frames of a sixtieth of a second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_sprite.h"
#include "screens/story/casino_prepare_gui.h"
#include "screens/story/map_gui.h"
#include "screens/story/mask.h"
#include "screens/story/prepare_gui.h"
#include "screens/story/select_dialog_box.h"
#include "screens/story/select_vehicle_gui.h"
#include "screens/story/shake.h"
#include "screens/story/speak_gui_ex.h"
#include "screens/story/wait_gui.h"
#include "tests/screens/gaze/gaze_fixture.h"

namespace bulwark::testing {
namespace {

// The level scripts the panels start, with one part each so that the director's start shows.
constexpr const char* kStoryScripts =
    "<root><gate><part type=\"CurrentLevelNum\" v0=\"1\"/></gate>"
    "<road><part type=\"CurrentLevelNum\" v0=\"2\"/></road></root>";
// The map's opening and closing scripts use another part type than the level scripts above, so a
// trace shows which file a part came from.
constexpr const char* kStartScripts =
    "<root><player_openMap><part type=\"AllLevelNum\" v0=\"1\"/></player_openMap>"
    "<player_closeMap><part type=\"AllLevelNum\" v0=\"2\"/></player_closeMap></root>";

// The script files are written before start(), and the tests hang their panels below the shared ui
// object or directly in the world.
class StoryTest : public GazeTest {
protected:
    void SetUp() override {
        assets_dir.write("config/story.xml", kStoryScripts);
        assets_dir.write("config/Start.xml", kStartScripts);
        start();
        ui = &world.create_object("ui");
    }

    // A panel whose handler the game state lists (registered as sys does it).
    template <class T>
    T& listed_panel(const std::string& name) {
        engine::SceneObject& object = ui->create_child(name);
        // The panel is hidden before the component is added, so it has had no active frame when
        // its handler is registered. It must therefore be able to react to its show message while
        // inactive.
        object.set_active(false);
        T& panel = object.add_component<T>();
        cmessage_center::instance()->add_handle(&panel);
        return panel;
    }
    void post_texts(const std::string& type, std::vector<std::string> texts) {
        post(type, std::move(texts));
        // One frame delivers the posted message. What a handler posts in reply needs another step,
        // which is why many tests call step() again afterwards.
        step();
    }
    engine::SceneObject& cell_template() {
        engine::SceneObject& cell = world.create_object("cell");
        cell.create_child("Label").add_component<engine::UiLabel>();
        cell.create_child("Sprite").add_component<engine::UiSprite>();
        // The template itself stays hidden; the panels fill their lists from it, and a shown cell
        // needs the Label and Sprite children under exactly these names.
        cell.set_active(false);
        return cell;
    }
    static std::vector<float> cell_heights(const engine::SceneObject& root) {
        std::vector<float> out;
        for (engine::Transform* child : root.transform().children()) {
            // A rebuilt list can still hold its old cells until the frame ends, so those marked
            // for destruction are left out.
            if (!child->object().is_destroying()) {
                out.push_back(child->local_position().y);
            }
        }
        return out;
    }
    static std::string label_of(engine::SceneObject* object, const char* path = "Label") {
        engine::SceneObject* child = object ? object->find_child(path) : nullptr;
        auto* label = child ? child->get_component<engine::UiLabel>() : nullptr;
        // The fallback text keeps a missing object or label from looking like an empty caption,
        // and lets a test fail with a message instead of a null access.
        return label ? label->text() : "(no label)";
    }

    engine::SceneObject* ui = nullptr;
};

TEST_F(StoryTest, PrepareBuildsACellPerTripleAndACellStartsItsScript) {
    auto& panel = listed_panel<prepare_gui>("prepare");
    panel.m_select_res = &cell_template();
    panel.m_select_root = &panel.object().create_child("cells");
    panel.m_select_base = &panel.object().create_child("base");
    struct Case {
        std::vector<std::string> texts;
        std::vector<float> heights;
        float root_y;
    };
    // The texts come in threes: caption, sprite name, script reference. Cells stand 100 apart, and
    // the root drops by half the column's height to centre it: two cells span 100 and give -50,
    // three span 200 and give -100. The second case also shows that a new list replaces the old
    // one.
    const Case cases[] = {
        {{"Gate", "gate", "story,gate", "Road", "road", "story,road"}, {0, 100}, -50},
        {{"A", "a", "story,gate", "B", "b", "story,road", "C", "c", "story,gate"},
         {0, 100, 200},
         -100},
    };
    for (const Case& c : cases) {
        post_texts("show_prepare_gui", c.texts);
        step();  // destruction of the old cells completes at the end of a frame
        EXPECT_TRUE(panel.object().active_self());
        EXPECT_TRUE(panel.m_select_base->active_self());
        EXPECT_EQ(cell_heights(*panel.m_select_root), c.heights);
        EXPECT_EQ(panel.m_select_root->transform().local_position().y, c.root_y);
    }
    // A cell is named after the index of its first text in the flat list, so three triples give
    // "0", "3" and "6".
    engine::SceneObject* first = panel.m_select_root->find_child("0");
    EXPECT_EQ(label_of(first), "A");
    EXPECT_EQ(first->find_child("Sprite")->get_component<engine::UiSprite>()->sprite_name(), "a");
    EXPECT_EQ(first->transform().local_scale(), engine::Vec3(-1.0f, 1.0f, 1.0f));

    post_texts("show_prepare_gui2", {});  // no texts: the cells stay, the base hides
    EXPECT_FALSE(panel.m_select_base->active_self());
    EXPECT_EQ(cell_heights(*panel.m_select_root).size(), 3u);

    TraceCapture trace;
    // Cell "3" owns texts 3 to 5, that is "B", "b" and "story,road", so the road script must
    // start.
    panel.select_game(panel.m_select_root->find_child("3"));
    step(2);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"story", "road"}));
    EXPECT_FALSE(panel.object().active_self());
    // Each trace entry is the part type, an '@' and the frame it ran in, so this pins the moment
    // as well as the script.
    EXPECT_EQ(trace.director_parts(),
              (std::vector<std::string>{
                  "CurrentLevelNum@" + std::to_string(world.clock().frame_count() - 1),
              }));
}

TEST_F(StoryTest, PrepareIgnoresAnUnfinishedTripleABadCellAndAReferenceWithoutAComma) {
    auto& panel = listed_panel<prepare_gui>("prepare");
    panel.m_select_res = &cell_template();
    panel.m_select_root = &panel.object().create_child("cells");
    // Five texts make one full triple and two left over. The leftovers are reported and dropped,
    // so three texts are kept and one cell is built. No m_select_base is set here, so showing the
    // list has to work without one.
    post_texts("show_prepare_gui", {"Gate", "gate", "gate-no-comma", "Road", "road"});
    EXPECT_TRUE(log.contains("prepare_gui: \"show_prepare_gui\" ends in 2 text(s) short"));
    EXPECT_EQ(panel.m_selects.size(), 3u);
    // Neither press may hide the panel: the cell's reference cannot be split into file and script,
    // and the second object's name is no cell index.
    panel.select_game(panel.m_select_root->find_child("0"));
    panel.select_game(&world.create_object("not-a-cell"));
    step();
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(panel.object().active_self());
    EXPECT_TRUE(log.contains("prepare_gui: the script reference \"gate-no-comma\" has no comma"));
    EXPECT_TRUE(log.contains("prepare_gui: the pressed object 'not-a-cell' names no cell"));
}

TEST_F(StoryTest, PrepareButtonsOpenTheMapOrTheirPanelsAndHide) {
    auto& panel = listed_panel<prepare_gui>("prepare");
    for (const char* name : {"map", "pack", "recharge"}) {
        // A click hides the panel, so it has to be shown again before the next button is tried.
        panel.object().set_active(true);
        panel.click(&world.create_object(name));
        EXPECT_FALSE(panel.object().active_self()) << name;
    }
    // The three clicks posted their messages without a frame in between, and this single step
    // delivers them all.
    step();
    for (const char* type : {"show_map_gui", "show_sz_gui", "show_recharge_gui"}) {
        EXPECT_EQ(received(type).size(), 1u) << type;
    }
}

TEST_F(StoryTest, CasinoListsItsEntriesAndALabelStartsItsScript) {
    auto& panel = listed_panel<casino_prepare_gui>("casino");
    panel.m_select_res = &cell_template();
    panel.m_select_root = &panel.object().create_child("cells");
    // Unlike the prepare panel, one text holds a whole entry: the label, a ';' and the script
    // reference.
    post_texts("show_casino_gui", {"Gate;story,gate", "Road;story,road", "Inn;story,gate"});
    step();
    EXPECT_EQ(cell_heights(*panel.m_select_root), (std::vector<float>{0, 100, 200}));
    EXPECT_EQ(panel.m_select_root->transform().local_position().y, 0.0f);
    // The label is the key here. The second "Road" replaces the reference of the first and the
    // entry without a ';' is skipped, so a single cell remains and it starts story,road rather
    // than story,gate.
    post_texts("show_casino_gui", {"Road;story,gate", "no separator", "Road;story,road"});
    step();
    EXPECT_EQ(cell_heights(*panel.m_select_root), (std::vector<float>{0}));
    EXPECT_EQ(panel.m_select_root->transform().local_position().y, 34.0f);
    EXPECT_TRUE(log.contains("casino_prepare_gui: the entry \"no separator\" has no ';'"));

    engine::SceneObject* cell = panel.m_select_root->find_child("0");
    EXPECT_EQ(label_of(cell), "Road");
    panel.select_game(cell);
    step();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"story", "road"}));
    EXPECT_FALSE(panel.object().active_self());
}

TEST_F(StoryTest, TheMapOpensQueuesAChosenPlaceAndBringsTheChooserBack) {
    engine::SceneObject& holder = ui->create_child("map_panel");
    auto& map = holder.add_component<map_gui>();
    map.map_root = &holder.create_child("map");
    map.map_root->set_active(false);
    step();  // registers before its first frame
    TraceCapture trace;
    // A place listed twice keeps its last reference, so "road" leads to story,road.
    post_texts("config_map_gui", {"gate;story,gate", "road;story,gate", "road;story,road", "x"});
    EXPECT_EQ(map.map_message.at("road"), "story,road");
    // The map keeps this request in pre_prepare_message, so that the chooser can return if the map
    // is closed without a choice.
    post_texts("show_prepare_gui", {"A", "a", "story,gate"});
    post_texts("show_map_gui", {});
    step();
    // The map itself appears on map_opened, not on show_map_gui, which just starts the opening
    // script.
    post_texts("map_opened", {});
    EXPECT_TRUE(map.map_root->active_self());

    // An unknown place is logged as a map configuration error and must queue nothing, or closing
    // the map would start a script that was never configured.
    map.Chose_place("nowhere");
    EXPECT_TRUE(log.contains("地图配置错误"));
    EXPECT_TRUE(map.map_click.empty());
    // Choosing a place hides the map and queues the start until map_closed arrives. It also drops
    // the kept chooser, which would otherwise come up over the started script.
    map.click(&world.create_object("road"));
    EXPECT_FALSE(map.map_root->active_self());
    EXPECT_EQ(map.map_click.size(), 1u);
    EXPECT_FALSE(map.pre_prepare_message);
    step();
    post_texts("map_closed", {});
    step();
    EXPECT_TRUE(map.map_click.empty());
    std::vector<std::string> parts;
    for (const std::string& p : trace.director_parts()) {
        // The frame after the '@' is cut off, since the order alone matters: opening script,
        // closing script, then the chosen level.
        parts.push_back(p.substr(0, p.find('@')));
    }
    EXPECT_EQ(parts, (std::vector<std::string>{"AllLevelNum", "AllLevelNum", "CurrentLevelNum"}));

    // The chooser kept before the map opened comes back when the map closes without a place.
    post_texts("show_prepare_gui", {"A", "a", "story,gate"});
    // The test has just posted show_prepare_gui itself; emptying the journal makes the count below
    // cover only the copy that the map posts again.
    journal.clear();
    post_texts("map_closed", {});
    step();
    EXPECT_EQ(received("show_prepare_gui").size(), 1u);
}

TEST_F(StoryTest, TheDialogPostsTheAnswerItCarries) {
    auto& dialog = listed_panel<select_dialog_box>("dialog");
    dialog.m_des = &dialog.object().create_child("des");
    dialog.m_des->add_component<engine::UiLabel>();
    dialog.m_common_root = &world.create_object("common");
    message_ptr request = make_message("show_select_dialog");
    request->m_string = {"Open the gate?"};
    // The answers travel as ready-made messages inside the request, so the dialog needs no
    // knowledge of what they do. "ok" posts the first of the two.
    request->m_object = {make_message("gate_opened"), make_message("gate_kept")};
    cmessage_center::post(request);
    step();
    EXPECT_TRUE(dialog.object().active_self());
    // The common root is hidden while the dialog is open and must come back when it closes,
    // whichever panels it holds.
    EXPECT_FALSE(dialog.m_common_root->active_self());
    EXPECT_EQ(dialog.m_des->get_component<engine::UiLabel>()->text(), "Open the gate?");
    dialog.click(&world.create_object("ok"));
    EXPECT_FALSE(dialog.object().active_self());
    EXPECT_TRUE(dialog.m_common_root->active_self());
    step();
    EXPECT_EQ(received("gate_opened").size(), 1u);

    // Without two answer messages no button could close the dialog properly, so the request is
    // logged and the dialog stays hidden.
    message_ptr short_request = make_message("show_select_dialog");
    short_request->m_string = {"No answers"};
    cmessage_center::post(short_request);
    step();
    EXPECT_FALSE(dialog.object().active_self());
    EXPECT_TRUE(log.contains("select_dialog_box: \"show_select_dialog\" carries no two messages"));
}

TEST_F(StoryTest, TheVehiclesFadeInOneAfterAnotherAndAButtonPicksOne) {
    auto& panel = listed_panel<select_vehicle_gui>("vehicles");
    for (int i = 0; i < 3; ++i) {
        // The sprites are found by their names "0" to "2", one per offered vehicle.
        panel.object().create_child(std::to_string(i)).add_component<engine::UiSprite>();
    }
    panel.click(&world.create_object("select_1"));
    EXPECT_TRUE(log.contains("select_vehicle_gui: a choice before any was offered"));
    // Two references do not cover three vehicles, so the panel stays hidden; the next request
    // brings one for each.
    post_texts("select_vehicle", {"story,gate", "story,road"});
    EXPECT_FALSE(panel.object().active_self());
    post_texts("select_vehicle", {"story,gate", "story,road", "story,gate"});
    EXPECT_TRUE(panel.object().active_self());
    EXPECT_EQ(panel.m_vehicles.size(), 3u);
    step(20);  // 0.33 s: the first has begun to show, the last still waits
    auto alpha = [&](int i) {
        return panel.object()
            .find_child(std::to_string(i))
            ->get_component<engine::UiSprite>()
            ->alpha();
    };
    EXPECT_GT(alpha(0), 0.0f);
    EXPECT_EQ(alpha(2), 0.0f);
    // A name without a known number still makes a choice. Offers 0 and 2 are both story,gate, so
    // the expectation rules out offer 1 but does not tell the other two apart.
    panel.click(&world.create_object("anything"));
    step();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"story", "gate"}));
    EXPECT_FALSE(panel.object().active_self());
}

TEST_F(StoryTest, TheSpeechShowsItsLineAndAnAnswerStartsItsScript) {
    engine::SceneObject& object = ui->create_child("speak");
    auto& speech = object.add_component<speak_gui_ex>();
    speech.m_speak_text = &object.create_child("speech");
    speech.m_speak_text->create_child("Label").add_component<engine::UiLabel>();
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject& b = object.create_child(std::to_string(i));
        b.create_child("text").add_component<engine::UiLabel>();
        b.set_active(false);
        // Answers are addressed by their position in this list, so the buttons have to be added in
        // order.
        speech.m_selects.emplace_back(&b);
    }
    step();
    speech.click(speech.m_selects[0].get());
    EXPECT_TRUE(log.contains("speak_gui_ex: an answer before any was offered"));

    post_texts("show_speak_text", {"say", "Mara", "The gate holds."});
    EXPECT_EQ(label_of(speech.m_speak_text.get()), "The gate holds.");
    // An answer takes three texts, label, reference and one more, but the last may omit its third:
    // two answers need 3 * 2 - 1 = 5 texts and three need 8. Four are therefore too few.
    post_texts("select_text_2", {"Hold", "story,gate", "", "Run"});
    EXPECT_TRUE(log.contains("speak_gui_ex: \"select_text_2\" carries 4 texts of the 5"));
    post_texts("select_text_3",
               {"Hold", "story,gate", "", "Run", "story,road", "", "Wait", "nowhere"});
    EXPECT_TRUE(speech.m_selects[2]->active_self());
    // Answer i has its label at 3 * i and its reference at 3 * i + 1, so answer 1 reads "Run" and
    // "story,road" from texts 3 and 4.
    EXPECT_EQ(label_of(speech.m_selects[1].get(), "text"), "Run");

    speech.click(speech.m_selects[2].get());  // no comma: nothing, the answers stay
    EXPECT_TRUE(speech.m_selects[2]->active_self());
    speech.click(speech.m_selects[1].get());
    step();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"story", "road"}));
    for (const auto& b : speech.m_selects) {
        EXPECT_FALSE(b->active_self());
    }
    // With two answers offered the third button must stay hidden, even though the earlier request
    // used it.
    post_texts("select_text_2", {"Hold", "story,gate", "", "Run", "story,road"});
    EXPECT_TRUE(speech.m_selects[1]->active_self());
    EXPECT_FALSE(speech.m_selects[2]->active_self());

    post_texts("load_scene", {});
    EXPECT_FALSE(speech.m_speak_text->active_self());
    EXPECT_FALSE(object.active_self());
}

TEST_F(StoryTest, TheSpeechHidesAfterItsTime) {
    engine::SceneObject& object = ui->create_child("speak");
    auto& speech = object.add_component<speak_gui_ex>();
    speech.m_speak_text = &object.create_child("speech");
    // 25 frames are about 0.42 s, still inside the half second; ten more make about 0.58 s, past
    // it.
    speech.m_hide_time = 0.5f;
    step(25);
    EXPECT_TRUE(speech.m_speak_text->active_self());
    step(10);
    EXPECT_FALSE(speech.m_speak_text->active_self());
}

TEST_F(StoryTest, ASpeechShownAgainWhileItSlidesInStillComesToRestWhereItBelongs) {
    engine::SceneObject& object = ui->create_child("speak");
    auto& speech = object.add_component<speak_gui_ex>();
    speech.m_speak_text = &object.create_child("speech");
    // The resting place is set before the first frame. If the second show took the half-way
    // position as the place to slide to, the speech would end short of y = -250, so the final
    // comparison is exact.
    speech.m_speak_text->transform().set_local_position({0.0f, -250.0f, 0.0f});
    step();
    post_texts("show_speak_text", {"say", "Mara", "One."});
    step(10);  // half way in
    post_texts("show_speak_text", {"say", "Mara", "Two."});
    step(60);
    EXPECT_EQ(speech.m_speak_text->transform().local_position(), engine::Vec3(0.0f, -250.0f, 0.0f));
}

TEST_F(StoryTest, TheWaitCountsDownWithItsDotsThenStartsItsScript) {
    auto& panel = listed_panel<wait_gui>("wait");
    panel.object().add_component<engine::UiPanel>();
    panel.m_show_text = &panel.object().create_child("caption").add_component<engine::UiLabel>();
    panel.m_time_text = &panel.object().create_child("time").add_component<engine::UiLabel>();
    panel.m_Progress = &panel.object().create_child("bar").add_component<engine::UiProgressBar>();
    panel.m_s = &panel.object().create_child("s");
    // The script to start at the end is sent separately and ahead of the wait, and must survive
    // until the countdown is over.
    post_texts("wait_gui_direct", {"story,gate"});
    message_ptr request = make_message("wait_gui");
    request->m_floats = {10.0f};
    request->m_string = {"Waiting for dawn"};
    cmessage_center::post(request);
    step();
    EXPECT_TRUE(panel.object().active_self());
    step(66);  // 8.9 s left
    EXPECT_EQ(panel.m_show_text->text(), "Waiting for dawn...");
    // The remaining seconds are cut, not rounded, so 8.9 reads 00:08. The bar shows the share
    // still left, 8.9 of 10.
    EXPECT_EQ(panel.m_time_text->text(), "00:08");
    EXPECT_NEAR(panel.m_Progress->value(), 0.89f, 0.01f);
    step(60);  // 7.9 s left
    EXPECT_EQ(panel.m_show_text->text(), "Waiting for dawn");
    step(8 * 60);
    EXPECT_FALSE(panel.object().active_self());
    // The panel hides in the frame the time runs out; the play_director message it posts needs
    // this extra frame to arrive.
    step();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"story", "gate"}));

    // The dots grow as the time falls and start over every four seconds: whole seconds modulo 4,
    // taken from 3. For 8.5 that is 3 - 0 = 3 dots, for 7.2 it is 3 - 3 = 0, for 5.1 it is 3 - 1 =
    // 2.
    for (const auto& [seconds, dots] :
         {std::pair{8.5f, "..."}, {7.2f, ""}, {6.9f, "."}, {5.1f, ".."}, {0.4f, "..."}}) {
        EXPECT_STREQ(wait_gui::dots(seconds), dots) << seconds;
    }
    // Time below zero is shown as zero; 75.5 s is one minute and 15 whole seconds.
    EXPECT_EQ(wait_gui::time_text(-1.0f), "00:00");
    EXPECT_EQ(wait_gui::time_text(75.5f), "01:15");
}

TEST_F(StoryTest, PressingTheWaitArrivesAtOnceAndABadRequestIsIgnored) {
    auto& panel = listed_panel<wait_gui>("wait");
    // The request carries a text but no number, and without a time the panel must not open.
    post_texts("wait_gui", {"no time"});
    EXPECT_FALSE(panel.object().active_self());
    EXPECT_TRUE(log.contains("wait_gui: \"wait_gui\" carries no waiting time"));
    message_ptr request = make_message("wait_gui");
    request->m_floats = {30.0f};
    request->m_string = {"Wait"};
    cmessage_center::post(request);
    step();
    panel.m_director = "story,road";
    // A click ends the 30 second wait early and starts the same script the countdown would. The
    // sender is not needed, so null is accepted.
    panel.click(nullptr);
    step();
    EXPECT_FALSE(panel.object().active_self());
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"story", "road"}));
}

TEST_F(StoryTest, TheMaskFadesOutOverItsSecondsThenHides) {
    engine::SceneObject& object = world.create_object("mask");
    auto& screen = object.add_component<mask>();
    auto make_mask = [&](const char* name) {
        engine::SceneObject& m = object.create_child(name);
        // Each mask gets its own material, so tinting the black one leaves the white one alone.
        m.add_component<engine::MeshRenderer>(std::make_shared<engine::Material>());
        m.set_active(false);
        return &m;
    };
    screen.m_mask_black = make_mask("black");
    screen.m_mask_white = make_mask("white");
    step();
    post_texts("cam_mask", {"black_out", "2"});
    EXPECT_TRUE(screen.m_mask_black->active_self());
    // post_texts already ran one frame, so 59 more make 60 of the 120 frames, half the fade. The
    // 62 below carry it past the end, where the mask hides.
    step(59);  // one second in
    const auto tint = [&](const engine::Ref<engine::SceneObject>& m) {
        return m->get_component<engine::MeshRenderer>()->material().get_color(mask::kTint);
    };
    EXPECT_NEAR(tint(screen.m_mask_black).a, 0.5f, 0.01f);
    step(62);
    EXPECT_FALSE(screen.m_mask_black->active_self());

    post_texts("cam_mask", {"white_in", "1"});
    step(30);
    // The colour is scaled along with the alpha for the white mask. The wider tolerance leaves
    // room for the frame run by post_texts: 31 of 60 frames are about 0.517.
    EXPECT_NEAR(tint(screen.m_mask_white).r, 0.5f, 0.02f);
    EXPECT_NEAR(tint(screen.m_mask_white).a, 0.5f, 0.02f);

    post_texts("cam_mask", {"grey_in", "1"});
    post_texts("cam_mask", {"black_in", "soon"});
    post_texts("cam_mask", {"black_in"});
    EXPECT_TRUE(log.contains("mask: unknown mask mode \"grey_in\""));
    EXPECT_TRUE(log.contains("mask: the fade time \"soon\" is no number of seconds above 0"));
    EXPECT_TRUE(log.contains("mask: \"cam_mask\" carries 1 texts of the 2"));
    // The black mask was hidden by the finished fade, so it would be visible here if one of the
    // three bad requests had started a new one.
    EXPECT_FALSE(screen.m_mask_black->active_self());
}

TEST_F(StoryTest, TheShakerJittersForATenthOfASecondAndComesBack) {
    engine::SceneObject& parent = world.create_object("panel");
    engine::SceneObject& object = parent.create_child("shaken");
    auto& shaker = object.add_component<shake>();
    step();
    message_ptr request = make_message("shake_ui");
    request->m_floats = {0.3f};
    cmessage_center::post(request);
    step(2);
    const engine::Vec3 p = object.transform().local_position();
    EXPECT_FALSE(p == engine::Vec3::zero());
    EXPECT_LE(std::fabs(p.x), 0.3f);
    // Seven frames in all are about 0.117 s, just past the tenth of a second. The comparison with
    // zero is exact because the shaker must put the object back, not leave a last offset.
    step(5);
    EXPECT_LE(shaker.m_shake, 0.0f);
    EXPECT_EQ(object.transform().local_position(), engine::Vec3::zero());
    post_texts("shake_ui", {});
    EXPECT_TRUE(log.contains("shake: \"shake_ui\" carries no strength"));
}

}  // namespace
}  // namespace bulwark::testing
