#include "battle/placement/model_drage.h"

#include <algorithm>
#include <cmath>

#include "battle/defences/fort_base.h"
#include "battle/placement/draggable.h"
#include "core/sys.h"
#include "engine/input/input.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_event_binding.h"
#include "engine/ui/ui_event_system.h"

namespace bulwark {

namespace {

// The ring of a free-cell search, in the order its cells are tried.
constexpr engine::Vec3 kRing[] = {{2, 0, 0},  {0, 0, 2},  {2, 0, 2},   {-2, 0, 2},
                                  {-2, 0, 0}, {0, 0, -2}, {-2, 0, -2}, {2, 0, -2}};

engine::PhysicsWorld* physics_of(const engine::World& world) {
    return world.find_service<engine::PhysicsWorld>();
}

// The primary pointer in screen pixels: the first touch, else the mouse while its first
// button is held.
bool primary_pointer(const engine::World& world, engine::Vec2& position) {
    const engine::Input* input = world.find_service<engine::Input>();
    if (!input) {
        return false;
    }
    if (input->touch_count() > 0) {
        position = input->touch(0).position;
        return true;
    }
    if (input->mouse_button_held(0)) {
        position = input->mouse_position();
        return true;
    }
    return false;
}

// The tutorial's overlay shades the screen while a step waits, but lets a drag on the field
// through to the field: a step that asks for a defence to be dragged frames it there.
bool in_lesson_overlay(const engine::SceneObject& pressed) {
    const sys* game = sys::instance();
    const auto* overlay =
        game ? dynamic_cast<const engine::Component*>(game->m_GameGuideUI.target()) : nullptr;
    return overlay && (&pressed == &overlay->object() ||
                       pressed.transform().is_child_of(overlay->object().transform()));
}

}  // namespace

void ModelDrage::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(cam);
    v(go);
    v(temp_obj);
}

void ModelDrage::on_start() {
    camera();
}

engine::Camera* ModelDrage::camera() {
    if (!cam) {
        cam = get_component<engine::Camera>();
    }
    return cam.get();
}

float ModelDrage::snap_to_cell(float coordinate) {
    float cell = std::ceil(coordinate);
    if (std::fmod(cell, 2.0f) == 0.0f) {
        cell -= 1.0f;
    }
    return cell;
}

// ---- the object being placed --------------------------------------------------------------

void ModelDrage::SetFort(engine::SceneObject* obj) {
    // A demolished defence comes out of its pool again as a new one: no longer on offer.
    if (temp_obj && obj == &temp_obj->object()) {
        temp_obj = nullptr;
    }
    go = obj;
    if (obj && camera()) {
        screenSpace = cam->world_to_screen_point(obj->transform().position());
    }
    isDrage = true;
}

engine::SceneObject* ModelDrage::GetDestroy() const {
    return temp_obj ? &temp_obj->object() : nullptr;
}

void ModelDrage::hide_hud_of(engine::SceneObject* object) {
    if (FortBase* base = object ? object->get_component<FortBase>() : nullptr) {
        base->HideHUD();
    }
}

// ---- each frame ---------------------------------------------------------------------------

void ModelDrage::update() {
    if (!isEditModel) {
        return;
    }
    engine::Vec2 pointer;
    if (!primary_pointer(world(), pointer)) {
        isDrage = false;
        return;
    }
    if (pressing_ui_button() || !camera()) {
        return;
    }
    if (!isDrage && !pick(pointer)) {
        return;
    }
    if (go) {
        drag(pointer);
    }
}

// A press on the screen's buttons (an edit HUD's confirm, cancel or demolish, the battle
// HUD's) neither picks nor drags: the button must stay under the finger for its click, and
// the offer it answers must stay open. A press on a build-list cell is the one that carries
// the object it bought.
bool ModelDrage::pressing_ui_button() const {
    const auto* events = world().find_service<engine::UiEventSystem>();
    const engine::SceneObject* pressed = events ? events->current_touch().pressed : nullptr;
    if (!pressed || in_lesson_overlay(*pressed)) {
        return false;
    }
    if (pressed->get_component<engine::UiCollider>()) {
        return !pressed->get_component<Draggable>();
    }
    const auto* binding = pressed->get_component<engine::UiEventBinding>();
    if (!binding) {
        return false;
    }
    for (const engine::UiEventBinding::Entry& entry : binding->entries()) {
        if (entry.target && entry.target->get_component<FortBase>()) {
            return true;
        }
    }
    return false;
}

bool ModelDrage::pick(engine::Vec2 pointer) {
    engine::PhysicsWorld* physics = physics_of(world());
    if (!physics) {
        return true;
    }
    const engine::Ray ray = cam->screen_point_to_ray(pointer);
    const auto hit = physics->raycast(ray.origin, ray.direction);
    if (!hit || !hit->object || !hit->object->compare_tag(btnTag)) {
        return true;
    }
    // The defence line (type 0) shares the tag but is neither moved nor demolished.
    FortBase* base = hit->object->get_component<FortBase>();
    if (!base || base->fort_type == 0) {
        return true;
    }
    hide_hud_of(go.get());
    if (temp_obj) {
        temp_obj->HideHUD();
    }
    if (base->fort_IsStatic) {
        base->OpenDestroyHUD();
        temp_obj = base;
        return false;
    }
    go = hit->object;
    screenSpace = cam->world_to_screen_point(hit->object->transform().position());
    base->ShowEidtHUD();
    return true;
}

