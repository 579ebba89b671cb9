#include "content/screens/guide_panel.h"

#include <tuple>

#include "content/screens/panel_parts.h"
#include "core/sys.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_anchor.h"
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
// The lit hole of the mask on a scene object, in layout units; on a button it is the button's
// size and a margin. The dim surround reaches past the layout's edges from any hole on it, at
// either screen shape.
constexpr Vec2 kHole{170.0f, 120.0f};
constexpr float kHoleMargin = 14.0f;
constexpr float kSurround = 4000.0f;
constexpr float kEdge = 6.0f;

constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kEdgeColour{1.0f, 0.85f, 0.2f, 1.0f};
constexpr Color kHandColour{1.0f, 0.93f, 0.8f, 1.0f};
constexpr Color kHandCuff{0.2f, 0.45f, 0.9f, 1.0f};
constexpr Color kTextBack{0.05f, 0.06f, 0.09f, 0.9f};
// The target cell: a bright square with a white rim, drawn unlit so that it reads the same by
// day and at night, a little above the ground and the placement grid.
constexpr Color kMarker{1.0f, 0.8f, 0.1f, 1.0f};
constexpr Color kMarkerRim{1.0f, 1.0f, 1.0f, 1.0f};

void set_part(engine::SceneObject& mask, const char* name, Vec2 at, Vec2 size) {
    engine::SceneObject* part = mask.find_child(name);
    if (!part) {
        return;
    }
    part->transform().set_local_position(engine::Vec3(at.x, at.y, 0.0f));
    if (auto* widget = part->get_component<engine::UiWidget>()) {
        widget->set_size(size.x, size.y);
    }
}

// Lays the shade, the edge and the hole "Mian" round a hole of the size.
void fit_hole(engine::SceneObject& mask, Vec2 hole) {
    const float side_x = (hole.x + kSurround) / 2.0f;
    const float side_y = (hole.y + kSurround) / 2.0f;
    set_part(mask, "shade_left", {-side_x, 0.0f}, {kSurround, kSurround + hole.y});
    set_part(mask, "shade_right", {side_x, 0.0f}, {kSurround, kSurround + hole.y});
    set_part(mask, "shade_top", {0.0f, side_y}, {hole.x, kSurround});
    set_part(mask, "shade_bottom", {0.0f, -side_y}, {hole.x, kSurround});
    const float edge_x = (hole.x + kEdge) / 2.0f;
    const float edge_y = (hole.y + kEdge) / 2.0f;
    set_part(mask, "edge_left", {-edge_x, 0.0f}, {kEdge, hole.y + 2.0f * kEdge});
    set_part(mask, "edge_right", {edge_x, 0.0f}, {kEdge, hole.y + 2.0f * kEdge});
    set_part(mask, "edge_top", {0.0f, edge_y}, {hole.x, kEdge});
    set_part(mask, "edge_bottom", {0.0f, -edge_y}, {hole.x, kEdge});
    set_part(mask, GameGuideUI::kMainButton, {0.0f, 0.0f}, hole);
}

// The dim surround with the lit hole and its edge. The hole is the button "Mian"; the shade
// under it takes every other touch of the UI, so that while a step waits only what it frames
// answers (the field's own drags still reach the field).
void add_mask(engine::SceneObject& container, engine::SceneObject& overlay) {
    engine::SceneObject& mask = container.create_child("Mask");
    for (const char* name : {"shade_left", "shade_right", "shade_top", "shade_bottom"}) {
        sprite_at(mask, name, {}, {}, kShade, kGuideDepth);
    }
    for (const char* name : {"edge_left", "edge_right", "edge_top", "edge_bottom"}) {
        sprite_at(mask, name, {}, {}, kEdgeColour, kGuideDepth + 1);
    }
    engine::SceneObject& block = mask.create_child("block");
    auto& cover = block.add_component<engine::UiWidget>();
    cover.set_size(kSurround, kSurround);
    cover.set_depth(kGuideDepth + 1);
    block.add_component<engine::UiCollider>();
    engine::SceneObject& hole = mask.create_child(GameGuideUI::kMainButton);
    hole.add_component<engine::UiWidget>().set_depth(kGuideDepth + 2);
    hole.add_component<engine::UiCollider>();
    auto& events = hole.add_component<engine::UiEventBinding>();
    events.add(engine::UiEventKind::click, &overlay, "OnClick");
    events.add(engine::UiEventKind::press, &overlay, "OnPress");
    events.add(engine::UiEventKind::release, &overlay, "OnRelease");
    fit_hole(mask, kHole);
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
    // Room for three lines of text above the go-on line.
    sprite_at(text, "back", {0.0f, -20.0f}, {700.0f, 200.0f}, kTextBack, kGuideDepth + 5);
    engine::UiLabel& label = add_label(text, kTextFontSize, 660.0f, kGuideDepth + 6);
    label.object().transform().set_local_position(engine::Vec3(0.0f, 20.0f, 0.0f));
    label.set_max_line_chars(46);
    text.set_active(false);

    // The go-on line sits in the text's box, under its lines, so that it never covers the HUD.
    engine::SceneObject& next = child_at(text, "ClickNext", {0.0f, -85.0f});
    add_label(next, kButtonFontSize, 600.0f, kGuideDepth + 6).set_color(kEdgeColour);
    next.set_active(false);
}

void build_fort_plane(engine::SceneObject& root) {
    for (const auto& [name, colour, side, lift] :
         {std::tuple{"rim", kMarkerRim, 1.95f, 0.03f}, std::tuple{"plane", kMarker, 1.6f, 0.05f}}) {
        engine::SceneObject& part = root.create_child(name);
        engine::add_plain_mesh(part, engine::MeshFactory::cube(), colour)
            .material()
            .set_shader("unlit");
        part.transform().set_local_position(Vec3(0.0f, lift, 0.0f));
        part.transform().set_local_scale(Vec3(side, 0.04f, side));
    }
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
    guide.m_fit_hole = [](engine::SceneObject& mask, Vec2 size) {
        fit_hole(mask, size.x > 0.0f ? size + Vec2{2.0f * kHoleMargin, 2.0f * kHoleMargin} : kHole);
    };
    engine::SceneObject& container = overlay.create_child("Container");
    container.add_component<engine::UiWidget>().set_size(kLayout.x, kLayout.y);
    // A frame on the field is put from the corner of what the screen shows, at every shape.
    auto& fill = container.add_component<engine::UiAnchor>();
    fill.set_anchor(engine::UiEdge::left, &ui, 0.0f, 0.0f);
    fill.set_anchor(engine::UiEdge::right, &ui, 1.0f, 0.0f);
    fill.set_anchor(engine::UiEdge::bottom, &ui, 0.0f, 0.0f);
    fill.set_anchor(engine::UiEdge::top, &ui, 1.0f, 0.0f);
    fill.apply();
    add_mask(container, overlay);
    add_hand(overlay);
    add_text(overlay);
    overlay.set_active(false);
}

}  // namespace bulwark::content
