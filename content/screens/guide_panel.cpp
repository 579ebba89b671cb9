#include "content/screens/guide_panel.h"

#include "content/screens/panel_parts.h"
#include "core/sys.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_event_binding.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_sprite.h"
#include "screens/game_guide_ui.h"

namespace bulwark::content {

using namespace panel_parts;

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// Above the HUD and the boxes, below the prompt toast.
constexpr int kGuideDepth = 250;
// The lit hole of the mask, in layout units, and how far its dim surround reaches.
constexpr Vec2 kHole{170.0f, 120.0f};
constexpr float kSurround = 1400.0f;
constexpr float kEdge = 6.0f;

constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kEdgeColour{1.0f, 0.85f, 0.2f, 1.0f};
constexpr Color kHandColour{1.0f, 0.93f, 0.8f, 1.0f};
constexpr Color kHandCuff{0.2f, 0.45f, 0.9f, 1.0f};
constexpr Color kTextBack{0.05f, 0.06f, 0.09f, 0.9f};
constexpr Color kMarker{1.0f, 0.85f, 0.2f, 0.75f};

// The dim surround with the lit hole and its edge; the hole is the button "Mian" and takes
// only the touches that fall inside it, everything around lets them through to the game.
void add_mask(engine::SceneObject& container, engine::SceneObject& overlay) {
    engine::SceneObject& mask = container.create_child("Mask");
    const float side_x = (kHole.x + kSurround) / 2.0f;
    const float side_y = (kHole.y + kSurround) / 2.0f;
    sprite_at(mask, "shade_left", {-side_x, 0.0f}, {kSurround, kSurround + kHole.y}, kShade,
              kGuideDepth);
    sprite_at(mask, "shade_right", {side_x, 0.0f}, {kSurround, kSurround + kHole.y}, kShade,
              kGuideDepth);
    sprite_at(mask, "shade_top", {0.0f, side_y}, {kHole.x, kSurround}, kShade, kGuideDepth);
    sprite_at(mask, "shade_bottom", {0.0f, -side_y}, {kHole.x, kSurround}, kShade, kGuideDepth);
    const float edge_x = (kHole.x + kEdge) / 2.0f;
    const float edge_y = (kHole.y + kEdge) / 2.0f;
    sprite_at(mask, "edge_left", {-edge_x, 0.0f}, {kEdge, kHole.y + 2.0f * kEdge}, kEdgeColour,
              kGuideDepth + 1);
    sprite_at(mask, "edge_right", {edge_x, 0.0f}, {kEdge, kHole.y + 2.0f * kEdge}, kEdgeColour,
              kGuideDepth + 1);
    sprite_at(mask, "edge_top", {0.0f, edge_y}, {kHole.x, kEdge}, kEdgeColour, kGuideDepth + 1);
    sprite_at(mask, "edge_bottom", {0.0f, -edge_y}, {kHole.x, kEdge}, kEdgeColour, kGuideDepth + 1);
    engine::SceneObject& hole = mask.create_child(GameGuideUI::kMainButton);
    auto& area = hole.add_component<engine::UiWidget>();
    area.set_size(kHole.x, kHole.y);
    area.set_depth(kGuideDepth + 2);
    hole.add_component<engine::UiCollider>();
    hole.add_component<engine::UiEventBinding>().add(engine::UiEventKind::click, &overlay,
                                                     "OnClick");
    mask.set_active(false);
}

// A pointing hand: the cuff, the palm and the finger; its child "Hand" holds the offset.
void add_hand(engine::SceneObject& overlay) {
    engine::SceneObject& hand = overlay.create_child("Hand");
    engine::SceneObject& offset = hand.create_child("Hand");
    sprite_at(offset, "finger", {0.0f, 30.0f}, {16.0f, 44.0f}, kHandColour, kGuideDepth + 4);
    sprite_at(offset, "palm", {4.0f, -6.0f}, {44.0f, 40.0f}, kHandColour, kGuideDepth + 4);
    sprite_at(offset, "cuff", {4.0f, -34.0f}, {40.0f, 16.0f}, kHandCuff, kGuideDepth + 4);
    hand.set_active(false);
}

void add_text(engine::SceneObject& overlay) {
    engine::SceneObject& text = overlay.create_child("Text");
    sprite_at(text, "back", {0.0f, 0.0f}, {620.0f, 130.0f}, kTextBack, kGuideDepth + 5);
    engine::UiLabel& label = add_label(text, kTextFontSize, 580.0f, kGuideDepth + 6);
    label.set_max_line_chars(40);
    text.set_active(false);

    engine::SceneObject& next = child_at(overlay, "ClickNext", {0.0f, -300.0f});
    add_label(next, kButtonFontSize, 600.0f, kGuideDepth + 6).set_color(kEdgeColour);
    next.set_active(false);
}

// A flat lit square on the target cell, a little above the ground and the placement grid.
void build_fort_plane(engine::SceneObject& root) {
    engine::SceneObject& plane = root.create_child("plane");
    engine::add_plain_mesh(plane, engine::MeshFactory::cube(), kMarker);
    plane.transform().set_local_position(Vec3(0.0f, 0.03f, 0.0f));
    plane.transform().set_local_scale(Vec3(1.8f, 0.04f, 1.8f));
}

}  // namespace

void build_guide_overlay(sys& state, engine::SceneObject& ui) {
    install_screen_guide_calls(ui.world());
    ui.world().templates().add("item/fort_plane", build_fort_plane);
    engine::SceneObject& layer = ui.create_child("Camera").create_child("layer3");
    engine::SceneObject& overlay = layer.create_child("GameGuideUI");
    auto& guide = overlay.add_component<GameGuideUI>();
    guide.m_ui_root = &ui;
    guide.m_layout_width = state.m_ui_layout_width;
    engine::SceneObject& container = overlay.create_child("Container");
    container.add_component<engine::UiWidget>().set_size(kLayout.x, kLayout.y);
    add_mask(container, overlay);
    add_hand(overlay);
    add_text(overlay);
    overlay.set_active(false);
}

}  // namespace bulwark::content
