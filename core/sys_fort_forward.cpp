// The operations of sys whose work lies in the defences, the fort pools, the defence line and
// the air strike, and the placing of defences on the battlefield grid.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/config.h"
#include "core/fort_calls.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/parse.h"
#include "core/placement_calls.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

// Where a placed object's box collider sits while a placement runs, and once it ended.
constexpr engine::Vec3 kEditColliderCentre{0.0f, 0.0f, 0.0f};
constexpr engine::Vec3 kFortColliderCentre{0.0f, 1.5f, 0.0f};
// Script cell (gx, gy) stands at (2 gx - 7, 0, 2 gy - 21).
constexpr int kCellSize = 2;
constexpr int kCellOriginX = -7;
constexpr int kCellOriginZ = -21;
// Positions are taken a little towards -x and -z before they are rounded to a cell.
constexpr float kSnapBias = 0.1f;

fort_calls* defences(const engine::World& world) {
    return world.find_service<fort_calls>();
}

void centre_collider(engine::SceneObject& object, engine::Vec3 centre) {
    if (auto* box = object.get_component<engine::BoxCollider>()) {
        box->set_centre(centre);
    }
}

// The odd whole number of a cell centre on one axis: rounded half to even, kept within the
// half-width (the configuration's sign is not relied on), and an even result moved one
// towards 0 (0 itself to 1).
int snap_axis(float position, float half_width) {
    const float limit = std::abs(half_width);
    const float rounded = std::clamp(std::nearbyint(position - kSnapBias), -limit, limit);
    int cell = static_cast<int>(rounded);
    if (cell % 2 == 0) {
        cell = cell > 0 ? cell - 1 : (cell < 0 ? cell + 1 : 1);
    }
    return cell;
}

// Worked out in double, so that any int cell maps without overflow; the placement keeps the
// result on the field.
engine::Vec3 script_cell(int x, int y, engine::Vec4 field) {
    const double px = double{kCellSize} * x + kCellOriginX;
    const double pz = double{kCellSize} * y + kCellOriginZ;
    if (std::abs(px) > static_cast<double>(std::abs(field.x)) ||
        std::abs(pz) > static_cast<double>(std::abs(field.z))) {
        engine::DebugLog::write("sys: script cell (" + std::to_string(x) + ", " +
                                std::to_string(y) +
                                ") lies off the field; placed at its nearest edge");
    }
    return engine::Vec3(static_cast<float>(px), 0.0f, static_cast<float>(pz));
}

placement_calls* placement(const engine::World& world) {
    return world.find_service<placement_calls>();
}

// The drag component's free-cell search: the cell itself when free, else the first free cell
// around it.
engine::Vec3 free_cell(sys& game, engine::Vec3 cell) {
    placement_calls* calls = placement(game.world());
    const engine::Vec4& rect = game.m_fort_rect;
    return calls ? calls->free_cell(game, cell, engine::Vec3(rect.x, rect.y, rect.z)) : cell;
}

void hand_to_drag(sys& game, engine::SceneObject& fort) {
    if (placement_calls* calls = placement(game.world())) {
        calls->set_fort(game, fort);
    }
}

engine::SceneObject* picked_for_demolition(sys& game) {
    placement_calls* calls = placement(game.world());
    return calls ? calls->get_destroy(game) : nullptr;
}

// One line of the run's trace per placement event: what stands where.
void trace_placement(const char* event, engine::SceneObject& object) {
    if (!engine::Trace::active()) {
        return;
    }
    const engine::Vec3 at = object.transform().position();
    engine::Trace::record("placement", engine::JsonObject()
                                           .field("event", event)
                                           .field("object", object.name())
                                           .field("x", at.x)
                                           .field("z", at.z));
}

// A purchase from the list puts the object here, or on the first free cell around.
constexpr engine::Vec3 kListPlacement{1.0f, 0.0f, 1.0f};

}  // namespace

void sys::SetFortBehaviour(engine::SceneObject& fort, bool on) {
    if (fort_calls* calls = defences(fort.world())) {
        calls->set_behaviour(fort, on);
    }
}

