/*
 * Carries a defence through one life, from set-up to the return to its pool. InitFortDate reads
 * the stats of a type and resets what the last life left behind; the HUD buttons then fix, cancel
 * or demolish the object. cost_hp takes the hits and raises fort_IsDestroy at 0 hit points but
 * recycles nothing itself: a derived kind's update does that, through recycle_when_destroyed or a
 * step of its own. RecyclingFort starts Pushfort, which hands the object over a frame later.
 * m_recycling links both ends, so InitFortDate has to run before a reused object can be returned
 * again.
 */
#include "battle/defences/fort_base.h"

#include <cmath>
#include <stdexcept>
#include <string_view>

#include "battle/defences/creage_fort.h"
#include "battle/defences/fort_damage.h"
#include "battle/units/player_property.h"
#include "core/config.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/parse.h"
#include "core/sys.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_collider.h"

namespace bulwark {

namespace {

constexpr float kShakeTurn = 0.2f;
// Each upgrade level adds this share (in percent) of the base maximum.
constexpr int kBonusPercentPerLevel = 10;

const config& tables() {
    sys* game = sys::instance();
    if (!game || !game->m_config) {
        throw std::runtime_error("FortBase: no configuration");
    }
    return *game->m_config;
}

// The model's own renderer wins; otherwise the search goes into the children. Inactive children
// count, because the damaged model is hidden when InitFortDate prepares its material.
engine::MeshRenderer* renderer_of(engine::SceneObject& model) {
    if (auto* own = model.get_component<engine::MeshRenderer>()) {
        return own;
    }
    return model.get_component_in_children<engine::MeshRenderer>(engine::IncludeInactive::yes);
}

// The model's renderer's own material, shared with the renderer so that both see each write.
engine::MaterialPtr material_of(engine::SceneObject& model) {
    engine::MeshRenderer* renderer = renderer_of(model);
    if (!renderer) {
        return nullptr;
    }
    // Called for its effect: it gives the renderer a material of its own, which shared_material()
    // then returns. Without it a flash could show on other objects that use the same material.
    renderer->material();
    return renderer->shared_material();
}

void show(engine::SceneObject* object, bool shown) {
    if (object) {
        object->set_active(shown);
    }
}

}  // namespace

const engine::MethodTable& FortBase::method_table() {
    // The entries point to virtual methods, so a call through the table reaches a derived kind's
    // override. The table is built once, at the first call, and the name strings do not follow
    // when a method is renamed.
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("HideHUD", &FortBase::HideHUD)
                                                 .add("LapseEidtHUD", &FortBase::LapseEidtHUD)
                                                 .add("ActiveEidtHUD", &FortBase::ActiveEidtHUD)
                                                 .add("ShowEidtHUD", &FortBase::ShowEidtHUD)
                                                 .add("OpenDestroyHUD", &FortBase::OpenDestroyHUD)
                                                 .add("RecyclingFort", &FortBase::RecyclingFort)
                                                 .add("DefineFort", &FortBase::DefineFort)
                                                 .add("SceneDefineFort", &FortBase::SceneDefineFort)
                                                 .add("CancelFort", &FortBase::CancelFort)
                                                 .add("DestroyFort", &FortBase::DestroyFort);
    return table;
}

void FortBase::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_hud);
    v(fort_incomplete_mesh);
    v(fort_complete_mesh);
}

// ---- set-up ------------------------------------------------------------------------------

// A row without a value fails at that value's parse; what came before it stays set.
void FortBase::InitFortDate(int type) {
    // Cleared first, or RecyclingFort would turn away an object that has already been returned
    // once.
    start_life();
    fort_type = type;
    const config& c = tables();
    const auto value = [&c, type](std::string_view key) {
        return to_int(c.get_fort_props_value(type, key));
    };
    fort_Max_hp = value("hp");
    fort_attack = value("attack");
    fort_range = value("range");
    // The flags compared with 1 hold for exactly that value; 0, 2 or a negative number read as
    // false.
    fort_IsObstruct = value("move") == 1;
    fort_IsSuffer = value("suffer") == 1;
    fort_loss = value("loss");
    fort_last = value("last");
    fort_last_time = value("last_time");
    fort_retard = value("retard");
    fort_bullet = value("bullet") == 1;
    fort_enemy_bullet = value("enemy_bullet") == 1;
    // One column gives both flag and distance: 3 sets the flag and a distance of 3.0, while 0
    // clears the flag and leaves the old distance standing, so the distance counts only while the
    // flag is set.
    const int auger = value("bullet_auger");
    fort_bullet_auger = auger > 0;
    if (fort_bullet_auger) {
        fort_bullet_auger_distance = static_cast<float>(auger);
    }
    // fort_Max_hp must be read by now, since the bonus is a share of it.
    fort_hp = fort_Max_hp + GetFortAdditionHP();

    if (!m_hud) {
        m_hud = object().find_child("fort_hud");
    }
    temp_shake_intensity = 0.0f;
    if (m_hud) {
        m_hud->set_active(true);
        ShowEidtHUD();
    }
    fort_IsStatic = false;
    fort_IsDestroy = false;
    show_plane(true);

    fort_material_time = 0.0f;
    if (fort_complete_mesh && fort_incomplete_mesh) {
        show_intact_model();
    }
    if (fort_complete_mesh) {
        // The flash returns to the intact model's material, as cost_hp moves it to the damaged one
        // at half strength. Writing 0 clears brightness left by a flash that the last life cut
        // short.
        fort_material = material_of(*fort_complete_mesh);
        if (fort_material) {
            fort_material->set_float(kBright, 0.0f);
        }
    }
    // The damaged model's own material is made now, so that the switch to it at half strength
    // allocates nothing in the fight.
    if (fort_incomplete_mesh) {
        material_of(*fort_incomplete_mesh);
    }
    enable_box_collider();
}

