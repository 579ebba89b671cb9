/*
 * Sets up the game-state singleton and keeps its registries, pointer input and scene requests.
 * on_create restores saved values, publishes the instance and its clock, reserves room and fills
 * empty scene references; on_start then keeps the object across loads, registers the bus handlers,
 * posts the login and sets up the screen. The unit and effect lists hold references that can turn
 * empty, so lookups and snapshots test each one. A scene request only records the name and posts a
 * message for a handler to act on.
 */
#include "core/sys.h"

#include <algorithm>

#include "core/config.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/other_item.h"
#include "core/scenes_manager.h"
#include "core/timer.h"
#include "engine/input/input.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/world.h"
#include "engine/services/device.h"

namespace bulwark {

namespace {

// A cap, not a target: set_up_screen scales taller screens down to it and leaves lower ones alone.
constexpr float kMaxScreenHeight = 1080.0f;
constexpr int kTargetFrameRate = 60;

}  // namespace

engine::Ref<sys> sys::_instance;

// The sound block's references go through visit_sound_refs; the other Ref fields, single or in
// lists, are passed here, and a new one needs its line too.
void sys::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    visit_sound_refs(v);
    v(m_config);
    v(m_LivesManager);
    v(m_Orlo_root);
    v(m_cam_control);
    v(m_create_zombie);
    v(m_CreageFort);
    v(m_fort_root);
    v(m_aircraftBombing);
    v(m_scenesManager);
    v(m_other_item);
    v(m_player);
    v(m_enemyTaget);
    v(m_glod_root);
    v(m_units);
    v(m_effects);
    v(m_messages);
    v(m_bullet_res);
    v(m_now_edit_fort);
    v(m_now_edit_surviving);
    v(m_damage_text_root);
    v(m_HUD_root);
    v(m_HUD_item);
    v(m_HUDFort_item);
    v(m_waiting_huds);
    v(m_promptGUI);
    v(m_single_box);
    v(m_double_box);
    v(m_wait);
    v(m_GameGuideUI);
    v(GuideMoveTagetObj);
    v(GuideFortPlaneObj);
    v(m_show_select);
    v(m_wait_show);
    v(m_look_at);
    v(m_head);
}

engine::PrefStore* sys::prefs() const {
    return world().find_service<engine::PrefStore>();
}

// ---- creation and first frame ----------------------------------------------------------

void sys::on_create() {
    if (engine::PrefStore* store = prefs()) {
        // A missing "dia" gives 0, while a missing "m_level_num" keeps the value the component
        // already holds.
        m_dia = store->get_int("dia", 0);
        if (store->has_key("m_level_num")) {
            m_level_num = store->get_int("m_level_num");
        }
    }
    // The newest sys takes over the instance and the timer clock, even when another is still
    // alive; on_destroy relies on this.
    _instance = this;
    timer::use_clock(&world().clock().local_clock());
    // Room for what a decal's ray meets on its way down (the ground, and in a crowd the reach
    // spheres of the zombies stood over it), so that a splash grows no list.
    m_rayhit.reserve(kRayHitRoom);
    // Room for the longest sound path, so that the first play of a long name grows nothing.
    m_resource_sound_path.reserve(kSoundPathRoom);
    // Each sound playing is a source on this object: room for a crowd's at once.
    object().reserve_components(kSoundSourceRoom);
    find_references();
}

void sys::find_references() {
    // A reference that is already set is kept, so the search by name or type is only the fallback.
    if (!m_Orlo_root) {
        m_Orlo_root = world().find("UI Root (2D)");
    }
    if (!m_cam_control) {
        m_cam_control = world().find("cam_control");
    }
    if (!m_create_zombie.target()) {
        FindSpawner();
    }
    if (!m_CreageFort.target()) {
        FindFortPools();
    }
    if (!m_fort_root) {
        m_fort_root = world().find("fort_root");
    }
    if (!m_aircraftBombing.target()) {
        FindAirStrike();
    }
}

void sys::on_start() {
    world().keep_across_loads(object());
    // Registration comes before the login post, so that the handlers added here are on the bus
    // when it is posted.
    register_handlers();
    cmessage_center::post(make_message(msg::login));
    set_up_screen();
    if (engine::PrefStore* store = prefs()) {
        // Written at every first frame of this object, so a "select_gun" stored earlier goes back
        // to 1.
        store->set_int("gun1", 1);
        store->set_int("gun7", 1);
        store->set_int("select_gun", 1);
    }
    SetCameraRect("rect_fort");
}

void sys::register_handlers() {
    cmessage_center* bus = cmessage_center::instance();
    if (!bus) {
        return;
    }
    // The game state itself joins the bus first, ahead of the handlers found on the m_messages
    // objects.
    bus->add_handle(this);
    for (const auto& entry : m_messages) {
        if (!entry) {
            continue;
        }
        // One object may carry several handlers: every component that implements IMessage is
        // added, and the others are passed over.
        for (const auto& component : entry->components()) {
            if (auto* handler = dynamic_cast<IMessage*>(component.get())) {
                bus->add_handle(handler);
            }
        }
    }
}

