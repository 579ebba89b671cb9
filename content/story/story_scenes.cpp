/*
 * Builds the two story scenes from code: a room worked by head gaze and a gate yard told through
 * story panels. Each builder lays out its geometry, then its UI, then hands objects to one another
 * by pointer, because later parts need earlier ones. Both finish by posting a script start, so the
 * teller and the panels exist before the opening messages are asked for. The game state must exist
 * first: without it a builder returns and adds nothing to the world.
 */
#include "content/story/story_scenes.h"

#include <memory>
#include <string>

#include "content/screens/panel_parts.h"
#include "content/story/story_teller.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/sys.h"
#include "engine/input/head_tracker.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_event_binding.h"
#include "engine/ui/ui_follow_target.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_sprite.h"
#include "screens/gaze/select_y_n.h"
#include "screens/gaze/ui_angle_select.h"
#include "screens/gaze/ui_select.h"
#include "screens/gaze/vr.h"
#include "screens/story/casino_prepare_gui.h"
#include "screens/story/map_gui.h"
#include "screens/story/mask.h"
#include "screens/story/prepare_gui.h"
#include "screens/story/select_dialog_box.h"
#include "screens/story/select_vehicle_gui.h"
#include "screens/story/shake.h"
#include "screens/story/speak_gui_ex.h"
#include "screens/story/wait_gui.h"
#include "screens/widgets/ui_post_render.h"

