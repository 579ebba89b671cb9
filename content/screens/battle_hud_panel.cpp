#include "content/screens/battle_hud_panel.h"

#include <string>
#include <tuple>
#include <utility>

#include "battle/joystick.h"
#include "content/screens/background_pause.h"
#include "content/screens/panel_parts.h"
#include "content/screens/widget_feeds.h"
#include "core/message_center.h"
#include "core/sys.h"
#include "engine/anim/animator.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_event_binding.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_texture.h"
#include "screens/battle_ui.h"
#include "screens/widgets/value_anims.h"

namespace bulwark::content {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::UiEdge;
using engine::Vec2;
using engine::Vec3;
namespace pp = panel_parts;

constexpr float kMargin = 16.0f;
constexpr float kBorder = 2.0f;

// Drawing order: the field HUD, its buttons over it, the intermission's start area over
// those; its countdown over the arsenal's page (up to 57), which a player opens between waves,
// and under the end-of-level panels (from 60).
constexpr int kDepthBack = 1;
constexpr int kDepthFill = 2;
constexpr int kDepthText = 4;
constexpr int kDepthButton = 5;
constexpr int kDepthWarning = 8;
constexpr int kDepthIntermission = 20;
constexpr int kDepthCountdown = 58;

// A counter runs from 0 to its sum in this time, and through a change in its share of it.
constexpr float kCountSeconds = 1.5f;
// The line's trail follows its bar down at half the bar's length a second.
constexpr double kTrailSpeed = 0.5;

// The HUD's labels sit close in their bars and counters.
constexpr pp::LineHeight kHudLine = pp::LineHeight::snug;

constexpr Color kBackdrop{0.08f, 0.08f, 0.1f, 0.75f};
constexpr Color kGold{1.0f, 0.82f, 0.2f, 1.0f};
constexpr Color kDiamond{0.35f, 0.85f, 1.0f, 1.0f};
constexpr Color kEnemyFill{0.95f, 0.4f, 0.2f, 1.0f};
constexpr Color kLineFill{0.25f, 0.6f, 1.0f, 1.0f};
constexpr Color kTrailFill{1.0f, 0.95f, 0.85f, 0.85f};
constexpr Color kReloadFill{1.0f, 0.8f, 0.2f, 1.0f};
constexpr Color kAmmo{0.8f, 0.55f, 0.3f, 1.0f};
constexpr Color kWarning{0.95f, 0.1f, 0.1f, 0.8f};
constexpr Color kSlot{0.15f, 0.15f, 0.2f, 0.85f};
constexpr Color kSwitch{0.3f, 0.3f, 0.38f, 0.9f};
constexpr Color kBossBackdrop{0.35f, 0.04f, 0.04f, 0.85f};
constexpr Color kStart{0.2f, 0.75f, 0.3f, 1.0f};
constexpr Color kStickPad{1.0f, 1.0f, 1.0f, 0.12f};
constexpr Color kStickRing{1.0f, 1.0f, 1.0f, 0.3f};
constexpr Color kStickKnob{1.0f, 1.0f, 1.0f, 0.6f};

// A page or throw button: its sprite names its icon, its caption is a language id.
struct ButtonLook {
    const char* name;
    const char* icon;
    const char* method;
    Color colour;
    Vec2 at;
    int caption;
};

constexpr int kButtonCaptionSize = 18;
constexpr int kPauseCaption = 3307;
constexpr int kPauseCaptionSize = 14;
constexpr int kStartCaption = 3201;

constexpr Vec2 kPageButton{96.0f, 64.0f};
constexpr Vec2 kThrowButton{84.0f, 84.0f};
constexpr ButtonLook kPageButtons[] = {
    {"OpenWeapoom",
     "btn_weapoom",
     "OpenWeapoom",
     {0.95f, 0.55f, 0.15f, 1.0f},
     {-560.0f, 48.0f},
     3301},
    {"OpenFort", "btn_fort", "OpenFort", {0.3f, 0.55f, 0.95f, 1.0f}, {-452.0f, 48.0f}, 3302},
    {"OpenSurviving",
     "btn_surviving",
     "OpenSurviving",
     {0.3f, 0.8f, 0.4f, 1.0f},
     {-344.0f, 48.0f},
     3303},
    {"OpenPlayer", "btn_player", "OpenPlayer", {0.7f, 0.4f, 0.9f, 1.0f}, {-236.0f, 48.0f}, 3304},
};
constexpr ButtonLook kThrowButtons[] = {
    {"grenade", "btn_grenade", "grenade", {0.45f, 0.6f, 0.25f, 1.0f}, {-54.0f, 156.0f}, 3305},
    {"landmine", "btn_landmine", "landmine", {0.6f, 0.42f, 0.25f, 1.0f}, {-54.0f, 54.0f}, 3306},
};

// The stick's touch area covers the lower left of the screen; the knob rests at its middle.
constexpr Vec2 kStickArea{480.0f, 400.0f};
constexpr Vec2 kStickRest{180.0f, 170.0f};

void place(SceneObject& object, Vec2 at) {
    object.transform().set_local_position(Vec3(at.x, at.y, 0.0f));
}

// A group whose rectangle sits at the screen's edges: pivot (0..1 each axis) and the edges
// it keeps at the screen's, with the margin.
SceneObject& add_anchored(SceneObject& parent, SceneObject& ui, const char* name, Vec2 size,
                          Vec2 pivot) {
    SceneObject& group = parent.create_child(name);
    auto& area = group.add_component<engine::UiWidget>();
    area.set_size(size.x, size.y);
    area.set_pivot(pivot);
    auto& anchor = group.add_component<engine::UiAnchor>();
    if (pivot.x == 0.0f) {
        anchor.set_anchor(UiEdge::left, &ui, 0.0f, kMargin);
    } else if (pivot.x == 1.0f) {
        anchor.set_anchor(UiEdge::right, &ui, 1.0f, -kMargin);
    }
    if (pivot.y == 0.0f) {
        anchor.set_anchor(UiEdge::bottom, &ui, 0.0f, kMargin);
    } else if (pivot.y == 1.0f) {
        anchor.set_anchor(UiEdge::top, &ui, 1.0f, -kMargin);
    }
    anchor.apply();
    return group;
}

// A pale fill behind the bar's own that eases after it, so that a hit shows what it took.
void add_trail(engine::UiProgressBar& bar, Vec2 size) {
    engine::UiSprite& trail =
        pp::sprite_at(bar.object(), "trail", {}, size, kTrailFill, kDepthFill);
    bar.foreground()->set_depth(kDepthFill + 1);
    auto& ease = bar.object().add_component<ui_bar_anim>();
    ease.m_bar = &trail.object();
    ease.m_speed = kTrailSpeed;
    ease.m_cur_val = static_cast<double>(bar.value());
    ease.m_target_val = static_cast<double>(bar.value());
    auto& feed = bar.object().add_component<ui_bar_feed>();
    feed.m_source = &bar;
    feed.m_trail = &ease;
}

// Remaining enemies with the level's progress counts, the defence line with its caption and
// hit points, the magazine, and the warning stripes at the screen's top and bottom edges.
void build_schedule(SceneObject& panel, SceneObject& ui) {
    SceneObject& corner = add_anchored(panel, ui, "top_left", {440.0f, 140.0f}, {0.0f, 1.0f});
    pp::sprite_at(corner, "Background", {220.0f, -70.0f}, {440.0f, 140.0f}, kBackdrop, kDepthBack);
    SceneObject& schedule = corner.create_child("schedule");

    engine::UiProgressBar& enemies = pp::add_bar(schedule, "last_schedule", {220.0f, -20.0f},
                                                 {400.0f, 20.0f}, kEnemyFill, kDepthBack);
    pp::label_at(enemies.object(), "Label", {}, 16, 400.0f, kDepthText, kHudLine);
    pp::label_at(enemies.object(), "all_level_lum", {-100.0f, -24.0f}, 16, 190.0f, kDepthText,
                 kHudLine);
    pp::label_at(enemies.object(), "current_level_mum", {100.0f, -24.0f}, 16, 190.0f, kDepthText,
                 kHudLine);

    engine::UiProgressBar& line = pp::add_bar(schedule, "bottom_line", {280.0f, -78.0f},
                                              {280.0f, 20.0f}, kLineFill, kDepthBack);
    add_trail(line, {280.0f, 20.0f});
    pp::label_at(line.object(), "Label", {-205.0f, 0.0f}, 18, 110.0f, kDepthText, kHudLine);
    pp::label_at(line.object(), "enemy_num", {}, 16, 280.0f, kDepthText, kHudLine);

    SceneObject& reload = pp::child_at(schedule, "reload", {20.0f, -114.0f});
    // The rounds in the magazine: a cartridge, not the gold coin of the wallet.
    pp::sprite_at(reload, "icon", {12.0f, 0.0f}, {14.0f, 26.0f}, kAmmo, kDepthText, "icon_ammo");
    pp::label_at(reload, "Label", {84.0f, 0.0f}, 20, 100.0f, kDepthText, kHudLine);
    pp::add_bar(reload, "reload", {210.0f, 0.0f}, {120.0f, 8.0f}, kReloadFill, kDepthBack);

    SceneObject& warning = schedule.create_child("warning");
    for (const auto& [name, edge, width] :
         {std::tuple{"up", UiEdge::top, battle_ui::kStripeNarrow},
          std::tuple{"down", UiEdge::bottom, battle_ui::kStripeWide}}) {
        SceneObject& side = warning.create_child(name);
        auto& area = side.add_component<engine::UiWidget>();
        area.set_size(kBorder, 12.0f);
        auto& anchor = side.add_component<engine::UiAnchor>();
        const bool top = edge == UiEdge::top;
        anchor.set_anchor(edge, &ui, top ? 1.0f : 0.0f, 0.0f);
        area.set_pivot({0.5f, top ? 1.0f : 0.0f});
        place(side, {640.0f - kMargin, 0.0f});
        anchor.apply();
        pp::sprite_at(side, "Sprite", {0.0f, top ? -6.0f : 6.0f}, {width, 12.0f}, kWarning,
                      kDepthWarning);
    }
    warning.set_active(false);
}

// The caption lies across the button's middle, or lower where the sign is drawn strongly.
SceneObject& add_captioned_button(SceneObject& parent, SceneObject& panel, const ButtonLook& look,
                                  Vec2 size, int font_size = kButtonCaptionSize,
                                  float caption_y = 0.0f) {
    SceneObject& button = pp::add_pressable(parent, look.name, look.at, size, look.colour,
                                            kDepthButton, panel, look.method, look.icon);
    pp::caption_at(button, "caption", {0.0f, caption_y}, look.caption, font_size, size.x,
                   kDepthButton + 1);
    return button;
}

// The counter's number: the HUD writes the sum into the hidden "value", and "Label" counts to
// it, pulsing when it gets there.
void add_counting_label(SceneObject& counter, Color colour) {
    engine::UiLabel& value = pp::label_at(counter, "value", {}, 22, 100.0f, kDepthText, kHudLine);
    value.object().set_active(false);
    engine::UiLabel& shown =
        pp::label_at(counter, "Label", {66.0f, 0.0f}, 22, 100.0f, kDepthText, kHudLine);
    shown.set_color(colour);
    shown.object().add_component<engine::Animator>(counter_pulse_states());
    auto& count = counter.add_component<ui_num_anim>();
    count.m_label = &shown.object();
    count.m_speed = kCountSeconds;
    auto& feed = counter.add_component<ui_num_feed>();
    feed.m_source = &value;
    feed.m_counter = &count;
}

// Gold and level diamonds, and the pause button, along the top right.
void build_wallet(SceneObject& panel, SceneObject& ui, battle_ui& hud) {
    SceneObject& corner = add_anchored(panel, ui, "top_right", {360.0f, 56.0f}, {1.0f, 1.0f});
    const std::tuple<const char*, const char*, Color> counters[] = {{"gold", "icon_gold", kGold},
                                                                    {"dia", "icon_dia", kDiamond}};
    float x = -330.0f;
    for (const auto& [name, icon, colour] : counters) {
        SceneObject& counter = pp::child_at(corner, name, {x, -28.0f});
        pp::sprite_at(counter, "Background", {50.0f, 0.0f}, {140.0f, 40.0f}, kBackdrop, kDepthBack);
        pp::sprite_at(counter, "icon", {}, {28.0f, 28.0f}, colour, kDepthText, icon);
        add_counting_label(counter, colour);
        x += 150.0f;
    }
    hud.m_gold = corner.find_child("gold/value");
    hud.m_dia = corner.find_child("dia/value");
    // The pause sign fills the upper half of its small button: the caption goes under it.
    pp::bind_back_key(add_captioned_button(
        corner, panel, {"pause", "btn_pause", "click", kSwitch, {-28.0f, -28.0f}, kPauseCaption},
        {56.0f, 48.0f}, kPauseCaptionSize, -12.0f));
}

// The two aim-mode groups at the right edge (the prop slots belong to "MT") and the switch
// over them, whose label names the mode the next press selects.
void build_aim(SceneObject& panel, SceneObject& ui, battle_ui& hud) {
    SceneObject& manual = add_anchored(panel, ui, "MT", {96.0f, 300.0f}, {1.0f, 0.5f});
    place(manual, {0.0f, 40.0f});
    pp::label_at(manual, "mode", {-48.0f, 140.0f}, 16, 96.0f, kDepthText, kHudLine).set_text("MT");
    SceneObject& slots = manual.create_child("right_base");
    for (int slot = 1; slot <= sys::kPropSlots; ++slot) {
        const std::string name = std::to_string(slot);
        const Vec2 at{-48.0f, 80.0f - static_cast<float>(slot - 1) * 92.0f};
        SceneObject& button = pp::add_pressable(slots, name.c_str(), at, {80.0f, 80.0f}, kSlot,
                                                kDepthButton, panel, "ActiveProps", "prop_slot");
        SceneObject& icon = button.create_child("Texture");
        auto& texture = icon.add_component<engine::UiTexture>();
        texture.set_size(64.0f, 64.0f);
        texture.set_depth(kDepthButton + 1);
        texture.set_enabled(false);
    }
    hud.m_MT = &manual;

    SceneObject& automatic = add_anchored(panel, ui, "AT", {96.0f, 300.0f}, {1.0f, 0.5f});
    place(automatic, {0.0f, 40.0f});
    pp::label_at(automatic, "mode", {-48.0f, 140.0f}, 16, 96.0f, kDepthText, kHudLine)
        .set_text("AT");
    automatic.set_active(false);
    hud.m_AT = &automatic;

    SceneObject& side = add_anchored(panel, ui, "aim", {96.0f, 56.0f}, {1.0f, 0.5f});
    place(side, {0.0f, 240.0f});
    SceneObject& toggle = pp::add_pressable(side, "select_shot", {-48.0f, 0.0f}, {96.0f, 48.0f},
                                            kSwitch, kDepthButton, panel, "select_shot", "btn_aim");
    pp::label_at(toggle, "Label", {}, 22, 96.0f, kDepthButton + 1, kHudLine).set_text("AT");
}

// The arsenal and property buttons along the bottom, grenade and landmine above the corner.
void build_buttons(SceneObject& panel, SceneObject& ui) {
    SceneObject& corner = add_anchored(panel, ui, "bottom_right", {620.0f, 210.0f}, {1.0f, 0.0f});
    for (const ButtonLook& look : kPageButtons) {
        add_captioned_button(corner, panel, look, kPageButton);
    }
    for (const ButtonLook& look : kThrowButtons) {
        add_captioned_button(corner, panel, look, kThrowButton);
    }
}

// The title-and-countdown group of a wave: a slim bar at the top of the screen between the
// HUD's corners, over the far end of the field where the zombies come in, clear of every cell
// a defence can stand on and of the arsenal's cards.
constexpr Vec2 kCountdownBar{360.0f, 56.0f};
// The start area sits at the bottom, over the defence line and above the page buttons.
constexpr Vec2 kStartArea{300.0f, 68.0f};
constexpr Vec2 kStartButton{240.0f, 56.0f};
constexpr float kStartAbove = 88.0f;

SceneObject& add_countdown_bar(SceneObject& intermission, SceneObject& ui, const char* name,
                               Color backdrop) {
    SceneObject& group = add_anchored(intermission, ui, name, kCountdownBar, {0.5f, 1.0f});
    SceneObject& bar = pp::child_at(group, "bar", {0.0f, -kCountdownBar.y * 0.5f});
    pp::add_sprite(bar, kCountdownBar, backdrop, kDepthCountdown);
    return group;
}

void add_countdown_labels(SceneObject& group, Vec2 centre) {
    pp::label_at(group, "Label", centre + Vec2{0.0f, 13.0f}, 18, 340.0f, kDepthCountdown + 1,
                 kHudLine);
    pp::label_at(group, "time", centre + Vec2{0.0f, -12.0f}, 22, 340.0f, kDepthCountdown + 1,
                 kHudLine)
        .set_color(kGold);
}

// The screen between waves: the normal and the boss countdown at the top, the start area with
// its button at the bottom; the stand and the cells around it stay in sight. Closed until a
// wave ends.
void build_intermission(SceneObject& panel, SceneObject& ui) {
    SceneObject& intermission = panel.create_child("intermission");
    const Vec2 middle{0.0f, -kCountdownBar.y * 0.5f};
    add_countdown_labels(add_countdown_bar(intermission, ui, "TimeBackground", kBackdrop), middle);
    SceneObject& boss_group =
        add_countdown_bar(intermission, ui, "BossTimeBackground", kBossBackdrop);
    add_countdown_labels(pp::child_at(boss_group, "boss", {}), middle);
    boss_group.set_active(false);

    SceneObject& area =
        add_anchored(intermission, ui, "UpLevelBackground", kStartArea, {0.5f, 0.0f});
    area.get_component<engine::UiAnchor>()->set_anchor(UiEdge::bottom, &ui, 0.0f, kStartAbove);
    area.get_component<engine::UiAnchor>()->apply();
    SceneObject& middle_of_area = pp::child_at(area, "backdrop", {0.0f, kStartArea.y * 0.5f});
    pp::add_sprite(middle_of_area, kStartArea, kBackdrop, kDepthIntermission);
    SceneObject& start =
        pp::add_pressable(area, "StartGame", {0.0f, kStartArea.y * 0.5f}, kStartButton, kStart,
                          kDepthIntermission + 1, panel, "StartGame", "btn_start");
    pp::add_caption(start.create_child("caption"), kStartCaption, 26, kStartButton.x,
                    kDepthIntermission + 2);
    intermission.set_active(false);
}

// The stick's frame has its origin at the screen's lower left corner, in layout units, as the
// pointer positions it reads. It hides its "MT" pad and the intermission's start area while
// held.
void build_stick(SceneObject& panel, SceneObject& ui) {
    SceneObject& stick = panel.create_child("joystick");
    auto& area = stick.add_component<engine::UiWidget>();
    area.set_size(kStickArea.x, kStickArea.y);
    area.set_pivot({0.0f, 0.0f});
    auto& anchor = stick.add_component<engine::UiAnchor>();
    anchor.set_anchor(UiEdge::left, &ui, 0.0f, 0.0f);
    anchor.set_anchor(UiEdge::bottom, &ui, 0.0f, 0.0f);
    anchor.apply();
    stick.add_component<engine::UiCollider>();

    pp::sprite_at(stick, "MT", kStickRest, {200.0f, 200.0f}, kStickPad, kDepthBack, "stick_pad");
    SceneObject& rest = pp::child_at(stick, "offset", kStickRest);
    pp::sprite_at(stick, "left", kStickRest, {72.0f, 72.0f}, kStickKnob, kDepthFill + 1,
                  "stick_knob");
    SceneObject& ring = pp::sprite_at(stick, "base", kStickRest, {150.0f, 150.0f}, kStickRing,
                                      kDepthFill, "stick_base")
                            .object();

    auto& control = stick.add_component<joystick>();
    control.m_offset = &rest;
    control.m_base = &ring;
    auto& events = stick.add_component<engine::UiEventBinding>();
    events.add(engine::UiEventKind::press, &stick, "down");
    events.add(engine::UiEventKind::release, &stick, "up");
}

// Hides the panel once its first frame began, after every first-frame call of its own ran (so
// the HUD is on the bus), and before the bus delivers that frame's messages, so that a
// "show_battle_ui" posted before the first frame still shows it.
class hide_after_first_frame : public engine::Component {
    BULWARK_COMPONENT(hide_after_first_frame)

public:
    int execution_order() const override { return cmessage_center::kExecutionOrder - 1; }

protected:
    void update() override {
        world().destroy(static_cast<engine::Component&>(*this));
        object().set_active(false);
    }
};

}  // namespace

SceneObject& build_battle_hud_panel(SceneObject& ui) {
    engine::World::Batch batch(ui.world());
    SceneObject& panel = ui.create_child("battle_ui");
    auto& screen = panel.add_component<engine::UiWidget>();
    auto& anchor = panel.add_component<engine::UiAnchor>();
    for (UiEdge edge : {UiEdge::left, UiEdge::right, UiEdge::bottom, UiEdge::top}) {
        const bool high = edge == UiEdge::right || edge == UiEdge::top;
        anchor.set_anchor(edge, &ui, high ? 1.0f : 0.0f, 0.0f);
    }
    anchor.apply();
    screen.set_depth(0);

    // The stick first: the buttons drawn and hit over its touch area come after it.
    build_stick(panel, ui);
    build_schedule(panel, ui);
    auto& hud = panel.add_component<battle_ui>();
    build_wallet(panel, ui, hud);
    build_aim(panel, ui, hud);
    build_buttons(panel, ui);
    build_intermission(panel, ui);
    panel.add_component<background_pause>();
    panel.add_component<hide_after_first_frame>();
    return panel;
}

}  // namespace bulwark::content
