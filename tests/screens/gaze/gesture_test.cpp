/*
 * Tests three ways of choosing without hands: nodding or shaking the head, holding it at an angle,
 * and clicking a story choice. Head movements are fed in frame by frame at 60 frames a second, so
 * step counts stand for times. The outcome is read from the scripts started, the hover log and
 * whether the panel or root is still active. The yes and no tests share a panel that SetUp
 * configures while hidden and then shows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "screens/gaze/select_y_n.h"
#include "screens/gaze/ui_angle_select.h"
#include "screens/gaze/ui_select.h"
#include "tests/screens/gaze/gaze_fixture.h"

namespace bulwark::testing {
namespace {

class YesNoTest : public GazeTest {
protected:
    void SetUp() override {
        start();
        panel = &world.create_object("yes_no");
        // Hidden before the component is added, so its script references and faces are set by the
        // time the panel is first shown.
        panel->set_active(false);
        answer = &panel->add_component<select_y_n>();
        answer->m_yes_director = "story,agree";
        answer->m_no_director = "story,refuse";
        answer->m_yes_face = &panel->create_child("yes_face");
        answer->m_no_face = &panel->create_child("no_face");
        step();
        panel->set_active(true);
    }

    // Runs the seconds with the head at angles(t) each frame, t from the start of the call.
    void move_head(float seconds, const std::function<engine::Vec3(float)>& angles) {
        // Rounded, not cut off, so 0.8 s gives 48 frames even if the product falls just under. The
        // first frame uses t = 1/60 and the last the full time.
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 1; i <= frames; ++i) {
            input.set_head_angles(angles(static_cast<float>(i) / 60.0f));
            step();
        }
    }

    // A triangle wave: 15 degrees each way, turning back every 0.35 s.
    static float wave(float t) {
        // The phase runs from 0 to 2 over each 0.7 s: t = 0.175 gives 0.5 and 7.5 degrees, t =
        // 0.35 the peak of 15, and t = 0.525 gives 1.5 and 7.5 again on the way back.
        const float phase = std::fmod(t, 0.7f) / 0.35f;
        return 15.0f * (phase < 1.0f ? phase : 2.0f - phase);
    }

    engine::SceneObject* panel = nullptr;
    select_y_n* answer = nullptr;
};

TEST_F(YesNoTest, ANodAnswersYesAndTheShakeNo) {
    struct Case {
        const char* name;
        std::function<engine::Vec3(float)> head;
        std::vector<std::string> script;
    };
    const Case cases[] = {
        {"nod", [](float t) { return engine::Vec3(wave(t), 0.0f, 0.0f); }, {"story", "agree"}},
        {"shake", [](float t) { return engine::Vec3(0.0f, wave(t), 0.0f); }, {"story", "refuse"}},
    };
    for (const Case& c : cases) {
        started.clear();
        // Hiding and showing the panel starts each case afresh, with the head level so that the
        // last pose of the case before is not taken for movement.
        panel->set_active(false);
        input.set_head_angles(engine::Vec3::zero());
        panel->set_active(true);
        move_head(2.0f, c.head);
        // The head keeps moving for the full 2 s, nearly three waves, so this also checks that
        // movement after the answer starts no second script.
        ASSERT_EQ(started.size(), 1u) << c.name;
        EXPECT_EQ(started[0], c.script) << c.name;
        EXPECT_GT(answer->m_hide_time, 0.0f) << c.name;
        step(125);  // the panel hides two seconds after the answer
        EXPECT_FALSE(panel->active_self()) << c.name;
    }
}

TEST_F(YesNoTest, ASlowTurnCountsNothing) {
    // Covers 60 degrees, far more than a nod's 15, but at 20 degrees a second against the wave's
    // 43 or so, and without turning back.
    move_head(3.0f, [](float t) { return engine::Vec3(0.0f, 20.0f * t, 0.0f); });
    // Yaw stays at the 60 degrees where the first turn ended, so there is no jump between the
    // calls that could look like a shake.
    move_head(3.0f, [](float t) { return engine::Vec3(-10.0f * t, 60.0f, 0.0f); });
    EXPECT_EQ(answer->m_yes + answer->m_no, 0);
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(panel->active_self());
}

TEST_F(YesNoTest, TwoNodsThenAPauseThenOneNodGiveNoAnswer) {
    move_head(0.8f, [](float t) { return engine::Vec3(wave(t), 0.0f, 0.0f); });
    // By 0.8 s the wave has peaked at 0.35 s and come back at 0.7 s, which leaves the count at 2
    // and no script started.
    EXPECT_EQ(answer->m_yes, 2);
    // About 4.3 degrees, the wave's last value, so the head stops where it is and the pause adds
    // no movement of its own.
    const float held = wave(0.8f);
    move_head(0.8f, [held](float) { return engine::Vec3(held, 0.0f, 0.0f); });
    EXPECT_EQ(answer->m_yes, 0);  // the count lapsed
    // Shifted by 0.8 s to resume from the held angle; up to 1.3 s the wave turns back only once,
    // at 1.05 s.
    move_head(0.5f, [](float t) { return engine::Vec3(wave(t + 0.8f), 0.0f, 0.0f); });
    EXPECT_LE(answer->m_yes, 1);
    EXPECT_TRUE(started.empty());
}

TEST_F(YesNoTest, TheButtonsAnswerAndAReferenceWithoutACommaStartsNothing) {
    engine::SceneObject& no = world.create_object("no");
    // The object has nothing but its name to mark it as the refusal.
    answer->click(&no);
    step();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::vector<std::string>{"story", "refuse"}));

    // Showing the panel again drops the first answer along with its hide time, which is why the
    // last check can expect zero.
    panel->set_active(false);
    panel->set_active(true);
    answer->m_yes_director = "agree";
    engine::SceneObject& yes = world.create_object("yes");
    answer->click(&yes);
    step();
    // The list was not cleared, so the one entry is still the refusal from the first click.
    EXPECT_EQ(started.size(), 1u);
    EXPECT_TRUE(log.contains("select_y_n: the script reference \"agree\" has no comma"));
    // A reference that cannot be split starts no countdown either, so the panel stays open for
    // another answer.
    EXPECT_EQ(answer->m_hide_time, 0.0f);
}

TEST_F(YesNoTest, TheHeadAnglesReadSignedAndTheFacesWiggle) {
    // The yaw of 300 is past the half turn and must read as 300 - 360 = -60, while the other two
    // are already in range.
    input.set_head_angles({-20.0f, 300.0f, 10.0f});
    step();
    const engine::Vec3 angles = answer->get_head_agnle();
    EXPECT_NEAR(angles.x, -20.0f, 1e-3f);
    EXPECT_NEAR(angles.y, -60.0f, 1e-3f);
    EXPECT_NEAR(angles.z, 10.0f, 1e-3f);
    step(10);
    // Both faces share one angle but swing about different axes: the no face about y, like a
    // shaken head, and the yes face about z.
    const float swing = 30.0f * std::sin(answer->m_face_angle);
    // Euler angles may read back as 350 for a swing of -10, so they are made signed before the
    // comparison.
    EXPECT_NEAR(signed_angle(answer->m_no_face->transform().local_euler_angles().y), swing, 1e-2f);
    EXPECT_NEAR(signed_angle(answer->m_yes_face->transform().local_euler_angles().z), swing, 1e-2f);
}

TEST(AngleSelect, TheHeadAnglesPickTheEntry) {
    struct Case {
        float x, y;
        int index;
    };
    // The yaw picks a group of three, 0 to 2 for left or straight ahead and 3 to 5 for right, and
    // the pitch picks the entry within it. The borders are covered too: a yaw of 0 counts as left,
    // a pitch of 4.9 is still the middle entry, and -5 already belongs to the first.
    for (const Case& c : {Case{0, 30, 4}, Case{0, -30, 1}, Case{4.9f, 0, 1}, Case{-20, -10, 0},
                          Case{20, -10, 2}, Case{-20, 10, 3}, Case{20, 10, 5}, Case{-5, 10, 3}}) {
        EXPECT_EQ(ui_angle_select::index_for(c.x, c.y), c.index) << c.x << "," << c.y;
    }
}

TEST_F(GazeTest, TheAngleChoiceHoversAfterItsSwitchDelay) {
    start();
    auto& chooser = world.create_object("chooser").add_component<ui_angle_select>();
    chooser.m_angle_root = head;
    for (int i = 0; i < ui_angle_select::kEntries; ++i) {
        engine::SceneObject& entry = world.create_object("entry" + std::to_string(i));
        entry.add_component<PointerLog>(&pointer_log);
        chooser.m_select_list[i] = &entry;
    }
    look(0.0f, 30.0f);  // level, turned right
    // Together with the 6 steps below this brackets the delay between 0.45 s and 0.55 s, without
    // relying on the exact frame.
    step(27);           // 0.45 s
    EXPECT_EQ(count("entry4:hover:1"), 0);
    step(6);  // 0.55 s
    EXPECT_EQ(count("entry4:hover:1"), 1);
    EXPECT_EQ(chooser.m_old_select.get(), chooser.m_select_list[4].get());

    look(0.0f, -30.0f);  // turned left
    step(27);
    EXPECT_EQ(count("entry1:hover:1"), 0);
    step(6);
    EXPECT_EQ(pointer_log.back(), "entry1:hover:1");
    // The old entry must be told it lost the hover before the new one is told it has it, so two
    // entries are never hovered at once.
    EXPECT_EQ(pointer_log[pointer_log.size() - 2], "entry4:hover:0");
}

TEST_F(GazeTest, TheStoryChoiceStartsItsScriptAndHidesItsRoot) {
    start();
    struct Case {
        const char* director;
        bool posted;
        bool hidden;
    };
    // Posting and hiding are checked apart: the second case hides the root without a script, while
    // "gate", which has no comma, does neither and leaves the choice open.
    for (const Case& c :
         {Case{"story,gate", true, true}, Case{"", false, true}, Case{"gate", false, false}}) {
        started.clear();
        engine::SceneObject& root = world.create_object("choices");
        auto& choice = root.create_child("gate").add_component<ui_select>();
        choice.m_director = c.director;
        choice.m_root = &root;
        choice.click();
        step();
        EXPECT_EQ(started.size(), c.posted ? 1u : 0u) << c.director;
        if (c.posted) {
            EXPECT_EQ(started[0], (std::vector<std::string>{"story", "gate"}));
        }
        EXPECT_EQ(root.active_self(), !c.hidden) << c.director;
    }
    engine::SceneObject& own = world.create_object("alone");
    // With no m_root set, the click hides the component's own object instead.
    own.add_component<ui_select>().click();
    EXPECT_FALSE(own.active_self());
}

}  // namespace
}  // namespace bulwark::testing
