/*
 * Gives a defence its on-screen edit buttons and ties their life to the defence's. On creation it
 * builds a hidden panel under the HUD root, set to follow the defence, and offers it to the
 * FortBase on the same object. Clicks go straight to named handlers on the defence, so this
 * component only builds, hides and destroys the panel.
 */
#include "content/battle/fort_edit_hud.h"

#include "battle/defences/fort_base.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_event_binding.h"
#include "engine/ui/ui_follow_target.h"
#include "engine/ui/ui_sprite.h"

namespace bulwark::content {

namespace {

using engine::Color;
using engine::Vec2;

// The panel hangs over the defence's cell at a survivor's head height, and its buttons a
// little higher still, clear of the survivor's own bar: confirm on the left, cancel on the
// right, the same on every defence.
constexpr engine::Vec3 kAnchor{0.0f, 2.3f, 0.0f};
constexpr float kButtonsAbove = 40.0f;
// Distance between the button centres: they sit at -38 and 38, and with buttons 64 wide that
// leaves a gap of 12.
constexpr float kButtonsApart = 76.0f;

engine::UiSprite& add_button(engine::SceneObject& parent, const char* name, Vec2 at, Color colour,
                             const char* art, engine::SceneObject& defence, const char* handler) {
    engine::SceneObject& button = parent.create_child(name);
    button.transform().set_local_position(engine::Vec3(at.x, at.y, 0.0f));
    auto& face = button.add_component<engine::UiSprite>();
    face.set_sprite_name(art);
    face.set_size(fort_edit_hud::kButtonSize, fort_edit_hud::kButtonSize);
    face.set_color(colour);
    face.set_depth(fort_edit_hud::kButtonDepth);
    button.add_component<engine::UiCollider>();
    button.add_component<engine::UiEventBinding>().add(engine::UiEventKind::click, &defence,
                                                       handler);
    return face;
}

}  // namespace

void fort_edit_hud::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_panel);
}

void fort_edit_hud::on_create() {
    sys* game = sys::instance();
    engine::SceneObject* root = game ? game->m_HUD_root.get() : nullptr;
    if (!root) {
        // Without a root m_panel stays empty and the base's HUD is left alone, so the disable and
        // destroy hooks find nothing to do.
        engine::DebugLog::write("fort_edit_hud: no HUD root for the edit HUD of " +
                                object().name());
        return;
    }
    engine::SceneObject& panel = root->create_child("fort_hud");
    auto& follow = panel.add_component<engine::UiFollowTarget>();
    follow.set_target(&object());
    follow.set_world_offset(kAnchor);
    engine::SceneObject& edit = panel.create_child("edit");
    add_button(edit, "define", {-kButtonsApart * 0.5f, kButtonsAbove}, {0.3f, 0.8f, 0.3f, 1.0f},
               "btn_confirm", object(), "DefineFort");
    add_button(edit, "cancel", {kButtonsApart * 0.5f, kButtonsAbove}, {0.9f, 0.5f, 0.15f, 1.0f},
               "btn_cancel", object(), "CancelFort");
    engine::SceneObject& demolish = panel.create_child("destroy");
    add_button(demolish, "button", {0.0f, kButtonsAbove}, {0.9f, 0.25f, 0.2f, 1.0f}, "btn_demolish",
               object(), "DestroyFort");
    // This button would overlap the edit pair, so its group starts off; showing the panel then
    // brings up confirm and cancel alone.
    demolish.set_active(false);
    panel.set_active(false);
    m_panel = &panel;
    // A HUD the base already has is kept; the new panel is taken only when there is none.
    if (auto* base = get_component<FortBase>(); base && !base->m_hud) {
        base->m_hud = &panel;
    }
}

// A defence put away hides its HUD with it, whatever put it away.
void fort_edit_hud::on_disable() {
    if (m_panel) {
        m_panel->set_active(false);
    }
}

void fort_edit_hud::on_destroy() {
    if (m_panel) {
        // The panel is a child of the HUD root, not of the defence, so it has to be destroyed
        // explicitly or it would outlive its defence.
        world().destroy(*m_panel);
    }
}

}  // namespace bulwark::content