int FortBase::GetFortAdditionHP() {
    sys* game = sys::instance();
    const int level = game ? game->GetPlayerProperty(player_property::MaxFortHP) : 0;
    return bonus_hp(level, fort_Max_hp);
}

int FortBase::bonus_hp(int level, int max_hp) {
    // Level 5 with max_hp 25 gives a share of 0.5, then 12.5, which ceil turns into 13.
    const float share = static_cast<float>(level * kBonusPercentPerLevel) / 100.0f;
    return static_cast<int>(std::ceil(share * static_cast<float>(max_hp)));
}

int FortBase::GetMaxFortHp() {
    return fort_Max_hp + GetFortAdditionHP();
}

// ---- hits, shake and flash ---------------------------------------------------------------

void FortBase::cost_hp(int value, bool, bool) {
    // Hits on a defence already at 0 are dropped, so they show no number and cannot raise
    // fort_IsDestroy again after the kind's step has cleared it.
    if (fort_hp <= 0) {
        return;
    }
    fort_hp -= value;
    if (sys* game = sys::instance()) {
        game->creat_damage_text(object(), value, engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    }
    // Integer division rounds the mark down: with a full 25 hit points the damaged model appears
    // at 12. The material has to change with the model before the flash below, or the hidden model
    // would flash.
    if (fort_hp <= GetMaxFortHp() / 2 && fort_complete_mesh && fort_incomplete_mesh) {
        show_damaged_model();
        fort_material = material_of(*fort_incomplete_mesh);
    }
    if (fort_material) {
        fort_material_time = 1.0f;
        fort_material->set_float(kBright, 1.0f);
    }
    Shake();
    if (fort_hp <= 0 && !fort_IsDestroy) {
        fort_IsDestroy = true;
    }
}

void FortBase::Shake() {
    originPosition = transform().position();
    originRotation = transform().rotation();
    temp_shake_intensity = shake_intensity;
}

// The shake falls per frame, not per second; the object keeps the last shaken pose.
void FortBase::update() {
    // With the default values a hit starts at 0.02 and loses 0.001 a frame, so a shake lasts about
    // 20 frames.
    if (temp_shake_intensity > 0.0f) {
        engine::Random& random = world().random();
        const float size = temp_shake_intensity;
        transform().set_position(originPosition + random.inside_unit_sphere() * size);
        const auto turned = [&random, size](float component) {
            return component + kShakeTurn * random.range(-size, size);
        };
        // Separate statements fix the order of the random draws; as arguments of one call, C++
        // would leave that order open.
        const float x = turned(originRotation.x);
        const float y = turned(originRotation.y);
        const float z = turned(originRotation.z);
        const float w = turned(originRotation.w);
        transform().set_rotation(engine::Quat(x, y, z, w).normalized());
        temp_shake_intensity -= shake_decay;
    }
    if (fort_material_time > 0.0f) {
        // From 1.0 at 2.0 per second, the flash fades out in half a second of game time.
        fort_material_time -= kFlashFallRate * world().clock().delta_time();
        if (fort_material) {
            fort_material->set_float(kBright, fort_material_time);
        }
    }
}

// ---- the edit HUD and its buttons --------------------------------------------------------

void FortBase::HideHUD() {
    show(m_hud.get(), false);
}

void FortBase::ShowEidtHUD() {
    if (!m_hud) {
        return;
    }
    m_hud->set_active(true);
    show(m_hud->find_child("edit"), true);
    show(m_hud->find_child("destroy"), false);
}

void FortBase::OpenDestroyHUD() {
    if (!m_hud) {
        return;
    }
    m_hud->set_active(true);
    show(m_hud->find_child("edit"), false);
    show(m_hud->find_child("destroy"), true);
}

void FortBase::LapseEidtHUD() {
    set_edit_buttons_enabled(false);
}

void FortBase::ActiveEidtHUD() {
    set_edit_buttons_enabled(true);
}

// Also switches the HUD on, even when the buttons are being disabled, but leaves the choice
// between the edit and destroy groups as it was. The buttons of the destroy group are not touched.
void FortBase::set_edit_buttons_enabled(bool enabled) {
    if (!m_hud) {
        return;
    }
    m_hud->set_active(true);
    // A button in the field is pressed through its box, one on the screen through its UI
    // collider.
    for (const char* path : {"edit/cancel", "edit/define"}) {
        engine::SceneObject* button = m_hud->find_child(path);
        if (!button) {
            continue;
        }
        if (auto* box = button->get_component<engine::BoxCollider>()) {
            box->set_enabled(enabled);
        }
        if (auto* touch = button->get_component<engine::UiCollider>()) {
            touch->set_enabled(enabled);
        }
    }
}

// The list comes back between waves, for the next purchase; during a wave it would cover
// the fight.
void FortBase::DefineFort(engine::SceneObject*) {
    sys* game = sys::instance();
    if (!game || game->m_between_waves) {
        cmessage_center::post(make_message(placed_message()));
    }
    if (game) {
        game->DefineFort(nullptr);
    }
    fort_IsStatic = true;
    show_plane(false);
    HideHUD();
    if (game) {
        game->play_resources_sound(placed_sound());
    }
}

void FortBase::SceneDefineFort() {
    fort_IsStatic = true;
    show_plane(false);
    HideHUD();
}

void FortBase::CancelFort(engine::SceneObject*) {
    if (sys* game = sys::instance()) {
        cancel_placing(*game);
    }
}

void FortBase::DestroyFort(engine::SceneObject*) {
    if (sys* game = sys::instance()) {
        demolish_picked(*game);
        game->play_resources_sound("fort_destroy");
    }
}

std::string_view FortBase::placed_message() const {
    return msg::open_fort;
}

std::string FortBase::placed_sound() const {
    return "fort_create";
}

void FortBase::cancel_placing(sys& game) const {
    game.CancelFort();
}

void FortBase::demolish_picked(sys& game) const {
    game.DestroyFort();
}

// ---- the return to the pool --------------------------------------------------------------

// Several kinds may see their defence destroyed more than once before it is back in its
// pool (spikes at 0 touched by the next zombies): only the first return of a life counts,
// so a later one cannot take the object away again once it is handed out anew.
void FortBase::RecyclingFort() {
    if (m_recycling) {
        return;
    }
    // Stays false if no routine could be started, so a later call may try again.
    m_recycling = static_cast<bool>(start_routine(Pushfort()));
}

// Shares m_recycling with RecyclingFort, so whichever succeeds first shuts out the other until
// start_life().
bool FortBase::claim_return() {
    if (m_recycling) {
        return false;
    }
    m_recycling = true;
    return true;
}

// A hit of 8 on 5 hit points leaves -3: this writes 0, starts the return and clears the flag, so
// the next frame gives false. At 0 without the flag nothing is recycled.
bool FortBase::recycle_when_destroyed() {
    const int h = fort_hp;
    if (h < 0) {
        fort_hp = 0;
    }
    if (h > 0 || !fort_IsDestroy) {
        return false;
    }
    RecyclingFort();
    fort_IsDestroy = false;
    return true;
}

// The intact model is put back and the game state told of the loss before the object reaches its
// pool. fort_type picks that pool, so it must still be the type given at set-up.
engine::Routine FortBase::Pushfort() {
    co_await engine::next_frame();
    if (fort_complete_mesh && fort_incomplete_mesh) {
        show_intact_model();
    }
    if (sys* game = sys::instance()) {
        game->lost_while_placed(object());
    }
    if (CreageFort* pools = CreageFort::find(world(), sys::instance())) {
        pools->Pushfort(fort_type, &object());
    }
    trace_fort("pooled", type_name(), fort_type);
}

// ---- parts of the template ---------------------------------------------------------------

void FortBase::show_plane(bool shown) {
    show(object().find_child("Plane"), shown);
}

void FortBase::enable_box_collider() {
    if (auto* box = get_component<engine::BoxCollider>()) {
        box->set_enabled(true);
    }
}

void FortBase::show_intact_model() {
    fort_complete_mesh->set_active(true);
    fort_incomplete_mesh->set_active(false);
}

void FortBase::show_damaged_model() {
    fort_incomplete_mesh->set_active(true);
    fort_complete_mesh->set_active(false);
}

}  // namespace bulwark