void sys::HideFortHUD(engine::SceneObject& fort) {
    if (fort_calls* calls = defences(fort.world())) {
        calls->hide_hud(fort);
    }
}

int sys::PushEditFort(engine::SceneObject& fort) {
    fort_calls* calls = defences(world());
    return calls ? calls->push(*this, fort, true) : 0;
}

int sys::PushEditSurviving(engine::SceneObject& surviving) {
    fort_calls* calls = defences(world());
    return calls ? calls->push(*this, surviving, false) : 0;
}

void sys::RestartFortPools() {
    if (fort_calls* calls = defences(world())) {
        calls->restart_pools(*this);
    }
}

bool sys::InitFortDate(int hp) {
    fort_calls* calls = defences(world());
    return calls && calls->init_bottom_line(*this, hp);
}

void sys::FindFortPools() {
    if (fort_calls* calls = defences(world())) {
        calls->find_fort_pools(*this);
    }
}

void sys::FindAirStrike() {
    if (fort_calls* calls = defences(world())) {
        calls->find_air_strike(*this);
    }
}

// ---- placement ---------------------------------------------------------------------------

// Nothing is paid here: a purchase has paid already and script placements are free. A
// purchase brings the HUD back, so that the gold and an intermission's countdown stay in
// sight while the player places it.
engine::SceneObject* sys::InitfortObject(int id, bool is_fort, engine::Vec3 position) {
    engine::SceneObject* placed = place_for_edit(id, is_fort, position, list_price(id, is_fort));
    if (placed) {
        cmessage_center::post(make_message(msg::show_battle_ui));
    }
    return placed;
}

// What a purchase of the item has paid; a row without a price was paid nothing.
int sys::list_price(int id, bool is_fort) const {
    const config& tables = required(m_config, "configuration");
    return parse_int(is_fort ? tables.get_fort_list_value(id, "gold")
                             : tables.get_surviving_list_value(id, "gold"))
        .value_or(0);
}

engine::SceneObject* sys::place_for_edit(int id, bool is_fort, engine::Vec3 position, int paid) {
    fort_calls* calls = defences(world());
    if (!calls) {
        engine::DebugLog::write("sys: no defences to place");
        return nullptr;
    }
    if (is_fort) {
        return_edit_fort();
    } else {
        return_edit_surviving();
    }
    for (engine::SceneObject* placed : placed_forts()) {
        centre_collider(*placed, kEditColliderCentre);
    }
    const engine::Vec3 cell(static_cast<float>(snap_axis(position.x, m_fort_rect.x)), 0.0f,
                            static_cast<float>(snap_axis(position.z, m_fort_rect.z)));
    const engine::Vec3 at = free_cell(*this, cell);
    engine::SceneObject* fort = calls->take(*this, id, is_fort);
    if (!fort) {
        engine::DebugLog::write("sys: no object for item " + std::to_string(id));
        return nullptr;
    }
    fort->transform().set_parent(m_fort_root ? &m_fort_root->transform() : nullptr,
                                 engine::KeepWorldPose::yes);
    fort->transform().set_rotation(engine::Quat::identity());
    fort->transform().set_local_scale(engine::Vec3::one());
    fort->transform().set_position(at);
    StartEditModel();
    fort->set_active(true);
    calls->init_fort(*fort, id);
    if (auto* box = fort->get_component<engine::BoxCollider>()) {
        box->set_enabled(true);
        box->set_centre(kEditColliderCentre);
    }
    if (is_fort) {
        m_now_edit_fort = fort;
        m_now_edit_fort_paid = paid;
    } else {
        m_now_edit_surviving = fort;
        m_now_edit_surviving_paid = paid;
    }
    hand_to_drag(*this, *fort);
    return fort;
}

engine::SceneObject* sys::InitfortObject(int id, bool is_fort) {
    return InitfortObject(id, is_fort, kListPlacement);
}

void sys::InitfortObject(int id, int x, int y, bool is_fort) {
    if (engine::SceneObject* fort =
            place_for_edit(id, is_fort, script_cell(x, y, m_fort_rect), 0)) {
        DefineFort(fort);
    }
}