void sys::set_up_screen() {
    engine::Device* device = world().find_service<engine::Device>();
    if (!device) {
        return;
    }
    // A 2560 x 1440 screen gives 1080 / 1440 = 0.75 and becomes 1920 x 1080. At a height of 1080
    // the scale is 1 and the resolution stays. One factor serves both sides, which keeps the
    // aspect ratio.
    const float scale = kMaxScreenHeight / static_cast<float>(device->screen_height());
    if (scale < 1.0f) {
        device->set_resolution(
            static_cast<int>(scale * static_cast<float>(device->screen_width())),
            static_cast<int>(scale * static_cast<float>(device->screen_height())));
    }
    device->set_target_frame_rate(kTargetFrameRate);
}

void sys::on_destroy() {
    // An older sys destroyed after a newer one took over must not clear the newer one's instance
    // or stop its clock.
    if (instance() == this) {
        _instance = nullptr;
        timer::use_clock(nullptr);
    }
}

// ---- registries --------------------------------------------------------------------------

void sys::add_unit(engine::SceneObject* unit) {
    m_units.emplace_back(unit);
}

void sys::remove_unit(engine::SceneObject* unit) {
    // Only the first match goes and the others keep their order, so a unit added twice needs two
    // removals.
    auto it = std::find_if(m_units.begin(), m_units.end(),
                           [unit](const auto& ref) { return ref.get() == unit; });
    if (it != m_units.end()) {
        m_units.erase(it);
    }
}

void sys::add_effect(engine::SceneObject* effect) {
    m_effects.emplace_back(effect);
}

void sys::remove_effect(engine::SceneObject* effect) {
    auto it = std::find_if(m_effects.begin(), m_effects.end(),
                           [effect](const auto& ref) { return ref.get() == effect; });
    if (it != m_effects.end()) {
        m_effects.erase(it);
    }
}

engine::SceneObject* sys::get_effect(const std::string& name) const {
    for (const auto& effect : m_effects) {
        // An entry whose reference has turned empty stays in the list and is skipped here.
        if (effect && effect->name() == name) {
            return effect.get();
        }
    }
    return nullptr;
}

engine::SceneObject* sys::GetOhterItem(const std::string& name) {
    // Throws when the scene left m_other_item empty, which abandons the caller's operation.
    return required(m_other_item, "named-pool owner").GetOhterItem(name);
}

std::vector<engine::SceneObject*> sys::live_units() const {
    // A copy without the empty references; m_units itself is not pruned.
    std::vector<engine::SceneObject*> out;
    for (const auto& unit : m_units) {
        if (unit) {
            out.push_back(unit.get());
        }
    }
    return out;
}

std::vector<engine::SceneObject*> sys::placed_forts() const {
    std::vector<engine::SceneObject*> out;
    // Without a fort root the list is empty, so callers need no test of their own.
    if (m_fort_root) {
        for (engine::Transform* child : m_fort_root->transform().children()) {
            out.push_back(&child->object());
        }
    }
    return out;
}

// ---- delayed calls and input -------------------------------------------------------------

engine::Routine sys::DelayFunc(float seconds, std::function<void()> callback) {
    // The callback is a by-value parameter, so the routine holds its own copy through the wait and
    // the caller's may be gone by then.
    co_await engine::wait_seconds(seconds);
    if (callback) {
        callback();
    }
}

bool sys::get_mouse_button(int) const {
    const engine::Input* input = world().find_service<engine::Input>();
    if (!input) {
        return false;
    }
    // With two or more touches the answer comes from the mouse button, as it does with none.
    if (input->touch_count() == 1) {
        return true;
    }
    return input->mouse_button_held(0);
}

engine::Vec3 sys::get_mouse_position(int index) const {
    const engine::Input* input = world().find_service<engine::Input>();
    const engine::Device* device = world().find_service<engine::Device>();
    if (!input) {
        return engine::Vec3::zero();
    }
    // The index is used only while something touches the screen; it must then name one of the
    // current touches.
    const engine::Vec2 position =
        input->touch_count() > 0 ? input->touch(index).position : input->mouse_position();
    const int screen_width = device ? device->screen_width() : engine::Device::kDefaultScreenWidth;
    // With a layout width of 1280 on a screen 1920 wide the scale is 2/3, so x = 960 becomes 640.
    // The height takes the same factor, so y is in the same units as x.
    const float scale = m_ui_layout_width / static_cast<float>(screen_width);
    return engine::Vec3(position.x * scale, position.y * scale, 0.0f);
}

bool sys::is_show(const engine::SceneObject* object) {
    return object && object->active_in_hierarchy();
}

// ---- scene messages and no-ops -----------------------------------------------------------

void sys::load_scene(const std::string& scene_name, bool) {
    if (m_is_loading) {
        return;
    }
    // Stored before the post, so that a handler of "load_scene" finds the new name.
    m_load_name = scene_name;
    cmessage_center::post(make_message(msg::load_scene));
}

void sys::remove_child(engine::SceneObject*, const std::string&) {}

void sys::remove_child(engine::SceneObject* parent) {
    if (!parent) {
        return;
    }
    // The children are listed before any is destroyed, so the walk does not depend on a list that
    // destruction may change.
    std::vector<engine::SceneObject*> children;
    for (engine::Transform* child : parent->transform().children()) {
        children.push_back(&child->object());
    }
    for (engine::SceneObject* child : children) {
        world().destroy(*child);
    }
}

void sys::Log(const std::string&) {}

}  // namespace bulwark
