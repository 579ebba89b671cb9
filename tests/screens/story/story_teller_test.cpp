/*
 * Checks how a told script turns into bus messages: a play_director message makes the teller read
 * the script from its XML file, and a handler collects what it posts. The fixture writes that file
 * before start(), so it is in place when the teller looks it up. Messages from the start-up frame
 * are dropped before a test begins.
 */
#include <gtest/gtest.h>

#include "content/story/story_teller.h"
#include "tests/screens/gaze/gaze_fixture.h"

namespace bulwark::testing {
namespace {

// Of these five parts three reach the panels: the first is no panel part, and the second has
// "soon" where a number of seconds is due.
constexpr const char* kTold =
    "<root><beat>"
    "<part type=\"InitLevelGlod\" v0=\"5\"/>"
    "<part type=\"wait_gui\" v0=\"soon\" v1=\"Caption\"/>"
    "<part type=\"wait_gui\" v0=\"6\" v1=\"Barricade\"/>"
    "<part type=\"show_select_dialog\" v0=\"Ride out?\" v1=\"story,decoy\" v2=\"story,gate\"/>"
    "<part type=\"show_speak_text\" v0=\"say\" v1=\"Mara\" v2=\"Dawn.\"/>"
    "</beat></root>";

class TellerTest : public GazeTest {
protected:
    void SetUp() override {
        assets_dir.write("config/story.xml", kTold);
        start();
        teller = &world.create_object("teller").add_component<content::story_teller>();
        Recorder& panels = make_recorder("panels");
        panels.on_message = [this](Recorder&, const s_message& m) {
            // The starting message travels over the same bus and is left out, so told holds what
            // follows from it.
            if (m.m_type != "play_director") {
                told.push_back(m.share());
            }
        };
        cmessage_center::instance()->add_handle(&panels);
        step();
        told.clear();
    }

    content::story_teller* teller = nullptr;
    std::vector<message_ptr> told;
};

TEST_F(TellerTest, AStartedScriptPostsItsPanelPartsAndSkipsTheRest) {
    post("play_director", {"story", "beat"});
    step(2);
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[0]->m_type, "wait_gui");
    EXPECT_EQ(told[0]->m_floats, (std::vector<float>{6.0f}));
    EXPECT_EQ(told[0]->m_string, (std::vector<std::string>{"Barricade"}));
    EXPECT_TRUE(log.contains("story_teller: \"wait_gui\" needs seconds or a strength first"));

    EXPECT_EQ(told[1]->m_type, "show_select_dialog");
    EXPECT_EQ(told[1]->m_string, (std::vector<std::string>{"Ride out?"}));
    ASSERT_EQ(told[1]->m_object.size(), 2u);
    // The v1 text "story,decoy" arrives split at its comma, wrapped in a play_director message
    // ready to be posted as the answer.
    const message_ptr ok = std::get<message_ptr>(told[1]->m_object[0]);
    EXPECT_EQ(ok->m_type, "play_director");
    EXPECT_EQ(ok->m_string, (std::vector<std::string>{"story", "decoy"}));

    EXPECT_EQ(told[2]->m_type, "show_speak_text");
    EXPECT_EQ(told[2]->m_string, (std::vector<std::string>{"say", "Mara", "Dawn."}));
}

TEST_F(TellerTest, AMissingFileOrScriptTellsNothing) {
    EXPECT_FALSE(teller->tell("story", "nowhere"));
    EXPECT_FALSE(teller->tell("no_such_file", "beat"));
    post("play_director", {"story,beat"});  // the one-text form is heard as well
    step(2);
    // Three in total also shows that the two failed calls above posted nothing.
    EXPECT_EQ(told.size(), 3u);
}

}  // namespace
}  // namespace bulwark::testing
