/*
 * Tests small widgets one at a time: a click relay, a flipbook, a bar, a counting number, a
 * sliding panel, a radar button and a post-render copy. Tests set a widget's public fields, feed
 * it pointer events or fixed time steps, and compare the result with values worked out from its
 * speed or curve. Where a widget reads its set-up on activation, its object is created inactive,
 * wired up and then switched on. The shared fixture adds working audio, so played sounds can be
 * counted.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/game_player.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/method_table.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_sprite.h"
#include "screens/widgets/texture_anim.h"
#include "screens/widgets/ui_button_3d.h"
#include "screens/widgets/ui_post_render.h"
#include "screens/widgets/ui_radar_button.h"
#include "screens/widgets/ui_show_hide_effect.h"
#include "screens/widgets/value_anims.h"
#include "tests/support/battle_fixture.h"
#include "tests/support/silent_wav.h"

namespace bulwark::testing {
namespace {

using bulwark::testing::silent_wav;
using engine::Vec2;
using engine::Vec3;

// Counts the presses it is sent and remembers who sent the last.
class press_counter : public engine::Component {
    BULWARK_COMPONENT(press_counter)
    BULWARK_METHODS()

public:
    int presses = 0;
    engine::SceneObject* from = nullptr;
    void OnClick(engine::SceneObject* sender) {
        ++presses;
        from = sender;
    }
};

// The relay finds its target function by name, so OnClick must be entered here to be callable. The
// table chains to the base component's and is built once, on first use.
const engine::MethodTable& press_counter::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("OnClick", &press_counter::OnClick);
    return table;
}

class WidgetsTest : public BattleTest {
protected:
    WidgetsTest() {
        // Silent files stand in for the two sounds the buttons play, so a clip can be loaded and
        // its name compared.
        assets_dir.write("sound/click.wav", silent_wav(500));
        assets_dir.write("sound/pop.wav", silent_wav(500));
        m_audio.attach(world);
        // Sound is switched on explicitly, so the counts do not depend on a player setting left by
        // another test.
        game_player::_instance().set_sound(1);
    }
    // This body runs before m_audio is destroyed, so the objects with audio sources are gone while
    // the audio system still exists.
    ~WidgetsTest() override { world.clear(); }

    int sounds() const {
        // Each played sound shows up as another source on the game object, so the number of
        // sources is the number of sounds.
        return static_cast<int>(game->object().get_components<engine::AudioSource>().size());
    }
    std::string last_sound() const {
        auto sources = game->object().get_components<engine::AudioSource>();
        // An empty name covers both no source at all and a last source without a clip.
        return sources.empty() || !sources.back()->clip() ? "" : sources.back()->clip()->name();
    }

private:
    engine::AudioSystem m_audio{world.service<engine::Assets>()};
};

// ---- the button ----------------------------------------------------------------------------

struct ClickSoundCase {
    const char* name;
    const char* function;
    bool enabled;
    UIButton3D::Trigger trigger;
    // The number of calls the target should receive, not the number of clicks; the test clicks
    // once in each case.
    int presses;
};

// GoogleTest picks this overload up to print a failing case by name instead of dumping its bytes.
void PrintTo(const ClickSoundCase& c, std::ostream* out) {
    *out << c.name;
}

const ClickSoundCase kClickSounds[] = {
    {"calls_on_click", "OnClick", true, UIButton3D::Trigger::OnClick, 1},
    {"no_function_still_sounds", "", true, UIButton3D::Trigger::OnClick, 0},
    {"disabled_still_sounds", "OnClick", false, UIButton3D::Trigger::OnClick, 0},
    {"other_trigger_still_sounds", "OnClick", true, UIButton3D::Trigger::OnPress, 0},
};

class ButtonClickTest : public WidgetsTest, public ::testing::WithParamInterface<ClickSoundCase> {};

TEST_P(ButtonClickTest, EveryClickPlaysTheClickSound) {
    engine::SceneObject& button = world.create_object("button");
    auto& counter = button.add_component<press_counter>();
    auto& relay = button.add_component<UIButton3D>();
    relay.functionName = GetParam().function;
    relay.trigger = GetParam().trigger;
    relay.set_enabled(GetParam().enabled);
    relay.on_pointer_click();
    EXPECT_EQ(counter.presses, GetParam().presses);
    // The sound is independent of the call: it plays once even when the function is empty, the
    // relay is disabled or another trigger is set.
    EXPECT_EQ(sounds(), 1);
    if (GetParam().presses > 0) {
        EXPECT_EQ(counter.from, &button);
        // No target was set, so the relay falls back to its own object and keeps it as the target.
        EXPECT_EQ(relay.target.get(), &button);
    }
}

// GoogleTest accepts letters, digits and underscores in these names and needs them unique, which
// limits what a case may be called.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonClickTest, ::testing::ValuesIn(kClickSounds),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(WidgetsTest, ButtonOnReleaseCallsTheTargetOnReleaseOnlyWithItsOwnSound) {
    engine::SceneObject& panel = world.create_object("panel");
    auto& counter = panel.add_component<press_counter>();
    engine::SceneObject& button = world.create_object("button");
    auto& relay = button.add_component<UIButton3D>();
    relay.target = &panel;
    relay.functionName = "OnClick";
    relay.trigger = UIButton3D::Trigger::OnRelease;
    relay.m_sound = "sound/pop";
    relay.on_pointer_press(true);
    // Pressing down and hovering must not count as a release, so the counter is still 0
    // afterwards.
    relay.on_pointer_hover(true);
    EXPECT_EQ(counter.presses, 0);
    relay.on_pointer_press(false);
    EXPECT_EQ(counter.presses, 1);
    EXPECT_EQ(counter.from, &button);
    // A click plays the relay's own sound but does not call the target again, because the trigger
    // is the release.
    relay.on_pointer_click();
    EXPECT_EQ(counter.presses, 1);
    EXPECT_NE(last_sound().find("pop"), std::string::npos);
}

// ---- the flipbook --------------------------------------------------------------------------

class FlipbookTest : public WidgetsTest {
protected:
    texture_anim& flipbook(int width, int height) {
        engine::SceneObject& object = world.create_object("flipbook");
        // Kept inactive so that a test can set the cutting, textures and loop flag before the
        // flipbook first starts.
        object.set_active(false);
        auto& renderer = object.add_component<engine::MeshRenderer>();
        auto sheet = std::make_shared<engine::Texture>();
        sheet->width = width;
        sheet->height = height;
        renderer.material().set_main_texture(sheet);
        auto& anim = object.add_component<texture_anim>();
        return anim;
    }
    static engine::Material& material(const texture_anim& anim) {
        return anim.get_component<engine::MeshRenderer>()->material();
    }
};

TEST_F(FlipbookTest, SheetCellsAreLaidOutColumnByColumnUpToTheCellLimit) {
    texture_anim& anim = flipbook(256, 256);
    // Cutting the width in 4 and the height in 1 gives a texture scale of 1/4 by 1/1. The offsets
    // move by the same amounts, y changing first and x after a column is done.
    anim.m_cut_width = 4.0f;
    anim.m_cut_height = 1.0f;
    anim.m_anim_num = 3;
    anim.object().set_active(true);
    step();
    const std::vector<Vec2> cells = {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.25f, 0.0f}, {0.25f, 1.0f}};
    EXPECT_EQ(anim.m_anims, cells);
    EXPECT_EQ(material(anim).main_texture_scale(), Vec2(0.25f, 1.0f));
    // A step every 0.1 s, the first after 0.1 s.
    step_by(0.05f);
    // The initial frame and 0.05 s stay below 0.1 s. The next 0.06 s bring the total to about
    // 0.127 s, so exactly one step is taken, to the second cell.
    EXPECT_EQ(anim.m_anim_cur, 0);
    step_by(0.06f);
    EXPECT_EQ(anim.m_anim_cur, 1);
    EXPECT_EQ(material(anim).main_texture_offset(), Vec2(0.0f, 1.0f));
}

TEST_F(FlipbookTest, TexturesWithoutLoopStopOnTheLastAndKeepTheFrameAcrossDisable) {
    texture_anim& anim = flipbook(16, 16);
    for (const char* name : {"a", "b", "c"}) {
        auto texture = std::make_shared<engine::Texture>();
        texture->name = name;
        anim.m_textures.push_back(texture);
    }
    anim.m_loop = false;
    anim.object().set_active(true);
    step();
    step_by(0.1f, 1);
    EXPECT_EQ(material(anim).main_texture()->name, "b");
    anim.object().set_active(false);
    // Half a second passes while the object is off, enough for several steps, yet the flipbook
    // must resume at texture 1.
    step_by(0.1f, 5);
    anim.object().set_active(true);
    EXPECT_EQ(anim.m_anim_cur, 1);
    step_by(0.1f, 6);
    EXPECT_EQ(anim.m_anim_cur, 2);
    EXPECT_EQ(material(anim).main_texture()->name, "c");
    // With whole textures to show, no sheet cells are laid out.
    EXPECT_TRUE(anim.m_anims.empty());
}

// ---- bars and numbers ----------------------------------------------------------------------

TEST_F(WidgetsTest, BarEasesToItsFillAtOneUnitASecond) {
    engine::SceneObject& bar = world.create_object("bar");
    auto& sprite = bar.add_component<engine::UiSprite>();
    auto& anim = world.create_object("bar_anim").add_component<ui_bar_anim>();
    anim.m_bar = &bar;
    // The fill is value over maximum, 30 / 120 = 0.25. At one unit a second it passes 0.1 and 0.2,
    // and the third step is cut to the remaining 0.05 instead of overshooting to 0.3.
    anim.set_val(30.0, 120.0);
    EXPECT_DOUBLE_EQ(anim.m_target_val, 0.25);
    step_by(0.1f);
    EXPECT_NEAR(sprite.fill_amount(), 0.1f, 1e-5f);
    step_by(0.1f);
    EXPECT_NEAR(sprite.fill_amount(), 0.2f, 1e-5f);
    step_by(0.1f);
    EXPECT_FLOAT_EQ(sprite.fill_amount(), 0.25f);
}

class NumberTest : public WidgetsTest {
protected:
    ui_num_anim& number() {
        engine::SceneObject& label = world.create_object("label");
        m_label = &label.add_component<engine::UiLabel>();
        // The two states have no transition between them, so scale_anim_0 can be reached only if
        // the widget plays it. That makes the state name proof of a pulse.
        m_states =
            &label.add_component<engine::Animator>(engine::AnimatorControllerBuilder("num")
                                                       .clip("still", 1.0f, engine::ClipWrap::loop)
                                                       .clip("pulse", 0.3f, engine::ClipWrap::once)
                                                       .state("Idle", "still")
                                                       .state("scale_anim_0", "pulse")
                                                       .build());
        auto& anim = world.create_object("num").add_component<ui_num_anim>();
        anim.m_label = &label;
        return anim;
    }
    engine::UiLabel* m_label = nullptr;
    engine::Animator* m_states = nullptr;
};

TEST_F(NumberTest, CountsTenASecondAndPulsesOnArrival) {
    ui_num_anim& anim = number();
    anim.m_target = 100.0f;
    // At ten a second a quarter of a second adds 2.5, and the label drops the fraction: 2.5 reads
    // "2", and 7.5 after three steps reads "7".
    step_by(0.25f);
    EXPECT_EQ(m_label->text(), "2");
    step_by(0.25f, 2);
    EXPECT_EQ(m_label->text(), "7");
    EXPECT_EQ(m_states->current_state_name(), "Idle");
    // 38 steps in all make 95. The next one reaches 97.5, where the distance left equals one step
    // exactly, so the value jumps to 100 and the pulse plays.
    step_by(0.25f, 35);
    EXPECT_EQ(m_label->text(), "95");
    EXPECT_EQ(m_states->current_state_name(), "Idle");
    // 2.5 left is no more than a step: it arrives (where a strict comparison stalls for ever).
    step_by(0.25f);
    EXPECT_EQ(m_label->text(), "100");
    EXPECT_EQ(m_states->current_state_name(), "scale_anim_0");
    step_by(0.25f, 4);
    EXPECT_EQ(m_label->text(), "100");
}

TEST_F(NumberTest, ATargetEqualToTheShownValueNeverPulses) {
    ui_num_anim& anim = number();
    anim.m_target = 40.0f;
    // The pulse marks an arrival. Starting on the target means there is no distance to cover, so
    // the state must stay Idle over two seconds.
    anim.m_cur = 40.0f;
    step_by(0.25f, 8);
    EXPECT_EQ(m_label->text(), "40");
    EXPECT_EQ(m_states->current_state_name(), "Idle");
}

// ---- panels, radar and post render ---------------------------------------------------------

TEST_F(WidgetsTest, ShowHideSlidesInFromAboveTheFirstRestingPlaceEachTime) {
    engine::SceneObject& panel = world.create_object("panel");
    panel.set_active(false);
    auto& group = panel.add_component<engine::UiPanel>();
    // The position is set before the first activation, which is when this place becomes the one to
    // return to.
    panel.transform().set_local_position(Vec3(10.0f, 20.0f, 0.0f));
    panel.add_component<ui_show_hide_effect>();
    for (int show = 0; show < 2; ++show) {
        panel.set_active(true);
        // Checked before a step runs: activation itself must move the panel 100 up and make it
        // transparent, or it would flash at its resting place for a frame.
        EXPECT_EQ(panel.transform().local_position(), Vec3(10.0f, 120.0f, 0.0f));
        EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
        // Half the time, eased in and out: half the way.
        step_by(0.3f);
        // From 120 down to 20, half the way is 70; the slide takes 0.6 s in all.
        EXPECT_NEAR(panel.transform().local_position().y, 70.0f, 1e-3f);
        step_by(0.3f);
        EXPECT_EQ(panel.transform().local_position(), Vec3(10.0f, 20.0f, 0.0f));
        EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
        panel.set_active(false);
        EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
        // Moved by someone else meanwhile: it still slides to its first resting place.
        panel.transform().set_local_position(Vec3(-50.0f, 0.0f, 0.0f));
    }
}

TEST_F(WidgetsTest, RadarPartsFlyInWithOvershootAndThePointerSpins) {
    engine::SceneObject& radar = world.create_object("radar");
    // The parts are connected while the radar is inactive, because activation places them at their
    // starting offsets at once.
    radar.set_active(false);
    auto& button = radar.add_component<ui_radar_button>();
    button.m_part_1 = &world.create_object("part_1", &radar);
    button.m_part_2 = &world.create_object("part_2", &radar);
    button.m_part_3 = &world.create_object("part_3", &radar);
    button.m_cur = &world.create_object("cur", &radar);
    radar.set_active(true);
    EXPECT_EQ(button.m_part_1->transform().local_position(), Vec3(0.0f, 59.0f, 0.0f));
    EXPECT_EQ(button.m_part_3->transform().local_position(), Vec3(150.0f, 150.0f, 0.0f));
    // 0.7 of the way in: the curve's overshoot key, 1.1 of the travel (a frame counts for
    // no more than a third of a second of game time, so two frames).
    step_by(0.21f, 2);
    // Part 2 travels 61 in x. At 1.1 of the way it is 6.1 past its goal, on the negative side.
    EXPECT_NEAR(button.m_part_2->transform().local_position().x, 61.0f * (1.0f - 1.1f), 1e-3f);
    step_by(0.2f);
    EXPECT_EQ(button.m_part_1->transform().local_position(), Vec3::zero());
    // The pointer turns by -180 degrees a second. After 0.62 s that is -111.6, read back as 248.4
    // because angles are given from 0 to 360.
    EXPECT_NEAR(button.m_cur->transform().local_euler_angles().z, 360.0f - 180.0f * 0.62f, 0.01f);
    button.hide();
    step_by(0.35f);
    // The parts do not leave together: the third is already out while the first is still on its
    // way.
    EXPECT_EQ(button.m_part_3->transform().local_position(), Vec3(150.0f, 150.0f, 0.0f));
    EXPECT_LT(button.m_part_1->transform().local_position().y, 59.0f);
    step_by(0.3f);
    EXPECT_EQ(button.m_part_1->transform().local_position(), Vec3(0.0f, 59.0f, 0.0f));
    // Hiding moves the parts away but leaves the radar object itself active.
    EXPECT_TRUE(radar.active_self());
}

TEST_F(WidgetsTest, PostRenderCopiesItsTextureIntoItsCameraTargetEachFrame) {
    engine::Graphics graphics;
    world.provide<engine::Graphics>(&graphics);
    engine::SceneObject& eye = world.create_object("eye");
    eye.set_active(false);
    auto& camera = eye.add_component<engine::Camera>();
    camera.field_of_view = 35.0f;
    camera.target_texture = std::make_shared<engine::RenderTexture>(64, 32);
    auto& ui_camera = world.create_object("ui_cam").add_component<engine::Camera>();
    auto& post = eye.add_component<ui_post_render>();
    post.m_textrue = std::make_shared<engine::Texture>();
    post.m_mat = std::make_shared<engine::Material>();
    post.m_ui_cam = &ui_camera;
    // Activated last, so camera, texture, material and UI camera are all in place when the
    // component starts.
    eye.set_active(true);
    step();
    // The UI camera takes over the field of view of the camera on the same object as the
    // component.
    EXPECT_FLOAT_EQ(ui_camera.field_of_view, 35.0f);
    ASSERT_EQ(graphics.pending_blits().size(), 1u);
    EXPECT_EQ(graphics.pending_blits()[0].target, camera.target_texture);
    EXPECT_EQ(graphics.pending_blits()[0].material, post.m_mat);
    step();
    // Reading pending_blits() did not empty the list, so the copies of both frames are still
    // there.
    EXPECT_EQ(graphics.take_blits().size(), 2u);
    // The graphics object is local and ends before the world does, so the world must let go of it
    // here.
    world.provide<engine::Graphics>(nullptr);
}

}  // namespace
}  // namespace bulwark::testing