namespace bulwark::content {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;
namespace pp = panel_parts;

// The origin of the gaze room's layout as well as the head's height. The cards and the sign are
// placed from this point, so a change here moves them along with the head.
constexpr float kEyeHeight = 1.6f;
// Must stay short of the front wall, whose near face is at z = 4.95. A card straight ahead stands
// at z = 4, and one at 28 degrees about 3.53 ahead and 1.88 to the side.
constexpr float kPanelDistance = 4.0f;
constexpr Color kWall{0.32f, 0.3f, 0.28f, 1.0f};
constexpr Color kFloor{0.22f, 0.2f, 0.18f, 1.0f};
constexpr Color kPanelText{0.95f, 0.95f, 0.9f, 1.0f};
constexpr Color kSpeech{0.08f, 0.09f, 0.12f, 0.9f};
constexpr Color kAnswer{0.22f, 0.4f, 0.62f, 1.0f};

// Position and size are local: with a parent they count from it and take on its rotation and
// scale, without one they are world values.
SceneObject& mesh(World& world, const char* name, const engine::MeshPtr& shape, Color colour,
                  Vec3 position, Vec3 size, SceneObject* parent = nullptr) {
    SceneObject& object = world.create_object(name, parent);
    object.transform().set_local_position(position);
    object.transform().set_local_scale(size);
    engine::add_plain_mesh(object, shape, colour);
    return object;
}

void sun(World& world, Vec3 direction, float intensity) {
    SceneObject& light = world.create_object("Sun");
    // The object's forward axis is turned along the direction, so a negative y points the light
    // downwards.
    light.transform().set_rotation(engine::Quat::look_rotation(direction));
    auto& l = light.add_component<engine::Light>();
    l.type = engine::LightType::directional;
    l.intensity = intensity;
}

SceneObject& ui_root(World& world, const char* name) {
    SceneObject& ui = world.create_object(name);
    auto& root = ui.add_component<engine::UiRoot>();
    // Both scenes share this layout size and are fitted by width, so the panel offsets given below
    // mean the same in each.
    root.set_layout_size(pp::kLayout);
    root.set_fit(engine::UiFit::width);
    return ui;
}

// A panel whose handler the game state lists: the list was registered when the game state
// started, so the scene registers what it adds itself.
void enlist(SceneObject& panel) {
    // Both singletons are fetched before anything changes, so a missing one leaves the panel in
    // neither list rather than in one of them.
    sys* game = sys::instance();
    cmessage_center* bus = cmessage_center::instance();
    if (!game || !bus) {
        return;
    }
    // Appends without looking for the panel first, so call this once per panel; a second call
    // would list it twice.
    game->m_messages.emplace_back(&panel);
    // Looks at the components attached at this moment, which is why the callers enlist a panel
    // after adding its handler. Components that are not an IMessage are passed over, and a panel
    // with several handlers gets each of them registered.
    for (const auto& component : panel.components()) {
        if (auto* handler = dynamic_cast<IMessage*>(component.get())) {
            bus->add_handle(handler);
        }
    }
}

void start_script(const char* file, const char* script) {
    message_ptr message = make_message(msg::play_director);
    // File and script travel as two texts, the form story_teller::message passes straight to tell:
    // "gaze" and "welcome" lead to the element "welcome" in the asset "config/gaze".
    message->m_string = {file, script};
    cmessage_center::post(std::move(message));
}

// ---- the gaze room ---------------------------------------------------------------------

// A panel on the wall at the yaw and pitch, which the gaze clicks as a toolkit button.
SceneObject& gaze_panel(World& world, SceneObject& labels, const char* name, const char* caption,
                        float yaw, float pitch, Color colour) {
    // One rotation serves twice: it swings the offset from the eye out to the card's place and
    // then turns the card itself, so its broad side faces the eye at whatever yaw and pitch.
    const engine::Quat facing = engine::Quat::euler(pitch, yaw, 0.0f);
    SceneObject& card =
        mesh(world, name, engine::MeshFactory::cube(), colour,
             Vec3(0, kEyeHeight, 0) + facing * Vec3(0, 0, kPanelDistance), {1.3f, 0.8f, 0.08f});
    card.transform().set_rotation(facing);
    // This layer is one of the two that build_gaze_room puts into the pointer's layerMask; a card
    // on a layer outside that mask would not be covered by it. The collider gives the card a shape
    // to be hit.
    card.set_layer(vr::kClickLayerA);
    card.add_component<engine::BoxCollider>();
    // The press has no script of its own yet: the caller adds the ui_select that carries the
    // script reference.
    auto& press = card.add_component<engine::UiButtonMessage>();
    press.set_function_name("click");
    auto& hover = card.add_component<engine::UiEventBinding>();
    card.add_component<gaze_highlight>();
    // The texts must match the names in gaze_highlight's method table; renaming a method there
    // means changing them here and in angle_tiles as well.
    hover.add(engine::UiEventKind::hover_over, nullptr, "hover");
    hover.add(engine::UiEventKind::hover_out, nullptr, "unhover");
    // The label hangs under the UI and follows the card, rather than being its child, so the
    // card's uneven scale of 1.3 by 0.8 by 0.08 does not distort the text.
    SceneObject& label = labels.create_child(std::string(name) + "_label");
    label.add_component<engine::UiFollowTarget>().set_target(&card);
    pp::add_label(label, 24, 200.0f, 2).set_text(caption);
    return card;
}

// The box is built around y = 0 as the ground: the floor is 0.1 thick and centred at -0.05, so its
// top is at 0, and the walls, 4.2 high and centred at 2.1, start from there. The wall faces
// towards the player are at 4.95, which bounds where cards and tiles can be put.
void gaze_room_walls(World& world) {
    const auto cube = engine::MeshFactory::cube();
    mesh(world, "floor", cube, kFloor, {0, -0.05f, 0}, {12, 0.1f, 12});
    mesh(world, "ceiling", cube, kWall, {0, 4.2f, 0}, {12, 0.1f, 12});
    mesh(world, "front", cube, kWall, {0, 2.1f, 5}, {12, 4.2f, 0.1f});
    mesh(world, "back", cube, kWall, {0, 2.1f, -5}, {12, 4.2f, 0.1f});
    mesh(world, "left", cube, {0.28f, 0.3f, 0.34f, 1}, {-5, 2.1f, 0}, {0.1f, 4.2f, 12});
    mesh(world, "right", cube, {0.28f, 0.3f, 0.34f, 1}, {5, 2.1f, 0}, {0.1f, 4.2f, 12});
    sun(world, {0.3f, -1.0f, 0.6f}, 0.9f);
}

// The six tiles of the angle choice on the side walls: left column for a head turned left.
void angle_tiles(World& world, SceneObject& head) {
    auto& chooser = world.create_object("angle_choice").add_component<ui_angle_select>();
    // The chooser gets the head and not the rig, since the HeadTracker sits on the head.
    chooser.m_angle_root = &head;
    const float heights[3] = {2.8f, 1.6f, 0.5f};
    // The index fixes the place: 0 to 2 run from top to bottom on the left wall, 3 to 5 likewise
    // on the right. Tile 4, for example, gets side 4.9 and heights[1], which is 1.6. With kEntries
    // above six, further tiles would land on places already taken on the right wall.
    for (int i = 0; i < ui_angle_select::kEntries; ++i) {
        // A tile is 0.1 thick, so centred at 4.9 it reaches from 4.85 to 4.95 and lies flush
        // against the wall.
        const float side = i < 3 ? -4.9f : 4.9f;
        SceneObject& tile =
            mesh(world, ("tile" + std::to_string(i)).c_str(), engine::MeshFactory::cube(),
                 {0.45f, 0.4f, 0.2f, 1.0f}, {side, heights[i % 3], 2.0f}, {0.1f, 0.7f, 0.7f});
        tile.add_component<gaze_highlight>().m_bright = 0.5f;
        // Unlike the gaze cards, the tiles get neither a collider nor a click layer here, just the
        // hover binding and their place in the chooser's list.
        auto& hover = tile.add_component<engine::UiEventBinding>();
        hover.add(engine::UiEventKind::hover_over, nullptr, "hover");
        hover.add(engine::UiEventKind::hover_out, nullptr, "unhover");
        // The slot number is what ties a tile to its wall and row, so the list must be filled in
        // the same order as the places above.
        chooser.m_select_list[i] = &tile;
    }
}

// The sign above the panels: nod three times for yes, shake for no. It is drawn unlit, as a
// glowing board, since it faces down at the player away from the room's light.
void yes_no_sign(World& world, SceneObject& labels) {
    // Tilted up by 32 degrees and 3 units from the eye, the sign's centre comes to about y = 3.19
    // and z = 2.54, under the ceiling and nearer than the cards.
    const engine::Quat up = engine::Quat::euler(-32.0f, 0.0f, 0.0f);
    SceneObject& sign = world.create_object("yes_no");
    sign.transform().set_position(Vec3(0, kEyeHeight, 0) + up * Vec3(0, 0, 3.0f));
    sign.transform().set_rotation(up);
    // Hands back the part it was given, so it can be wrapped around a mesh call whose address is
    // still wanted. The part must have a MeshRenderer, which is not checked.
    auto glowing = [](SceneObject& part) -> SceneObject& {
        part.get_component<engine::MeshRenderer>()->material().set_shader("unlit");
        return part;
    };
    glowing(mesh(world, "board", engine::MeshFactory::cube(), {0.22f, 0.25f, 0.32f, 1}, {},
                 {2.2f, 0.9f, 0.05f}, &sign));
    auto& answer = sign.add_component<select_y_n>();
    // File and script are joined by a comma in one text here; story_teller::message splits such a
    // text before telling it.
    answer.m_yes_director = "gaze,agree";
    answer.m_no_director = "gaze,refuse";
    // The sign's forward axis points away from the eye, so the faces' z of -0.1 brings them out in
    // front of the board, towards the player.
    answer.m_yes_face =
        &glowing(mesh(world, "yes_face", engine::MeshFactory::sphere(), {0.3f, 0.85f, 0.35f, 1},
                      {-0.5f, 0, -0.1f}, {0.4f, 0.4f, 0.2f}, &sign));
    answer.m_no_face =
        &glowing(mesh(world, "no_face", engine::MeshFactory::sphere(), {0.9f, 0.3f, 0.25f, 1},
                      {0.5f, 0, -0.1f}, {0.4f, 0.4f, 0.2f}, &sign));
    SceneObject& label = labels.create_child("yes_no_label");
    auto& follow = label.add_component<engine::UiFollowTarget>();
    follow.set_target(&sign);
    // The offset lifts the label clear of the board, which reaches less than 0.45 above its
    // centre.
    follow.set_world_offset({0, 0.8f, 0});
    pp::add_label(label, 22, 420.0f, 2).set_text("Nod: lights on    Shake: stay dark");
}

// The pointer on the screen's centre: a dot, and the dwell filling the bar under it.
void gaze_pointer(sys& game, SceneObject& ui) {
    SceneObject& pointer = ui.create_child("gaze_pointer");
    pp::sprite_at(pointer, "dot", {0, 0}, {10, 10}, {1, 1, 1, 0.9f}, 5);
    SceneObject& wait = pp::child_at(pointer, "wait", {0, -26});
    // The bar starts empty and its object hidden, so before a first dwell just the dot is seen.
    pp::add_sprite(wait, {90, 8}, {0.4f, 0.9f, 1.0f, 1.0f}, 5).set_fill_amount(0.0f);
    wait.set_active(false);
    // The pointer's parts are reached through the game state from here on, so they have to be
    // stored there before the gaze is used.
    game.m_show_select = &pointer;
    game.m_wait_show = &wait;
}

// The narration line of a scene, filled by its scripts.
speak_gui_ex& speech_panel(SceneObject& ui, Vec2 at) {
    // The component sits on the outer object, which stays active, and just the line inside it is
    // hidden. Hiding the outer object instead would switch off the handler along with its text.
    SceneObject& panel = ui.create_child("speak");
    auto& speech = panel.add_component<speak_gui_ex>();
    SceneObject& line = pp::child_at(panel, "speech", at);
    pp::add_sprite(line, {900, 110}, kSpeech, 6);
    // The text wraps at 860 on a backing 900 wide, which leaves a margin of 20 on each side.
    pp::wrap_to_width(pp::label_at(line, "Label", {0, 0}, 24, 860.0f, 7)).set_color(kPanelText);
    line.set_active(false);
    speech.m_speak_text = &line;
    return speech;
}

// The head, the marker and the pointer are all stored in the game state, so without it the room is
// not begun at all rather than left half connected.
void build_gaze_room(World& world) {
    sys* game = sys::instance();
    if (!game) {
        return;
    }
    gaze_room_walls(world);
    SceneObject& rig = world.create_object("vr_rig");
    // The tracker turns the head alone; the rig that carries the pointer component keeps its own
    // pose.
    SceneObject& head = world.create_object("head", &rig);
    head.transform().set_local_position({0, kEyeHeight, 0});
    head.add_component<engine::HeadTracker>();
    head.set_tag(engine::Camera::main_tag);
    head.add_component<engine::Camera>().clear_color = {0.05f, 0.05f, 0.07f, 1};
    SceneObject& marker = head.create_child("look_at");
    // As a child of the head the marker stays 2 units ahead of the view wherever the head turns,
    // nearer than the cards at 4.
    marker.transform().set_local_position({0, 0, 2});
    auto& pointer = rig.add_component<vr>();
    pointer.m_cam = &head;
    pointer.m_base = &head;
    // The mask needs one bit per layer, not the layer number, and must include the layer
    // gaze_panel assigns.
    pointer.layerMask = engine::layer_bit(vr::kClickLayerA) | engine::layer_bit(vr::kClickLayerB);
    game->m_head = &head;
    game->m_look_at = &marker;

    SceneObject& ui = ui_root(world, "gaze_ui");
    SceneObject& labels = ui.create_child("labels");
    gaze_pointer(*game, ui);
    speech_panel(ui, {0, -280});
    // The name serves both as the object's name and as the script's: "bell" becomes the reference
    // "gaze,bell". Renaming an entry therefore needs a script of the same name.
    const struct {
        const char* name;
        const char* caption;
        float yaw;
        Color colour;
    } panels[] = {{"shutters", "Open the shutters", -28.0f, {0.3f, 0.45f, 0.7f, 1}},
                  {"radio", "Call on the radio", 0.0f, {0.35f, 0.6f, 0.35f, 1}},
                  {"bell", "Ring the bell", 28.0f, {0.7f, 0.5f, 0.25f, 1}}};
    for (const auto& p : panels) {
        SceneObject& card = gaze_panel(world, labels, p.name, p.caption, p.yaw, 0.0f, p.colour);
        card.add_component<ui_select>().m_director = std::string("gaze,") + p.name;
    }
    yes_no_sign(world, labels);
    angle_tiles(world, head);
    world.create_object("teller").add_component<story_teller>();
    start_script("gaze", "welcome");
}

// ---- the story gate --------------------------------------------------------------------

void gate_yard(World& world) {
    // The camera looks along positive z from 7 units in front of the origin; the gate and walls
    // stand at z = 3, with the crates and the truck between.
    SceneObject& eye = world.create_object("Main Camera");
    eye.set_tag(engine::Camera::main_tag);
    eye.transform().set_position({0, 2.2f, -7});
    eye.transform().look_at(Vec3(0, 1.6f, 2));
    eye.add_component<engine::Camera>().clear_color = {0.55f, 0.5f, 0.45f, 1};
    const auto cube = engine::MeshFactory::cube();
    mesh(world, "ground", cube, {0.3f, 0.28f, 0.2f, 1}, {0, -0.05f, 0}, {30, 0.1f, 30});
    mesh(world, "wall_left", cube, {0.4f, 0.36f, 0.3f, 1}, {-5, 1.5f, 3}, {6, 3, 0.6f});
    mesh(world, "wall_right", cube, {0.4f, 0.36f, 0.3f, 1}, {5, 1.5f, 3}, {6, 3, 0.6f});
    mesh(world, "gate", cube, {0.35f, 0.22f, 0.12f, 1}, {0, 1.3f, 3}, {4, 2.6f, 0.3f});
    mesh(world, "tower_left", cube, {0.45f, 0.4f, 0.33f, 1}, {-2.3f, 2.2f, 3}, {0.8f, 4.4f, 0.8f});
    mesh(world, "tower_right", cube, {0.45f, 0.4f, 0.33f, 1}, {2.3f, 2.2f, 3}, {0.8f, 4.4f, 0.8f});
    mesh(world, "crates", cube, {0.5f, 0.38f, 0.2f, 1}, {-1.5f, 0.4f, 0}, {0.8f, 0.8f, 0.8f});
    mesh(world, "truck", cube, {0.25f, 0.35f, 0.3f, 1}, {2, 0.8f, -1}, {1.6f, 1.4f, 3});
    sun(world, {-0.4f, -1.0f, 0.7f}, 1.0f);

    // As a child of the camera the mask keeps its place in front of the view.
    SceneObject& masks = world.create_object("mask", &eye);
    auto& fade = masks.add_component<mask>();
    // The name also picks the field that receives the plate: "black" goes to m_mask_black and the
    // other one to m_mask_white.
    for (const auto& [name, colour] :
         {std::pair{"black", Color{0, 0, 0, 1}}, {"white", Color{1, 1, 1, 1}}}) {
        // The plate is 3 by 2 and its near face is 0.445 from the eye. It thus covers up to about
        // 66 degrees above and below the centre, so a vertical field of view below about 132
        // degrees is filled.
        SceneObject& m = mesh(world, name, cube, colour, {0, 0, 0.45f}, {3, 2, 0.01f}, &masks);
        auto& material = m.get_component<engine::MeshRenderer>()->material();
        // Unlit keeps the sun from shading the plate, and the high queue number draws it after
        // materials with a lower one. The tint starts at alpha 0, so a plate that is switched on
        // shows nothing until its alpha is raised.
        material.set_shader("unlit");
        material.set_render_queue(4000);
        material.set_color(mask::kTint, {1, 1, 1, 0});
        m.set_active(false);
        (std::string(name) == "black" ? fade.m_mask_black : fade.m_mask_white) = &m;
    }
    // The yard starts in the dark: the opening script's fade from black takes the mask away,
    // and until its message arrives the mask holds at full strength.
    fade.m_mask_black->set_active(true);
    fade.m_mask_black->get_component<engine::MeshRenderer>()->material().set_color(mask::kTint,
                                                                                   {1, 1, 1, 1});
    // Kept in step with the alpha just given to the black plate, so the component starts from what
    // is on the screen.
    fade.m_alpha = {1.0f, 1.0f};
}

// The guard's monitor on the crates: the tower's camera watches the yard, and the monitor's
// own camera takes that picture through the screen's green glass each frame. The tower's lens
// follows the monitor's field of view.
void watch_monitor(World& world) {
    // The picture is 16 to 9, and so is the monitor's quad of 0.64 by 0.36; changing one without
    // the other would stretch the image.
    constexpr int kWidth = 256;
    constexpr int kHeight = 144;
    SceneObject& tower = world.create_object("watch_eye");
    tower.transform().set_position({2.3f, 4.8f, 2.4f});
    tower.transform().look_at(Vec3(-0.5f, 0.5f, -2.5f));
    auto& watch = tower.add_component<engine::Camera>();
    watch.depth = -2.0f;
    watch.clear_color = {0.5f, 0.55f, 0.6f, 1};
    // Having its own target, the tower's camera draws into this texture and not over the player's
    // view.
    watch.target_texture = std::make_shared<engine::RenderTexture>(kWidth, kHeight);

    SceneObject& glass = world.create_object("watch_screen");
    ui_post_render& feed = add_tinted_feed(glass, watch, {0.55f, 1.0f, 0.6f, 1});
    // Relies on add_tinted_feed having given the glass a camera with a target texture: the camera
    // is used unchecked here, and its texture is what the monitor shows below.
    auto& screen = *glass.get_component<engine::Camera>();
    screen.field_of_view = 45.0f;
    feed.m_ui_cam = &watch;

    const auto cube = engine::MeshFactory::cube();
    mesh(world, "monitor_case", cube, {0.12f, 0.12f, 0.14f, 1}, {-1.5f, 1.15f, -0.05f},
         {0.72f, 0.46f, 0.3f});
    // The case's front is at z = -0.20, so the quad at -0.21 stands just before it on the player's
    // side; at the same depth the two surfaces would flicker. White leaves the feed's colours as
    // they are.
    SceneObject& panel = mesh(world, "monitor", engine::MeshFactory::quad(), Color::white(),
                              {-1.5f, 1.15f, -0.21f}, {0.64f, 0.36f, 1});
    auto& material = panel.get_component<engine::MeshRenderer>()->material();
    // The feed is a finished picture, so it is shown unlit and the yard's sun does not shade it
    // again.
    material.set_shader("unlit");
    material.set_main_texture(screen.target_texture);
}

// A captioned button drawn from the depth up (the panels' frames lie under 8).
SceneObject& story_button(SceneObject& parent, const char* name, Vec2 at, SceneObject& target,
                          const char* method, const char* caption, Color colour = kAnswer,
                          int depth = 8) {
    // The name is more than a label for the scene tree: map_stage::click, for one, looks a pressed
    // button up by it. "Label" must be the same text here and in find_child, whose result is used
    // unchecked.
    SceneObject& button =
        pp::add_button(parent, name, at, colour, depth, 0, target, method, "Label");
    button.find_child("Label")->get_component<engine::UiLabel>()->set_text(caption);
    return button;
}

// One of the speech's answers, wide enough for the longest answer the story gives (23
// letters at the answer's font).
SceneObject& answer_button(SceneObject& speech, int index, Vec2 at) {
    // At this width 23 letters have about 15.6 units each, which a longer answer or a larger font
    // would cut into.
    constexpr Vec2 kAnswerSize{360.0f, 64.0f};
    constexpr int kAnswerFont = 24;
    // The index becomes the button's name, so the three answers can be told apart although they
    // share one target and method. The caption is left empty here.
    SceneObject& button = pp::add_pressable(speech, std::to_string(index).c_str(), at, kAnswerSize,
                                            kAnswer, 8, speech, "click");
    pp::add_label(button.create_child("text"), kAnswerFont, kAnswerSize.x, 9);
    return button;
}

// A cell template: a card with its label and picture; a click is the panel's select_game.
SceneObject& cell_template(SceneObject& panel, SceneObject& cells) {
    // The press goes to the panel and not to the cell, so the same handler serves whichever cell
    // is pressed.
    SceneObject& cell = pp::add_pressable(cells, "template", {}, {360, 80},
                                          {0.3f, 0.26f, 0.2f, 0.95f}, 8, panel, "select_game");
    pp::wrap_to_width(pp::label_at(cell, "Label", {20, 0}, 24, 300.0f, 9));
    pp::sprite_at(cell, "Sprite", {-145, 0}, {54, 54}, {0.8f, 0.7f, 0.4f, 1}, 9);
    // The template itself stays hidden; the panel receives it as the pattern for its cells.
    cell.set_active(false);
    return cell;
}

void chooser_panels(SceneObject& ui) {
    SceneObject& prep = pp::hidden_child(ui, "prepare");
    pp::add_sprite(prep, {420, 430}, pp::kFrame, 7);
    auto& chooser = prep.add_component<prepare_gui>();
    SceneObject& cells = pp::child_at(prep, "cells", {0, 0});
    // The template lives in the pool, apart from the cells, so the root for the visible cells
    // starts without children.
    SceneObject& pool = pp::child_at(prep, "pool", {0, 0});
    chooser.m_select_res = &cell_template(prep, pool);
    chooser.m_select_root = &cells;
    SceneObject& base = pp::child_at(prep, "base", {0, -180});
    story_button(base, "map", {0, 0}, prep, "click", "Open the map");
    chooser.m_select_base = &base;
    enlist(prep);

    // The list is put together like the chooser, but it has no base object and its one button
    // closes it.
    SceneObject& casino = pp::hidden_child(ui, "casino");
    pp::add_sprite(casino, {420, 430}, pp::kFrame, 7);
    auto& list = casino.add_component<casino_prepare_gui>();
    list.m_select_res = &cell_template(casino, pp::child_at(casino, "pool", {0, 0}));
    list.m_select_root = &pp::child_at(casino, "cells", {0, 0});
    story_button(casino, "close", {0, -180}, casino, "click", "Leave it", pp::kCloseButton);
    enlist(casino);
}

void map_panel(SceneObject& ui, story_teller& teller) {
    SceneObject& holder = ui.create_child("map_panel");
    holder.add_component<map_gui>();
    // Both components sit on the holder because the buttons' "click" is aimed at that object. The
    // holder stays active while just the map root is hidden, so the stage can still take messages
    // when the map is closed.
    holder.add_component<map_stage>().m_teller = &teller;
    auto* map = holder.get_component<map_gui>();
    SceneObject& root = pp::child_at(holder, "map", {0, 20});
    pp::add_sprite(root, {760, 460}, {0.55f, 0.5f, 0.36f, 0.97f}, 7);
    pp::wrap_to_width(pp::label_at(root, "title", {0, 190}, 30, 700.0f, 8)).set_text("The valley");
    // The names are the keys that map_stage::click looks up in map_message; "close" is the one
    // name it accepts without an entry. A new place needs a button and an entry that agree.
    story_button(root, "farm", {-230, 60}, holder, "click", "Farm");
    story_button(root, "mill", {230, 60}, holder, "click", "Mill");
    story_button(root, "church", {0, -60}, holder, "click", "Church");
    story_button(root, "close", {0, -175}, holder, "click", "Back", pp::kCloseButton);
    root.set_active(false);
    map->map_root = &root;
}

// The confirm dialog stands over the speech and its answers: its frame and what lies on it
// are drawn above them.
void dialog_panel(SceneObject& ui, SceneObject& common) {
    // The speech uses depths 6 and 7 and its answers 8 and 9, so 10 is the first depth above both,
    // with the dialog's text and buttons at 11.
    constexpr int kFrameDepth = 10;
    SceneObject& box = pp::hidden_child(ui, "dialog");
    pp::add_sprite(box, {560, 260}, pp::kFrame, kFrameDepth);
    auto& dialog = box.add_component<select_dialog_box>();
    dialog.m_des = &pp::child_at(box, "des", {0, 50});
    pp::wrap_to_width(pp::add_label(*dialog.m_des, 26, 520.0f, kFrameDepth + 1));
    // The caller passes the shaker, the parent of the speech and its answers, so the dialog can
    // reach them as one object.
    dialog.m_common_root = &common;
    story_button(box, "ok", {-130, -70}, box, "click", "Yes", kAnswer, kFrameDepth + 1);
    story_button(box, "no", {130, -70}, box, "click", "No", pp::kCloseButton, kFrameDepth + 1);
    enlist(box);
}

void vehicle_panel(SceneObject& ui) {
    SceneObject& panel = pp::hidden_child(ui, "vehicles");
    panel.add_component<select_vehicle_gui>();
    const char* names[3] = {"Pickup truck", "School bus", "Motorbike"};
    for (int i = 0; i < 3; ++i) {
        // The centres fall at -360, 0 and 360; with cards 300 wide that leaves gaps of 60.
        SceneObject& card = pp::child_at(panel, std::to_string(i).c_str(),
                                         {-360.0f + 360.0f * static_cast<float>(i), 40});
        pp::add_sprite(card, {300, 200}, {0.25f, 0.3f, 0.28f, 0.95f}, 8);
        pp::wrap_to_width(pp::label_at(card, "Label", {0, 40}, 28, 280.0f, 9)).set_text(names[i]);
        // The three buttons share a target and a method, so the number in the name, as in
        // "select_1", is what tells the choices apart.
        story_button(card, ("select_" + std::to_string(i)).c_str(), {0, -50}, panel, "click",
                     "Take it");
    }
    enlist(panel);
}

void wait_panel(SceneObject& ui) {
    SceneObject& panel = pp::hidden_child(ui, "wait_clock");
    panel.transform().set_local_position({380, 120, 0});
    panel.add_component<engine::UiPanel>();
    auto& wait = panel.add_component<wait_gui>();
    pp::sprite_at(panel, "face", {0, 0}, {300, 300}, pp::kFrame, 8);
    panel.find_child("face")->add_component<engine::UiCollider>();
    // The face carries the collider but the handler is on the panel, hence the explicit target.
    panel.find_child("face")->add_component<engine::UiEventBinding>().add(
        engine::UiEventKind::click, &panel, "click");
    wait.m_show_text = &pp::wrap_to_width(pp::label_at(panel, "caption", {0, 110}, 22, 280.0f, 9));
    wait.m_time_text = &pp::wrap_to_width(pp::label_at(panel, "time", {0, -110}, 26, 200.0f, 9));
    SceneObject& bar = pp::child_at(panel, "bar", {0, -80});
    auto& progress = bar.add_component<engine::UiProgressBar>();
    pp::sprite_at(bar, "back", {0, 0}, {220, 10}, {0, 0, 0, 0.6f}, 9);
    // Fill and back have the same size and place, and the fill is one depth higher, so a full bar
    // hides the back entirely.
    progress.set_foreground(&pp::sprite_at(bar, "fill", {0, 0}, {220, 10}, pp::kGold, 10));
    wait.m_Progress = &progress;
    // A length is the tip's distance from the hub, a width the size of its dot. The longest
    // reaches 80 + 4 = 84 from the hub at y = 10, so it goes down to -74 and just clears the bar,
    // whose upper edge is at -75.
    const struct {
        const char* name;
        float length;
        float width;
    } hands[] = {{"h", 40, 16}, {"m", 62, 12}, {"s", 80, 8}};
    // Sprites are drawn upright, so each hand shows as the dot at its tip going round.
    pp::sprite_at(panel, "hub", {0, 10}, {12, 12}, kPanelText, 10);
    for (const auto& h : hands) {
        // The hand's origin lies on the hub and its tip is offset inside it, so turning the hand
        // object carries the tip round in a circle. The names pick the field: "h", "m", and
        // otherwise m_s.
        SceneObject& hand = pp::child_at(panel, h.name, {0, 10});
        pp::sprite_at(hand, "tip", {0, h.length}, {h.width, h.width}, kPanelText, 10);
        (std::string(h.name) == "h"   ? wait.m_h
         : std::string(h.name) == "m" ? wait.m_m
                                      : wait.m_s) = &hand;
    }
    enlist(panel);
}

// The order of the calls matters: the speech needs the shaker, the map needs the teller, and the
// opening script is started once the panels are there.
void build_story_gate(World& world) {
    if (!sys::instance()) {
        return;
    }
    gate_yard(world);
    watch_monitor(world);
    SceneObject& ui = ui_root(world, "story_ui");
    // The speech and its answers are children of this object and move with it; the other panels
    // hang from the UI root and keep still.
    SceneObject& shaker = ui.create_child("shaker");
    shaker.add_component<shake>();
    speak_gui_ex& speech = speech_panel(shaker, {0, -250});
    for (int i = 0; i < 3; ++i) {
        // The answers stand at y = 60, -20 and -100; at 64 high they are 16 apart. They are added
        // to m_selects in the same order as their names "0" to "2", so list position and name
        // agree.
        SceneObject& answer =
            answer_button(speech.object(), i, {420, 60.0f - 80.0f * static_cast<float>(i)});
        answer.set_active(false);
        speech.m_selects.emplace_back(&answer);
    }
    auto& teller = world.create_object("teller").add_component<story_teller>();
    chooser_panels(ui);
    map_panel(ui, teller);
    dialog_panel(ui, shaker);
    vehicle_panel(ui);
    wait_panel(ui);
    start_script("story", "opening");
}

}  // namespace

// Hands over the builders uncalled; each makes its scene in the world it is given when it is run.
void register_story_scenes(World& world) {
    world.scenes().add(kGazeScene, build_gaze_room);
    world.scenes().add(kStoryScene, build_story_gate);
}

}  // namespace bulwark::content