void sys::InitActivefortObject(int id, int x, int y, bool is_fort) {
    place_for_edit(id, is_fort, script_cell(x, y, m_fort_rect), 0);
}

void sys::DefineFort(engine::SceneObject* fort) {
    for (engine::SceneObject* placed : {m_now_edit_fort.get(), m_now_edit_surviving.get()}) {
        if (placed && placed != fort) {
            trace_placement("define", *placed);
        }
    }
    if (fort) {
        trace_placement("define", *fort);
    }
    m_now_edit_fort = nullptr;
    m_now_edit_surviving = nullptr;
    EndEditCamera();
    settle_placed_forts();
    if (fort) {
        if (fort_calls* calls = defences(world())) {
            calls->scene_define(*fort);
        }
    }
}

// Also with nothing being placed every placed object is reset.
void sys::CancelFort() {
    const bool placing = static_cast<bool>(m_now_edit_fort);
    return_edit_fort();
    if (placing) {
        cmessage_center::post(make_message(msg::open_fort));
    }
    settle_placed_forts();
}

void sys::CancelSurviving() {
    const bool placing = static_cast<bool>(m_now_edit_surviving);
    return_edit_surviving();
    if (placing) {
        cmessage_center::post(make_message(msg::open_surviving));
    }
    settle_placed_forts();
}

void sys::DestroyFort() {
    if (engine::SceneObject* picked = picked_for_demolition(*this)) {
        trace_placement("destroy", *picked);
        PushEditFort(*picked);
    }
}

void sys::DestroySurviving() {
    if (engine::SceneObject* picked = picked_for_demolition(*this)) {
        trace_placement("destroy", *picked);
        PushEditSurviving(*picked);
    }
}

void sys::RecyclingFort(engine::SceneObject* fort) {
    EndEditModel();
    if (!fort) {
        return;
    }
    if (fort == m_now_edit_surviving.get()) {
        m_now_edit_surviving = nullptr;
        PushEditSurviving(*fort);
        return;
    }
    if (fort == m_now_edit_fort.get()) {
        m_now_edit_fort = nullptr;
    }
    PushEditFort(*fort);
}

void sys::lost_while_placed(engine::SceneObject& object) {
    if (&object == m_now_edit_fort.get()) {
        m_now_edit_fort = nullptr;
        m_now_edit_fort_paid = 0;
    } else if (&object == m_now_edit_surviving.get()) {
        m_now_edit_surviving = nullptr;
        m_now_edit_surviving_paid = 0;
    } else {
        return;
    }
    EndEditCamera();
}

void sys::StartEditModel() {
    if (placement_calls* calls = placement(world())) {
        calls->start_edit_model(*this);
    }
}

void sys::StartEditModel(int id) {
    InitfortObject(id, true);
}

void sys::EndEditModel() {
    if (placement_calls* calls = placement(world())) {
        calls->end_edit_model(*this);
    }
}

void sys::EndEditCamera() {
    EndEditModel();
}

void sys::SetCameraTarget(engine::SceneObject* target) {
    if (placement_calls* calls = placement(world())) {
        calls->set_target(*this, target);
    }
}

// Walks the placed objects themselves rather than a snapshot: settling one neither places
// nor removes any, and a wave's start then allocates nothing.
void sys::settle_placed_forts() {
    if (!m_fort_root) {
        return;
    }
    const engine::Transform::Children& placed = m_fort_root->transform().children();
    for (std::size_t i = 0; i < placed.size(); ++i) {
        engine::SceneObject& object = placed[i]->object();
        centre_collider(object, kFortColliderCentre);
        HideFortHUD(object);
    }
}

void sys::SetCameraRect(const std::string& section) {
    const config* tables = m_config.get();
    if (!tables) {
        return;
    }
    m_fort_rect = engine::Vec4(to_float(tables->get_config_value(section, "x")),
                               to_float(tables->get_config_value(section, "y")),
                               to_float(tables->get_config_value(section, "z")),
                               to_float(tables->get_config_value(section, "w")));
}

}  // namespace bulwark