std::optional<engine::Vec3> ModelDrage::ground_under(engine::World& world,
                                                     const engine::Camera& eye, engine::Vec2 pixel,
                                                     float reach,
                                                     std::vector<engine::RaycastHit>& hits) {
    engine::PhysicsWorld* physics = physics_of(world);
    if (!physics) {
        return std::nullopt;
    }
    const engine::Ray ray = eye.screen_point_to_ray(pixel);
    physics->raycast_all(ray.origin, ray.direction, reach, engine::all_layers,
                         engine::HitTriggers::no, hits);
    for (const engine::RaycastHit& hit : hits) {
        if (hit.object && hit.object->compare_tag(kGroundTag)) {
            return hit.point;
        }
    }
    return std::nullopt;
}

void ModelDrage::drag(engine::Vec2 pointer) {
    if (temp_obj) {
        temp_obj->HideHUD();
        temp_obj = nullptr;
    }
    const std::optional<engine::Vec3> ground =
        ground_under(world(), *cam, pointer, kGroundRayLength, m_hits);
    if (!ground || std::abs(ground->x) > kFingerLimitX || std::abs(ground->z) > kFingerLimitZ) {
        return;
    }
    const engine::Vec3 cell(std::clamp(snap_to_cell(ground->x), -kCellLimitX, kCellLimitX), 0.0f,
                            std::clamp(snap_to_cell(ground->z), -kCellLimitZ, kCellLimitZ));
    if (cell != lodPos) {
        if (cell_taken(cell, go.get())) {
            return;
        }
        go->transform().set_position(cell);
        // A defence still shaking from a hit (a bullet on its way up the field) shakes on the
        // cell it was moved to rather than going back to where the hit met it.
        if (FortBase* base = go->get_component<FortBase>()) {
            base->originPosition = cell;
            base->ShowEidtHUD();
        }
        lodPos = cell;
        screenSpace = cam->world_to_screen_point(cell);
    }
    isDrage = true;
}

bool ModelDrage::cell_taken(engine::Vec3 cell, const engine::SceneObject* except) {
    engine::PhysicsWorld* physics = physics_of(world());
    if (!physics) {
        return false;
    }
    physics->raycast_all(cell + engine::Vec3(0.0f, kProbeHeight, 0.0f),
                         engine::Vec3(0.0f, -1.0f, 0.0f), engine::PhysicsWorld::infinity,
                         engine::all_layers, engine::HitTriggers::yes, m_hits);
    return std::any_of(m_hits.begin(), m_hits.end(), [this, except](const engine::RaycastHit& hit) {
        return hit.object && hit.object->compare_tag(btnTag) && hit.object != except;
    });
}

// ---- free-cell search ---------------------------------------------------------------------

engine::Vec3 ModelDrage::GetContainFortPos(engine::Vec3 pos, engine::Vec3 rect) {
    m_fort_liat.clear();
    m_fort_rect = rect;
    m_contain = false;
    return Search(pos);
}

// Depth first with a one-ring look-ahead at every step; the visited list keeps it finite.
// Nothing is excepted: the object to be placed is not on the field yet, and one of the other
// kind still being placed holds its cell.
engine::Vec3 ModelDrage::Search(engine::Vec3 p) {
    if (PointIsNull(p)) {
        return p;
    }
    const std::vector<engine::Vec3> ring = geibagedian(p);
    for (const engine::Vec3& cell : ring) {
        if (PointIsNull(cell)) {
            m_contain = true;
            return cell;
        }
    }
    for (const engine::Vec3& cell : ring) {
        const engine::Vec3 found = Search(cell);
        if (m_contain && found != engine::Vec3::zero()) {
            return found;
        }
    }
    return engine::Vec3::zero();
}

bool ModelDrage::PointIsNull(engine::Vec3 p) {
    return !cell_taken(p, nullptr);
}

std::vector<engine::Vec3> ModelDrage::geibagedian(engine::Vec3 p) {
    std::vector<engine::Vec3> ring;
    for (const engine::Vec3& step : kRing) {
        const engine::Vec3 cell = p + step;
        const bool outside = std::abs(cell.x) > m_fort_rect.x || std::abs(cell.z) > m_fort_rect.z;
        if (outside ||
            std::find(m_fort_liat.begin(), m_fort_liat.end(), cell) != m_fort_liat.end()) {
            continue;
        }
        m_fort_liat.push_back(cell);
        ring.push_back(cell);
    }
    return ring;
}

}  // namespace bulwark
