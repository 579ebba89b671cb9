/*
 * Opens the two message boxes through the game state's calls and checks their text, their menus
 * and what their buttons post, then checks the greyed button and the scroll view that returns to
 * its start. The box tests share a fixture that builds both boxes hidden and hands them to the
 * game state; a test presses a button by calling the box's method by name. A posted message
 * arrives only once frames are stepped, so checks on the bus follow a step. The button and scroll
 * tests need no game state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/message_center.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_sprite.h"
#include "screens/button_lock.h"
#include "screens/double_box.h"
#include "screens/scroll_reset.h"
#include "screens/single_box.h"
#include "tests/screens/panels/panels_fixture.h"

namespace bulwark {
namespace {

// Both boxes as the game state shows them, each over its own menu that hides behind it.
class BoxTest : public testing::PanelsTest {
protected:
    // start_game() comes first because it sets `game`, which the two assignments below use. The
    // journal is emptied last, so a test does not count what the first frame recorded.
    void SetUp() override {
        start_game();
        confirm = &make_box("double_box").add_component<double_box>();
        confirm->m_ui_root = &world.create_object("confirm_menu");
        notice = &make_box("single_box").add_component<single_box>();
        notice->m_ui_root = &world.create_object("notice_menu");
        game->m_double_box = &confirm->object();
        game->m_single_box = &notice->object();
        step();
        journal.clear();
    }
    // The label sits at "Sprite/Label", the path text_of() reads. The box is inactive before the
    // caller adds its component.
    engine::SceneObject& make_box(const char* name) {
        engine::SceneObject& box = world.create_object(name);
        box.create_child("Sprite").create_child("Label").add_component<engine::UiLabel>();
        box.set_active(false);
        return box;
    }
    // Only for objects with a label at that path, as make_box() builds them; neither lookup is
    // checked.
    static std::string text_of(const engine::SceneObject& box) {
        return box.find_child("Sprite/Label")->get_component<engine::UiLabel>()->text();
    }

    double_box* confirm = nullptr;
    single_box* notice = nullptr;
};

TEST_F(BoxTest, TheConfirmBoxHidesItsMenuAndItsOkPostsTheKeptRecordOncePerPress) {
    message_ptr shop = make_message("shop");
    // Holds addresses, so the last check can compare identity. `shop` lives to the end of the
    // test, so no other message can take its address meanwhile.
    std::vector<const s_message*> delivered;
    world.find("panel")->get_component<testing::Recorder>()->on_message =
        [&](testing::Recorder&, const s_message& m) { delivered.push_back(&m); };
    game->double_box("Not enough lives", *shop);
    EXPECT_TRUE(confirm->object().active_self());
    EXPECT_EQ(text_of(confirm->object()), "Not enough lives");
    EXPECT_FALSE(confirm->m_ui_root->active_self());
    for (int press = 1; press <= 2; ++press) {
        // Changes nothing on the first pass. On the second, the first OK has hidden the box, and
        // it is shown again without a new double_box() call, so the OK must post the message kept
        // from before.
        confirm->object().set_active(true);
        confirm->call("ok");
        EXPECT_FALSE(confirm->object().active_self());
        EXPECT_TRUE(confirm->m_ui_root->active_self());
        step(2);
        // The count runs over both passes: 1 after the first press, 2 after the second. A press
        // that posted twice would already fail at 1.
        EXPECT_EQ(received("shop").size(), static_cast<std::size_t>(press));
    }
    // The very record the caller handed over, not a copy.
    ASSERT_FALSE(delivered.empty());
    EXPECT_EQ(delivered.back(), shop.get());
}

TEST_F(BoxTest, AMessageNoPointerOwnsIsKeptAsACopy) {
    // Lives on the stack with no message_ptr, so the box can keep it only as a record of its own:
    // another address, the same ints.
    s_message plain;
    plain.m_type = "shop";
    plain.m_ints = {3};
    game->double_box("Buy?", plain);
    ASSERT_TRUE(confirm->m_msg);
    EXPECT_NE(confirm->m_msg.get(), &plain);
    EXPECT_EQ(confirm->m_msg->m_ints, std::vector<int>{3});
}

TEST_F(BoxTest, EachBoxCloseRestoresItsMenuAndPostsNothing) {
    game->double_box("Buy?", *make_message("shop"));
    game->single_box("Saved");
    EXPECT_EQ(text_of(notice->object()), "Saved");
    EXPECT_FALSE(notice->m_ui_root->active_self());
    // Both boxes are open at this point, so each close has to bring back its own menu.
    for (engine::Component* box : std::vector<engine::Component*>{confirm, notice}) {
        box->call("close");
        EXPECT_FALSE(box->object().active_self());
    }
    EXPECT_TRUE(confirm->m_ui_root->active_self());
    EXPECT_TRUE(notice->m_ui_root->active_self());
    // As many frames as the OK test gives its message to arrive, so an empty result means that
    // nothing was posted.
    step(2);
    EXPECT_TRUE(received("shop").empty());
}

TEST_F(BoxTest, AnObjectWithoutAConfirmBoxCannotKeepTheMessage) {
    // Has the label but no double_box component, so there is nothing to hold the message for an
    // OK.
    game->m_double_box = &make_box("plain");
    game->double_box("Buy?", *make_message("shop"));
    EXPECT_TRUE(log.contains("sys: the two-button box cannot keep 'shop'"));
}

// ---- button lock and scroll reset ----------------------------------------------------------

struct LockCase {
    const char* name;
    bool has_collider;
    // Read only when has_collider is true.
    bool collider_enabled;
    float grey;
};

void PrintTo(const LockCase& c, std::ostream* out) {
    *out << c.name;
}

// WorldTest already brings the gtest base class, so only the parameter interface is added;
// TestWithParam would bring that base in twice.
class ButtonLockTest : public testing::WorldTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(ButtonLockTest, EnablingTheButtonGreysItByItsCollider) {
    engine::SceneObject& button = world.create_object("button");
    // Inactive while the parts are added, so the lock is first enabled with the collider already
    // in its final state.
    button.set_active(false);
    auto& sprite = button.add_component<engine::UiSprite>();
    if (GetParam().has_collider) {
        button.add_component<engine::UiCollider>().set_enabled(GetParam().collider_enabled);
    }
    button.add_component<button_lock>();
    button.set_active(true);
    // The fallback of -1 matches no case, so a lock that wrote nothing cannot pass as 0.
    EXPECT_FLOAT_EQ(sprite.material_float("_bw", -1.0f), GetParam().grey);
}

INSTANTIATE_TEST_SUITE_P(Colliders, ButtonLockTest,
                         ::testing::Values(LockCase{"enabled", true, true, 0.0f},
                                           LockCase{"disabled", true, false, 1.0f},
                                           LockCase{"missing", false, false, 1.0f}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(ButtonLock, AColliderEnabledLaterShowsOnlyAtTheNextEnabling) {
    engine::World world{1};
    engine::SceneObject& button = world.create_object("button");
    auto& sprite = button.add_component<engine::UiSprite>();
    auto& collider = button.add_component<engine::UiCollider>();
    collider.set_enabled(false);
    button.add_component<button_lock>();
    world.step(1.0f / 60.0f);
    collider.set_enabled(true);
    world.step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(sprite.material_float("_bw"), 1.0f);
    // No frame is stepped after this toggle: enabling alone must refresh the value.
    button.set_active(false);
    button.set_active(true);
    EXPECT_FLOAT_EQ(sprite.material_float("_bw"), 0.0f);
}

TEST(ScrollReset, ShowingTheViewAgainPutsItBackAtItsStart) {
    engine::World world{1};
    engine::SceneObject& view_object = world.create_object("list");
    auto& view = view_object.add_component<engine::UiScrollView>();
    view.set_size(100.0f, 100.0f);
    engine::SceneObject& content = view_object.create_child("content");
    // Four times the height of the view, which leaves something to scroll. Content that fitted
    // would keep the offset at 0 and the last check would prove nothing.
    content.add_component<engine::UiSprite>().set_size(100.0f, 400.0f);
    view.set_content(&content);
    view_object.add_component<scroll_reset>();
    view.set_scroll_value(1.0f);
    ASSERT_GT(view.offset(), 0.0f);
    view_object.set_active(false);
    view_object.set_active(true);
    EXPECT_FLOAT_EQ(view.offset(), 0.0f);
}

}  // namespace
}  // namespace bulwark
