/*
 * Checks the feedback the game state gives the player: tweens, dialog boxes, damage numbers,
 * ground decals, camera shake and unit HUDs. A test calls the game state directly, then reads the
 * outcome from the scene objects, from the painter's list of decals or from the calls noted by the
 * recording HUD classes. The fixtures build on one another: the base one provides the services and
 * runs the first frame, the HUD one adds a root and two templates, and the last one gives the unit
 * template the parts whose reset is checked. Services are provided before the game state is made
 * and withdrawn before they are destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/hud_calls.h"
#include "core/sys.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics_world.h"
#include "engine/render/decal_painter.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_follow_target.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_tween.h"
#include "tests/support/case_name.h"
#include "tests/support/sys_fixture.h"

namespace bulwark {
namespace {

// Records what the game state asks of the HUD classes.
class RecordingHudClasses : public hud_calls {
public:
    // One call of add_hud_component. The pointer owns nothing, so it is good only while the HUD's
    // object exists.
    struct Hud {
        engine::SceneObject* hud;
        std::string type;
    };
    // One call of init_damage_text, with the number's active state copied at the time of the call.
    struct Number {
        engine::SceneObject* number;
        engine::SceneObject* unit;
        // Kept as a value because the number is shown later: reading active_self() after the call
        // would give true and hide whether the order was right.
        bool number_was_active;
    };

    // The order of the calls is kept, so back() is the latest HUD and at(i) the one made i calls
    // after the first.
    void add_hud_component(engine::SceneObject& hud, const std::string& type) override {
        huds.push_back({&hud, type});
    }
    void init_damage_text(engine::SceneObject& number, engine::SceneObject& unit) override {
        numbers.push_back({&number, &unit, number.active_self()});
    }
    // The list only grows, so the oldest number is the first one recorded. The root passed in
    // plays no part, and null stands for no number yet.
    engine::SceneObject* oldest_damage_text(engine::SceneObject&) override {
        return numbers.empty() ? nullptr : numbers.front().number;
    }

    std::vector<Hud> huds;
    std::vector<Number> numbers;
};

// The game state after its first frame, with physics, a decal painter, the recording HUD
// classes and the scene's ground: a 20 x 1 x 20 box tagged "terrain" whose top is at y = 0.
class FeedbackTest : public testing::SysTest {
protected:
    // A quarter of a second is exact in binary, so four frames add up to a tween of 1 s without
    // rounding.
    static constexpr float kFrame = 0.25f;

    // The world belongs to the base fixture and therefore exists before the painter is given its
    // clock.
    FeedbackTest() : painter(world.clock()) {
        world.provide<engine::PhysicsWorld>(&physics);
        world.add_system(physics);
        world.provide<engine::DecalPainter>(&painter);
        world.provide<hud_calls>(&classes);
        game = &make_state();
        // The template sits beside the coin template and is inactive. The damage number test
        // relies on that when it expects the copy to be still inactive on reaching the HUD
        // classes.
        damage_text_template = &coin_template->parent()->create_child("damage_text");
        damage_text_template->set_active(false);
        damage_text_template->create_child("Label").add_component<engine::UiLabel>();
        game->m_damage_text_root = &world.create_object("damage_text_root");
        ground = &world.create_object("ground");
        ground->set_tag("terrain");
        // The collider is centred on the object: -0.5 plus half of the height 1 puts the top at 0.
        // In x and z it reaches from -10 to 10, and points beyond that have no ground below them.
        ground->transform().set_position(engine::Vec3(0.0f, -0.5f, 0.0f));
        ground->add_component<engine::BoxCollider>(engine::Vec3(20.0f, 1.0f, 20.0f));
        // There are several images of each kind, so the decal tests ask whether the chosen one is
        // in the list and not which one it is.
        game->m_crater_textures = {texture("crater_a"), texture("crater_b")};
        game->m_blood_textures = {texture("blood_a"), texture("blood_b"), texture("blood_c")};
        // This is the first frame. What a derived fixture or a test sets on the game state
        // afterwards is not touched by its start.
        step();
    }
    // The physics world, painter and HUD classes are members of this class and die before the
    // base's world does. The world must therefore drop its pointers to them here, and its objects
    // are cleared while the physics system their colliders belong to is still in place.
    ~FeedbackTest() override {
        world.provide<hud_calls>(nullptr);
        world.clear();
        world.remove_system(physics);
        world.provide<engine::PhysicsWorld>(nullptr);
        world.provide<engine::DecalPainter>(nullptr);
    }

    // A texture with nothing but a name is enough, since the tests compare pointers and never look
    // at pixels.
    static engine::TexturePtr texture(const char* name) {
        auto image = std::make_shared<engine::Texture>();
        image->name = name;
        return image;
    }
    // Compares the shared pointers, so the very same texture object is meant; another texture of
    // equal name would not count.
    static bool contains(const std::vector<engine::TexturePtr>& list,
                         const engine::TexturePtr& image) {
        for (const engine::TexturePtr& entry : list) {
            if (entry == image) {
                return true;
            }
        }
        return false;
    }

    engine::PhysicsWorld physics;
    engine::DecalPainter painter;
    RecordingHudClasses classes;
    // Set by the constructor from make_state() and not owned here.
    sys* game = nullptr;
    engine::SceneObject* damage_text_template = nullptr;
    engine::SceneObject* ground = nullptr;
};

// ---- tweens --------------------------------------------------------------------------------

struct TweenCase {
    // Shown when a case fails and, after case_name, used as the last part of the test's name.
    const char* name;
    // Starts the tween on the item the test has prepared; whatever it returns is ignored.
    std::function<void(sys&, engine::SceneObject&)> start;
    // Reads the tweened property back as a vector, so that one comparison serves positions, scales
    // and single numbers alike.
    std::function<engine::Vec3(const engine::SceneObject&)> read;
    // At once, then after each frame of 0.25 s.
    std::vector<engine::Vec3> expected;
};

// GoogleTest finds this function by its argument's type and prints the case's name in place of its
// raw bytes.
void PrintTo(const TweenCase& c, std::ostream* out) {
    *out << c.name;
}

// Spreads a single number over the three components, for properties such as alpha or width.
engine::Vec3 uniform(float v) {
    return {v, v, v};
}

engine::Vec3 local_position(const engine::SceneObject& o) {
    return o.transform().local_position();
}

// Over 1 s the eased progress 3u^2 - 2u^3 at u = 0.25, 0.5, 0.75, 1 is
// 0.15625, 0.5, 0.84375, 1; a delay of 0.5 s holds the start value for two frames more.
const TweenCase kTweenCases[] = {
    {"position back from the offset",
     [](sys& g, engine::SceneObject& o) {
         // The offset is where the movement starts from, relative to the item's own place: y runs
         // from 20 - 100 = -80 back to 20. After one frame it is -80 + 0.15625 * 100 = -64.375.
         g.add_pos_anim(o, 1.0f, {0.0f, -100.0f, 0.0f}, 0.0f);
     },
     local_position,
     {{10.0f, -80.0f, 0.0f},
      {10.0f, -64.375f, 0.0f},
      {10.0f, -30.0f, 0.0f},
      {10.0f, 4.375f, 0.0f},
      {10.0f, 20.0f, 0.0f}}},
    {"position on to the offset",
     [](sys& g, engine::SceneObject& o) {
         // Here the offset is added to the end: x runs from 10 to 10 + 40 = 50, and after one
         // frame it is 10 + 0.15625 * 40 = 16.25.
         g.add_pos_anim_to(o, 1.0f, {40.0f, 0.0f, 0.0f}, 0.0f);
     },
     local_position,
     {{10.0f, 20.0f, 0.0f},
      {16.25f, 20.0f, 0.0f},
      {30.0f, 20.0f, 0.0f},
      {43.75f, 20.0f, 0.0f},
      {50.0f, 20.0f, 0.0f}}},
    {"scale",
     [](sys& g, engine::SceneObject& o) { g.add_scale_anim(o, 1.0f, 2.0f, 0.5f, 0.0f); },
     [](const engine::SceneObject& o) { return o.transform().local_scale(); },
     {uniform(2.0f), uniform(1.765625f), uniform(1.25f), uniform(0.734375f), uniform(0.5f)}},
    {"alpha after a delay",
     [](sys& g, engine::SceneObject& o) { g.add_alpha_anim(o, 1.0f, 0.0f, 1.0f, 0.5f); },
     [](const engine::SceneObject& o) {
         // With the delay the tween ends at 1.5 s, which takes seven entries. Frame 2, at 0.5 s,
         // still shows 0; frame 3 is 0.25 s into the tween and shows 0.15625; frame 6 shows 1.
         return uniform(o.get_component<engine::UiSprite>()->alpha());
     },
     {uniform(0.0f), uniform(0.0f), uniform(0.0f), uniform(0.15625f), uniform(0.5f),
      uniform(0.84375f), uniform(1.0f)}},
    {"width",
     [](sys& g, engine::SceneObject& o) {
         // The ends are whole numbers but the width passes through fractions: 100 + 0.15625 * 100
         // = 115.625. A width rounded to whole units would fail.
         g.add_width_anim(*o.get_component<engine::UiSprite>(), 1.0f, 100, 200, 0.0f);
     },
     [](const engine::SceneObject& o) {
         return uniform(o.get_component<engine::UiSprite>()->width());
     },
     {uniform(100.0f), uniform(115.625f), uniform(150.0f), uniform(184.375f), uniform(200.0f)}},
    {"height",
     [](sys& g, engine::SceneObject& o) {
         // The same with the end below the start: 50 - 0.15625 * 20 = 46.875 after one frame.
         g.add_height_anim(*o.get_component<engine::UiSprite>(), 1.0f, 50, 30, 0.0f);
     },
     [](const engine::SceneObject& o) {
         return uniform(o.get_component<engine::UiSprite>()->height());
     },
     {uniform(50.0f), uniform(46.875f), uniform(40.0f), uniform(33.125f), uniform(30.0f)}},
    // From the source's volume as it stands (0.8), eased by the toolkit's default.
    {"volume of the audio source",
     [](sys& g, engine::SceneObject& o) { g.add_value_anim(o, 1.0f, 0.0f); },
     [](const engine::SceneObject& o) {
         // The call names no volumes. The start is the 0.8 set by the test and the end is silence,
         // so after one frame 0.8 * (1 - 0.15625) = 0.675 is left.
         return uniform(o.get_component<engine::AudioSource>()->volume());
     },
     {uniform(0.8f), uniform(0.675f), uniform(0.4f), uniform(0.125f), uniform(0.0f)}},
};

// Each case gets a fixture of its own, and with it a new world and game state.
class FeedbackTweenTest : public FeedbackTest, public ::testing::WithParamInterface<TweenCase> {};

// Entry 0 of the expected values is compared before any frame has run, which is what proves that a
// tween sets its start value inside the call. Each later entry is compared after one more frame.
TEST_P(FeedbackTweenTest, TweensSetTheirStartValueAtOnceAndEaseInAndOut) {
    engine::SceneObject& item = world.create_object("item");
    item.transform().set_local_position(engine::Vec3(10.0f, 20.0f, 0.0f));
    // The item carries both a sprite and an audio source, so that every case finds the component
    // it tweens and reads.
    item.add_component<engine::UiSprite>();
    item.add_component<engine::AudioSource>().set_volume(0.8f);
    GetParam().start(*game, item);
    const std::vector<engine::Vec3>& expected = GetParam().expected;
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        // Stepping on frame 0 would shift every expected value by one frame.
        if (frame > 0) {
            step_by(kFrame);
        }
        const engine::Vec3 value = GetParam().read(item);
        // The tolerance covers float rounding, for instance of 0.8, which has no exact binary
        // form.
        EXPECT_NEAR(value.x, expected[frame].x, 1e-4f) << "frame " << frame;
        EXPECT_NEAR(value.y, expected[frame].y, 1e-4f) << "frame " << frame;
        EXPECT_NEAR(value.z, expected[frame].z, 1e-4f) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Properties, FeedbackTweenTest, ::testing::ValuesIn(kTweenCases),
                         [](const auto& case_info) {
                             // GoogleTest accepts only letters, digits and underscores in a test's
                             // name, while the case names contain spaces.
                             return testing::case_name(case_info.param.name);
                         });

// Both components have an alpha of their own. The sprite takes the start value 0.2 at once and the
// panel keeps its 1.0, so the order in which they were added to the item does not matter.
TEST_F(FeedbackTest, AnAlphaTweenStartsTheSpriteNotThePanel) {
    engine::SceneObject& item = world.create_object("item");
    auto& panel = item.add_component<engine::UiPanel>();
    auto& sprite = item.add_component<engine::UiSprite>();
    engine::UiTween& tween = game->add_alpha_anim(item, 1.0f, 0.2f, 0.6f, 0.0f);
    EXPECT_FLOAT_EQ(sprite.alpha(), 0.2f);
    EXPECT_FLOAT_EQ(panel.alpha(), 1.0f);
    // The tween handed back sits on the item itself, so a caller can go on to configure it.
    EXPECT_EQ(&tween.object(), &item);
    EXPECT_EQ(tween.ease(), engine::UiEase::ease_in_out);
}

// ---- dialog boxes --------------------------------------------------------------------------

TEST_F(FeedbackTest, EachBoxIsShownWithTheTextOnItsLabel) {
    // Both boxes are made in the same world, each with its own object and label.
    for (const bool two_buttons : {false, true}) {
        engine::SceneObject& box = world.create_object(two_buttons ? "double" : "single");
        // Hidden first, otherwise the check that the box is shown would pass without the call
        // doing anything.
        box.set_active(false);
        // The label is expected under this exact path, a child "Sprite" with a child "Label".
        auto& label =
            box.create_child("Sprite").create_child("Label").add_component<engine::UiLabel>();
        if (two_buttons) {
            game->m_double_box = &box;
            game->double_box("Spend 5?", *make_message("buy"));
        } else {
            game->m_single_box = &box;
            game->single_box("Saved");
        }
        EXPECT_TRUE(box.active_self());
        EXPECT_EQ(label.text(), two_buttons ? "Spend 5?" : "Saved");
    }
}

// ---- damage numbers ------------------------------------------------------------------------

TEST_F(FeedbackTest, ADamageNumberIsReadiedUnderItsRootShowingTheValueThenShown) {
    // A scale other than 1 on the template makes the check below meaningful: the copy has to be
    // reset to 1 and may not inherit the 3.
    damage_text_template->transform().set_local_scale(engine::Vec3(3.0f, 3.0f, 3.0f));
    engine::SceneObject& unit = world.create_object("zombie_walker");
    game->creat_damage_text(unit, 125, engine::Color(1.0f, 1.0f, 0.0f, 1.0f));
    // Stops the test here if nothing was recorded, since the next line takes the first element.
    ASSERT_EQ(classes.numbers.size(), 1u);
    engine::SceneObject& number = *classes.numbers[0].number;
    EXPECT_EQ(classes.numbers[0].unit, &unit);
    // The HUD classes get the number before it is shown, so it never appears without having been
    // set up.
    EXPECT_FALSE(classes.numbers[0].number_was_active);
    EXPECT_TRUE(number.active_self());
    EXPECT_EQ(number.parent(), game->m_damage_text_root.get());
    // Scale 1 under the root, whatever the template had.
    EXPECT_EQ(number.transform().local_scale(), engine::Vec3::one());
    const auto& label = *number.find_child("Label")->get_component<engine::UiLabel>();
    EXPECT_EQ(label.text(), "125");
    EXPECT_FLOAT_EQ(label.color().r, 1.0f);
    EXPECT_FLOAT_EQ(label.color().g, 1.0f);
    EXPECT_FLOAT_EQ(label.color().b, 0.0f);
}

// ---- ground decals -------------------------------------------------------------------------

TEST_F(FeedbackTest, ACraterIsPaintedOnTheGroundBelowAtAFixedHeightAndSize) {
    // The point is 2 above the ground, within reach. The decal keeps x and z but lies at y = 1.5,
    // not at the 2 passed in.
    game->crater_blood(engine::Vec3(3.0f, 2.0f, -4.0f));
    ASSERT_EQ(painter.decals().size(), 1u);
    const engine::Decal& decal = painter.decals()[0];
    EXPECT_EQ(decal.target.get(), ground);
    EXPECT_EQ(decal.point, engine::Vec3(3.0f, 1.5f, -4.0f));
    EXPECT_FLOAT_EQ(decal.size, 12.0f);
    // No blood has been painted in this test, so this is the alpha the game state starts with; a
    // later test shows blood changing it.
    EXPECT_FLOAT_EQ(decal.alpha, 1.0f);
    EXPECT_FALSE(decal.double_sided);
    // Turned 90 degrees about x, the decal projects straight down whatever its turn about y.
    EXPECT_NEAR(decal.normal.y, 1.0f, 1e-5f);
    EXPECT_TRUE(contains(game->m_crater_textures, decal.texture));
}

TEST_F(FeedbackTest, BloodTakesAnAlphaAndASizeInItsRangesAndCratersKeepTheLastAlpha) {
    // Alpha and size vary from call to call, so the ranges are checked over 30 decals. The
    // remainder keeps z between 0 and 8, inside the ground's edge at 10, so that every call
    // paints.
    for (int i = 0; i < 30; ++i) {
        game->terrain_blood(engine::Vec3(0.0f, 1.0f, static_cast<float>(i % 9)));
        // Fetched anew in each turn, because each call is expected to add one decal at the end.
        const engine::Decal& decal = painter.decals().back();
        EXPECT_GE(decal.alpha, 0.5f);
        EXPECT_LE(decal.alpha, 1.0f);
        EXPECT_GE(decal.size, 5.0f);
        EXPECT_LE(decal.size, 15.0f);
        EXPECT_NEAR(decal.normal.y, 1.0f, 1e-5f);
        EXPECT_TRUE(contains(game->m_blood_textures, decal.texture));
    }
    // Blood and craters share one alpha: the crater below takes over what the last blood decal was
    // given. Its size stays at the fixed 12 and does not follow the blood's range.
    const float last_blood = painter.decals().back().alpha;
    game->crater_blood(engine::Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(painter.decals().back().alpha, last_blood);
    EXPECT_FLOAT_EQ(painter.decals().back().size, 12.0f);
}

TEST_F(FeedbackTest, ObjectsNotTaggedTerrainAreSkippedAndTheReachIsThreeUnits) {
    // The crate spans y from 0.5 to 1.5, directly between the point at y = 2 and the ground. The
    // query meets it first and has to go on past it.
    engine::SceneObject& crate = world.create_object("crate");
    crate.transform().set_position(engine::Vec3(0.0f, 1.0f, 0.0f));
    crate.add_component<engine::BoxCollider>(engine::Vec3(1.0f, 1.0f, 1.0f));
    step();
    // The ground is 2 below the point, within the reach of 3, so the crater lands there in spite
    // of the crate.
    game->crater_blood(engine::Vec3(0.0f, 2.0f, 0.0f));
    ASSERT_EQ(painter.decals().size(), 1u);
    EXPECT_EQ(painter.decals()[0].target.get(), ground);
    // The ground's top is 3.5 below: out of reach. The crate's top is 2 below but untagged.
    game->crater_blood(engine::Vec3(0.0f, 3.5f, 0.0f));
    // Still the one decal from before: neither object qualified, the ground for its distance and
    // the crate for its missing tag.
    EXPECT_EQ(painter.decals().size(), 1u);
    // Blood is bound by the same reach as craters.
    game->terrain_blood(engine::Vec3(0.0f, 3.5f, 0.0f));
    EXPECT_EQ(painter.decals().size(), 1u);
}

// The switch is read on the blood path only; a crater at the very same point is still painted.
TEST_F(FeedbackTest, WithBloodOffOnlyCratersArePainted) {
    game->m_blood = false;
    game->terrain_blood(engine::Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(painter.decals().empty());
    game->crater_blood(engine::Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(painter.decals().size(), 1u);
}

// The ground is in reach and blood is on, as in the tests above, so the empty lists alone are what
// keeps the decals away. Picking an image from an empty list has to be avoided in both calls.
TEST_F(FeedbackTest, WithoutImagesNothingIsPainted) {
    game->m_crater_textures.clear();
    game->m_blood_textures.clear();
    game->crater_blood(engine::Vec3(0.0f, 1.0f, 0.0f));
    game->terrain_blood(engine::Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(painter.decals().empty());
}

// A layer for the name, a layer for the ground, and whether a crater finds the ground under that
// pairing.
struct LayerCase {
    // The layer named "terrain"; -1 for none.
    int terrain_layer;
    // The layer the ground object is put on, independent of where the name "terrain" is.
    int ground_layer;
    // True when the layer worked out from the mask equals ground_layer.
    bool painted;
};

void PrintTo(const LayerCase& c, std::ostream* out) {
    *out << "terrain layer " << c.terrain_layer << ", ground layer " << c.ground_layer;
}

class FeedbackLayerTest : public FeedbackTest, public ::testing::WithParamInterface<LayerCase> {};

// The query takes the single layer numbered (mask of "terrain") modulo 32: "terrain" on
// layer 3 gives mask 8, so layer 8; on 11 mask 2048, 2048 mod 32 = 0, the default layer;
// no "terrain" is layer -1, bit 31, 2^31 mod 32 = 0, the default layer again.
TEST_P(FeedbackLayerTest, TheGroundIsSoughtOnTheLayerNumberedByTheTerrainMask) {
    // A layer of -1 names nothing, which leaves the lookup of "terrain" without a result.
    if (GetParam().terrain_layer >= 0) {
        physics.layers().set_name(GetParam().terrain_layer, "terrain");
    }
    ground->set_layer(GetParam().ground_layer);
    step();
    // The point is 1 above the ground, well in reach, so the layer alone decides the outcome.
    game->crater_blood(engine::Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(painter.decals().size(), GetParam().painted ? 1u : 0u);
}

// Name on 11 and ground on 11 fails because the query goes to layer 0. Name on 3 needs the ground
// on 8 and misses it on 0. Name on 5 gives mask 32, and 32 mod 32 = 0, so a ground on the default
// layer is found.
INSTANTIATE_TEST_SUITE_P(Masks, FeedbackLayerTest,
                         ::testing::Values(LayerCase{-1, 0, true}, LayerCase{11, 0, true},
                                           LayerCase{11, 11, false}, LayerCase{3, 0, false},
                                           LayerCase{3, 8, true}, LayerCase{5, 0, true}));

// ---- camera shake --------------------------------------------------------------------------

TEST_F(FeedbackTest, TheLaterShakeRequestReplacesTheEarlierOne) {
    // The second request is the smaller one, which tells replacing apart from the alternatives:
    // keeping the larger would give 0.5 and adding would give 0.7.
    game->cam_shake(0.5f);
    game->cam_shake(0.2f);
    EXPECT_FLOAT_EQ(game->m_cam_shake, 0.2f);
}

// ---- unit HUDs -----------------------------------------------------------------------------

class FeedbackHudTest : public FeedbackTest {
protected:
    // Runs after the base constructor, so the root and the templates reach the game state once its
    // first frame is over.
    FeedbackHudTest() {
        game->m_HUD_root = &world.create_object("hud_root");
        game->m_HUD_item = &make_template("HUD_item");
        game->m_HUDFort_item = &make_template("HUDFort_item");
    }

    // Inactive and posed, so that the copy shows it is shown and reset.
    engine::SceneObject& make_template(const char* name) {
        engine::SceneObject& item = world.create_object(name);
        item.set_active(false);
        item.transform().set_local_position(engine::Vec3(5.0f, 6.0f, 7.0f));
        item.transform().set_local_euler_angles(engine::Vec3(0.0f, 0.0f, 30.0f));
        item.transform().set_local_scale(engine::Vec3(2.0f, 2.0f, 2.0f));
        // The child shows that a copy takes the whole subtree along and not the object alone.
        item.create_child("Sprite");
        return item;
    }

    // Checks that the HUD is a separate object under the HUD root, shown, with the template's
    // child and with its pose reset. The name must be the one asked for, not the template's.
    void expect_fresh_copy(const engine::SceneObject& hud, const engine::SceneObject& item,
                           const std::string& name) {
        EXPECT_NE(&hud, &item);
        EXPECT_EQ(hud.name(), name);
        EXPECT_TRUE(hud.active_self());
        EXPECT_EQ(hud.parent(), game->m_HUD_root.get());
        EXPECT_NE(hud.find_child("Sprite"), nullptr);
        EXPECT_EQ(hud.transform().local_position(), engine::Vec3::zero());
        EXPECT_EQ(hud.transform().local_rotation(), engine::Quat::identity());
        EXPECT_EQ(hud.transform().local_scale(), engine::Vec3::one());
    }
};

TEST_F(FeedbackHudTest, AUnitHudIsAShownCopyAtTheRootsOriginWithTheComponentOfItsType) {
    // All three types come from the unit template, "fort" included; only AddFortHUD uses the other
    // one. The type serves both as the object's name and as the type passed to the HUD classes.
    for (const char* type : {"player", "fort", "zombie_walker"}) {
        engine::SceneObject* hud = game->AddUnitHUD(type);
        ASSERT_NE(hud, nullptr);
        expect_fresh_copy(*hud, *game->m_HUD_item, type);
        ASSERT_FALSE(classes.huds.empty());
        EXPECT_EQ(classes.huds.back().hud, hud);
        EXPECT_EQ(classes.huds.back().type, type);
    }
}

TEST_F(FeedbackHudTest, AFortHudComesFromItsOwnTemplateAlwaysAsAFortHud) {
    // The argument becomes the name of the HUD only: it is called "turret" while the component
    // type is still "fort".
    engine::SceneObject* hud = game->AddFortHUD("turret");
    ASSERT_NE(hud, nullptr);
    expect_fresh_copy(*hud, *game->m_HUDFort_item, "turret");
    ASSERT_EQ(classes.huds.size(), 1u);
    EXPECT_EQ(classes.huds[0].type, "fort");
}

TEST_F(FeedbackHudTest, WithoutHudClassesTheCopyIsStillMadeAndTheLogSaysSo) {
    // Takes the service away again. The game state must look it up when the HUD is made and cope
    // with null.
    world.provide<hud_calls>(nullptr);
    engine::SceneObject* hud = game->AddUnitHUD("zombie_walker");
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->active_self());
    EXPECT_TRUE(log.contains("sys: no HUD classes for the HUD 'zombie_walker'"));
}

// ---- kept unit HUDs ------------------------------------------------------------------------

// The unit template's bar stands half full and its reload bar hidden, so that a kept HUD shows
// it is reset to them.
class KeptHudTest : public FeedbackHudTest {
protected:
    // Used both as the name of the HUD and as the type passed to the HUD classes.
    static constexpr const char* kWalker = "zombie_walker(Clone)";

    // The parts are added to the template before any test makes a HUD, so every copy in these
    // tests has them.
    KeptHudTest() {
        engine::SceneObject& item = *game->m_HUD_item;
        item.add_component<engine::UiFollowTarget>();
        // Half full, a value different from the 0.1 that use() leaves behind, so a HUD that was
        // not reset is noticed.
        item.find_child("Sprite")->add_component<engine::UiProgressBar>().set_value(0.5f);
        item.create_child("reload").set_active(false);
    }

    // The lookups are not checked for null, so this is only for HUDs copied from the template set
    // up above.
    static engine::UiProgressBar& bar(engine::SceneObject& hud) {
        return *hud.find_child("Sprite")->get_component<engine::UiProgressBar>();
    }

    // What a zombie's life leaves on its HUD.
    static void use(engine::SceneObject& hud) {
        // Each value differs from the template: a moved position, a bar at 0.1 against 0.5, the
        // sprite hidden, the reload bar shown and the target culled. A reset that forgets one of
        // them fails its own check.
        hud.transform().set_local_position(engine::Vec3(30.0f, 40.0f, 0.0f));
        bar(hud).set_value(0.1f);
        hud.find_child("Sprite")->set_active(false);
        hud.find_child("reload")->set_active(true);
        hud.get_component<engine::UiFollowTarget>()->set_culled(true);
    }
};

TEST_F(KeptHudTest, PreparedHudsWaitHiddenAsThePlainHudOfTheirName) {
    // The number is how many should be waiting, not how many to add: 2 and then 3 leaves three
    // HUDs, not five, and the second call makes just one.
    game->PrepareUnitHUDs(kWalker, 2);
    game->PrepareUnitHUDs(kWalker, 3);
    EXPECT_EQ(game->waiting_unit_huds(), 3u);
    ASSERT_EQ(classes.huds.size(), 3u);
    // The component is added while preparing, so taking such a HUD later needs no further call to
    // the HUD classes.
    for (const auto& made : classes.huds) {
        EXPECT_EQ(made.type, kWalker);
        EXPECT_EQ(made.hud->name(), kWalker);
        EXPECT_FALSE(made.hud->active_self());
        EXPECT_EQ(made.hud->parent(), game->m_HUD_root.get());
    }
}

TEST_F(KeptHudTest, AHudGivenBackIsTakenAgainShownAsANewCopy) {
    game->PrepareUnitHUDs(kWalker, 1);
    engine::SceneObject* hud = game->TakeUnitHUD(kWalker);
    // The HUD taken is the one prepared, not a new copy.
    ASSERT_EQ(hud, classes.huds.at(0).hud);
    use(*hud);
    game->GiveBackUnitHUD(*hud);
    // Hidden as soon as it is given back, before anyone takes it again.
    EXPECT_FALSE(hud->active_self());
    ASSERT_EQ(game->TakeUnitHUD(kWalker), hud);
    // The reset may happen on giving back or on taking; what counts is that the HUD looks like a
    // new copy once taken.
    expect_fresh_copy(*hud, *game->m_HUD_item, kWalker);
    EXPECT_FLOAT_EQ(bar(*hud).value(), 0.5f);
    EXPECT_TRUE(hud->find_child("Sprite")->active_self());
    EXPECT_FALSE(hud->find_child("reload")->active_self());
    EXPECT_FALSE(hud->get_component<engine::UiFollowTarget>()->culled());
    // Still the one call from preparing: reuse does not add a second HUD component to the object.
    EXPECT_EQ(classes.huds.size(), 1u);
    EXPECT_EQ(game->waiting_unit_huds(), 0u);
}

// The latest of the name first; another name's HUD renamed; a new copy when none waits.
TEST_F(KeptHudTest, AHudOfTheNameIsTakenFirstThenAnyThenANewOne) {
    game->PrepareUnitHUDs(kWalker, 1);
    // The count is kept per name. The walker HUD already waiting does not satisfy the request for
    // a runner, so a second HUD is made.
    game->PrepareUnitHUDs("zombie_runner(Clone)", 1);
    engine::SceneObject* walker_hud = classes.huds.at(0).hud;
    EXPECT_EQ(game->TakeUnitHUD(kWalker), walker_hud);
    // No walker HUD waits any more, so the runner's is taken and given the walker's name. No new
    // HUD is recorded for this.
    engine::SceneObject* renamed = game->TakeUnitHUD(kWalker);
    EXPECT_EQ(renamed, classes.huds.at(1).hud);
    EXPECT_EQ(renamed->name(), kWalker);
    // Nothing waits now, so this call makes the third HUD.
    engine::SceneObject* made = game->TakeUnitHUD(kWalker);
    ASSERT_EQ(classes.huds.size(), 3u);
    EXPECT_EQ(made, classes.huds.at(2).hud);
    expect_fresh_copy(*made, *game->m_HUD_item, kWalker);
}

TEST_F(KeptHudTest, AHudGivenBackTwiceWaitsOnceAndGoesToOneUnit) {
    game->PrepareUnitHUDs(kWalker, 1);
    engine::SceneObject* hud = game->TakeUnitHUD(kWalker);
    game->GiveBackUnitHUD(*hud);
    // The second return finds the HUD already waiting and must not list it again, or two units
    // would end up sharing one HUD.
    game->GiveBackUnitHUD(*hud);
    EXPECT_EQ(game->waiting_unit_huds(), 1u);
    EXPECT_EQ(game->TakeUnitHUD(kWalker), hud);
    // The only waiting HUD went out in the line before, so this has to be another object.
    EXPECT_NE(game->TakeUnitHUD(kWalker), hud);
}

}  // namespace
}  // namespace bulwark
