/*
 * Checks the list of items that a UI root gives to be drawn: their order, pixel rectangles,
 * clipping, colour and kind, and which widgets are left out. The fixture builds a world with one
 * root and an asset folder; each test hangs widgets below the root, calls ui_draw_list and
 * inspects the items. Items come in drawing order, so tests that index into the list rely on
 * depth, or on hierarchy order where depths are equal.
 */
#include "app/view/ui_draw_list.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/res/assets.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_texture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

namespace bulwark::view {
namespace {

// A root of 1280 x 720 layout units on the default 1280 x 720 screen: one pixel per unit, the
// layout origin at pixel (640, 360).
class UiDrawListTest : public testing::WorldTest {
protected:
    UiDrawListTest() : root(world.create_object("UI Root")) {
        ui_root = &root.add_component<engine::UiRoot>();
        // The file has no content; for a texture to be listed it is enough that its picture
        // exists.
        folder.write("icon/picture.png", "");
        world.provide<engine::Assets>(&assets);
    }

    // Makes a 200 x 100 sprite centred on the given point, relative to its parent, which is the
    // root unless another is named. The returned reference lets a test change one property
    // further.
    engine::UiSprite& sprite(const std::string& name, engine::Vec2 at, int depth,
                             engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = world.create_object(name, parent ? parent : &root);
        o.transform().set_local_position({at.x, at.y, 0.0f});
        auto& s = o.add_component<engine::UiSprite>();
        s.set_size(200.0f, 100.0f);
        s.set_depth(depth);
        return s;
    }

    // Gives the object names in drawing order, so the first is drawn first and ends up behind the
    // others.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const UiDrawItem& item : ui_draw_list(*ui_root)) {
            out.push_back(item.widget->object().name());
        }
        return out;
    }

    // Declared before the assets, which take its path on construction.
    testing::TempDir folder;
    engine::Assets assets{folder.path()};
    engine::SceneObject& root;
    engine::UiRoot* ui_root = nullptr;
};

TEST_F(UiDrawListTest, DrawsLowerDepthFirstAndTiesInHierarchyOrder) {
    engine::SceneObject& group = world.create_object("group", &root);
    // Created before the other sprites yet expected last: depth outranks hierarchy order. A depth
    // may be negative, as for the one that comes first.
    sprite("top", {0.0f, 0.0f}, 5);
    // This one sits a level deeper than its rival. The group comes before "second_of_tie" among
    // the root's children, so its child does too.
    sprite("first_of_tie", {0.0f, 0.0f}, 1, &group);
    sprite("second_of_tie", {0.0f, 0.0f}, 1);
    sprite("bottom", {0.0f, 0.0f}, -3);
    EXPECT_EQ(names(),
              (std::vector<std::string>{"bottom", "first_of_tie", "second_of_tie", "top"}));
}

TEST_F(UiDrawListTest, PlacesWidgetsInScreenPixelsFromTheirLayoutRectangle) {
    // Centre pivot: x 100 +- 100 and y 50 +- 50 units, plus the origin (640, 360).
    sprite("s", {100.0f, 50.0f}, 0);
    const auto items = ui_draw_list(*ui_root);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].rect.x0, 640.0f);
    // Layout y and pixel y both grow upward, so y is only shifted: 360 + 0 here and 360 + 100 =
    // 460 at the top.
    EXPECT_FLOAT_EQ(items[0].rect.y0, 360.0f);
    EXPECT_FLOAT_EQ(items[0].rect.x1, 840.0f);
    EXPECT_FLOAT_EQ(items[0].rect.y1, 460.0f);
}

TEST_F(UiDrawListTest, ScalesByTheRootsFitAndAppliesTheFillAmount) {
    // Layout height 360 on a 720-pixel screen: two pixels per unit. The sprite spans units
    // 0..200 by 0..100, so pixels 640..1040 by 360..560; a fill of 0.25 keeps 640..740.
    ui_root->set_layout_size({640.0f, 360.0f});
    sprite("s", {100.0f, 50.0f}, 0).set_fill_amount(0.25f);
    const auto items = ui_draw_list(*ui_root);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].pixels_per_unit, 2.0f);
    EXPECT_FLOAT_EQ(items[0].rect.x0, 640.0f);
    // The item's rectangle is already cut to the fill: 640 + 400 * 0.25 = 740. The height is
    // untouched.
    EXPECT_FLOAT_EQ(items[0].rect.x1, 740.0f);
    EXPECT_FLOAT_EQ(items[0].rect.y0, 360.0f);
    EXPECT_FLOAT_EQ(items[0].rect.y1, 560.0f);
}

