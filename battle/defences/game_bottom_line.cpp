/*
 * Runs the defence line's hit points, hit flash and fall. InitFortDate sets the full state,
 * cost_hp reports each hit and starts a flash, and update fades the flash and watches the
 * destroyed flag. Once that flag is seen with no hit points left, control passes from fall to
 * BottonLineBoom, then BottonLineSink, and after a last delay to the "game_over" message. These
 * stages are spread over time by routines and share fort_hp, which the last one reads again.
 */
#include "battle/defences/game_bottom_line.h"

#include "core/message_center.h"
#include "core/message_types.h"
#include "core/sys.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

constexpr const char* kExplosionPool = "Explosion";

void post(std::string_view type) {
    cmessage_center::post(make_message(type));
}

}  // namespace

void GameBottomLine::visit_refs(engine::RefVisitor& v) {
    FortBase::visit_refs(v);
    v(materials);
    v(end_obj);
}

void GameBottomLine::on_start() {
    cmessage_center::register_handler(this);
}

void GameBottomLine::on_destroy() {
    cmessage_center::unregister_handler(this);
}

void GameBottomLine::message(const s_message& message) {
    if (message.m_type == msg::revive_player) {
        // The maximum is passed back in as the new value, so a revive runs the same reset as the
        // first set-up.
        InitFortDate(fort_Max_hp);
    }
}

// Zombies attack it and stand still at it; the defenders' bullets pass it, the zombies'
// bullets that reach it hurt it.
void GameBottomLine::InitFortDate(int hp) {
    fort_Max_hp = hp;
    fort_hp = hp;
    fort_attack = 0;
    fort_type = 0;
    fort_range = 0;
    fort_loss = 0;
    fort_last = 0;
    fort_last_time = 0;
    fort_retard = 0;
    fort_IsObstruct = true;
    fort_IsSuffer = true;
    fort_bullet = false;
    fort_enemy_bullet = true;
    fort_IsPenetrate = true;
    fort_IsStatic = true;
    fort_IsDestroy = false;
    // Posted after both values are set, so the HUD gets the new pair together.
    post_hit_points();
    if (end_obj) {
        end_obj->set_active(false);
    }
    show_segments(true);
}

// A hit on a fallen line changes nothing but is still reported and still flashes.
void GameBottomLine::cost_hp(int value, bool, bool) {
    // The caller's explosion and double-damage flags are dropped: the line passes false for both,
    // whatever kind of hit it was.
    FortBase::cost_hp(value, false, false);
    post_hit_points();
    // Each hit restarts the flash at full brightness, even in the middle of an earlier fade.
    fort_material_time = 1.0f;
    set_segments_bright(1.0f);
}

void GameBottomLine::update() {
    FortBase::update();
    const int hp = fort_hp;
    if (hp < 0) {
        fort_hp = 0;
    }
    // Needs both empty hit points and the destroyed flag; fall clears the flag, so later frames do
    // not start a second fall.
    if (hp <= 0 && fort_IsDestroy) {
        fall();
    }
    if (fort_material_time > 0.0f) {
        fort_material_time -= kFlashFallRate * world().clock().delta_time();
        set_segments_bright(fort_material_time);
    }
}

// The director stops, the guns stop firing, the HUD hides and the camera turns to the line.
void GameBottomLine::fall() {
    fort_IsDestroy = false;
    sys* game = sys::instance();
    if (game) {
        game->m_pause = true;
        const auto* prefs = world().find_service<engine::PrefStore>();
        // The woman's cry needs the stored value 1; a missing store, a missing key or another
        // value gives the man's.
        const bool woman =
            prefs && prefs->has_key("select_character") && prefs->get_int("select_character") == 1;
        game->play_sound(std::string(woman ? "sound/woman_die" : "sound/man_die"));
    }
    post(msg::end_fire);
    post(msg::hide_battle_ui);
    post(msg::move_camera_buttonline);
    start_routine(BottonLineBoom());
}

engine::Routine GameBottomLine::BottonLineBoom() {
    for (std::size_t i = 0; i < materials.size(); ++i) {
        // Looked up anew for each segment, since the game state may have changed during the wait.
        sys* game = sys::instance();
        engine::SceneObject* blast = game ? game->GetOhterItem(kExplosionPool) : nullptr;
        if (blast && materials[i]) {
            engine::Random& random = world().random();
            const engine::Vec3 at = materials[i]->transform().position();
            const float a = random.range(-kBlastScatter, kBlastScatter);
            const float b = random.range(-kBlastScatter, kBlastScatter);
            // Set on the height 0 whatever the segment's own: a segment at x 4 gets its blast
            // between x 3.5 and 4.5.
            blast->transform().set_position(engine::Vec3(at.x + a, 0.0f, at.z + b));
            blast->set_active(true);
        }
        // Waits even when a segment or a blast is missing, so the fall's length depends only on
        // the count: five segments take 5 × 0.3 = 1.5 s, and the check for "game_over" follows 0.6
        // s later.
        co_await engine::wait_seconds(kSegmentBlastInterval);
    }
    BottonLineSink();
}

// The level is lost only if no revive has restored the line by the end of the delay.
void GameBottomLine::BottonLineSink() {
    show_segments(false);
    if (end_obj) {
        end_obj->set_active(true);
    }
    // The callback holds a reference that turns null with the object, not a bare this, because the
    // line may be destroyed during the delay.
    start_routine(sys::DelayFunc(kGameOverDelay, [self = engine::Ref<GameBottomLine>(this)] {
        if (!self) {
            return;
        }
        if (self->fort_hp < 0) {
            self->fort_hp = 0;
        }
        if (self->fort_hp == 0) {
            post(msg::game_over);
        }
    }));
}

void GameBottomLine::set_segments_bright(float value) {
    for (const auto& segment : materials) {
        if (segment) {
            segment->material().set_float(kBright, value);
        }
    }
}

void GameBottomLine::show_segments(bool shown) {
    for (const auto& segment : materials) {
        if (segment) {
            // Switches the segment's whole object, not just its renderer.
            segment->object().set_active(shown);
        }
    }
}

void GameBottomLine::post_hit_points() {
    message_ptr update = m_hit_points.take();
    // The order is part of the message: current hit points first, then the maximum.
    update->m_ints.push_back(fort_hp);
    update->m_ints.push_back(fort_Max_hp);
    cmessage_center::post(std::move(update));
}

}  // namespace bulwark