TEST_F(UiDrawListTest, ClipsToEveryClippingPanelAbove) {
    // Outer panel: pixels 540..740 x 310..410; inner: 640..840 x 360..460; overlap
    // 640..740 x 360..410.
    engine::SceneObject& outer = world.create_object("outer", &root);
    auto& outer_panel = outer.add_component<engine::UiPanel>();
    outer_panel.set_size(200.0f, 100.0f);
    outer_panel.set_clipping(true);
    engine::SceneObject& inner = world.create_object("inner", &outer);
    // Relative to the outer panel, so the inner centre lies at pixel (740, 410), the outer panel's
    // upper right corner.
    inner.transform().set_local_position({100.0f, 50.0f, 0.0f});
    auto& inner_panel = inner.add_component<engine::UiPanel>();
    inner_panel.set_size(200.0f, 100.0f);
    inner_panel.set_clipping(true);
    // Fills the inner panel exactly, pixels 640..840 by 360..460. It shares its depth with "free"
    // but comes earlier in the hierarchy, which makes it items[0].
    sprite("clipped", {0.0f, 0.0f}, 0, &inner);
    sprite("free", {0.0f, 0.0f}, 0);
    const auto items = ui_draw_list(*ui_root);
    ASSERT_EQ(items.size(), 2u);
    ASSERT_TRUE(items[0].clip.has_value());
    EXPECT_FLOAT_EQ(items[0].clip->x0, 640.0f);
    EXPECT_FLOAT_EQ(items[0].clip->y0, 360.0f);
    // The right and top edges come from the outer panel, the left and bottom ones from the inner.
    // The nearest panel alone would give 840 and 460.
    EXPECT_FLOAT_EQ(items[0].clip->x1, 740.0f);
    EXPECT_FLOAT_EQ(items[0].clip->y1, 410.0f);
    // No clipping panel above means no clip at all, not one the size of the screen.
    EXPECT_FALSE(items[1].clip.has_value());
}

TEST_F(UiDrawListTest, LeavesOutWhatCannotBeSeen) {
    sprite("shown", {0.0f, 0.0f}, 0);
    // From here each widget has a single reason to be left out, so an extra name in the result
    // points to the rule that failed.
    sprite("transparent", {0.0f, 0.0f}, 0).set_alpha(0.0f);
    sprite("disabled", {0.0f, 0.0f}, 0).set_enabled(false);
    sprite("inactive", {0.0f, 0.0f}, 0).object().set_active(false);
    // Here the sprite itself is fit to be seen; its parent panel hides it, first by culling and
    // then by an alpha of 0.
    engine::SceneObject& culled = world.create_object("culled", &root);
    culled.add_component<engine::UiPanel>().set_culled(true);
    sprite("under_culled", {0.0f, 0.0f}, 0, &culled);
    engine::SceneObject& faded = world.create_object("faded", &root);
    faded.add_component<engine::UiPanel>().set_alpha(0.0f);
    sprite("under_faded", {0.0f, 0.0f}, 0, &faded);
    // A texture image that holds no picture, or one whose picture is missing.
    world.create_object("blank", &root).add_component<engine::UiTexture>();
    world.create_object("missing", &root).add_component<engine::UiTexture>().set_texture("icon/x");
    EXPECT_EQ(names(), std::vector<std::string>{"shown"});
}

TEST_F(UiDrawListTest, TellsSpritesLabelsAndTexturesApartAndCarriesColourAndGrey) {
    engine::SceneObject& panel = world.create_object("panel", &root);
    panel.add_component<engine::UiPanel>().set_alpha(0.5f);
    auto& s = sprite("sprite", {0.0f, 0.0f}, 0, &panel);
    s.set_color({1.0f, 0.5f, 0.0f, 0.8f});
    s.set_material_float("_bw", 1.0f);
    // The depths 0, 1 and 2 fix the order, so each kind can be checked by its index.
    world.create_object("label", &root).add_component<engine::UiLabel>().set_depth(1);
    auto& texture = world.create_object("texture", &root).add_component<engine::UiTexture>();
    texture.set_depth(2);
    // The name goes without its extension; the file in the folder is icon/picture.png.
    texture.set_texture("icon/picture");
    const auto items = ui_draw_list(*ui_root);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, UiItemKind::sprite);
    EXPECT_FLOAT_EQ(items[0].color.a, 0.4f);  // 0.8 times the panel's 0.5
    // The grey value is read from the sprite's material value "_bw" set above.
    EXPECT_FLOAT_EQ(items[0].grey, 1.0f);
    EXPECT_EQ(items[1].kind, UiItemKind::label);
    EXPECT_EQ(items[2].kind, UiItemKind::texture);
}

}  // namespace
}  // namespace bulwark::view
