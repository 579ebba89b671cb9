// The small services through which the battlefield and the screens give feedback: UI tweens,
// the dialog boxes, damage numbers, ground decals, the camera shake and the unit HUDs.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/hud_calls.h"
#include "core/object_pool.h"
#include "core/other_item.h"
#include "core/prompt_calls.h"
#include "core/sys.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/math/quat.h"
#include "engine/physics/physics_world.h"
#include "engine/random/random.h"
#include "engine/render/decal_painter.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_follow_target.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_tween.h"
#include "engine/ui/ui_widget.h"

namespace bulwark {

namespace {

// Starts UI tweens, fills and opens the dialog boxes, shows damage numbers, paints ground decals
// and lends out unit HUDs. Objects shown often are reused: damage numbers come from an item pool
// and, at its limit, from those already on screen, while unit HUDs wait inactive in m_waiting_huds
// between TakeUnitHUD and GiveBackUnitHUD. Whatever is reused is reset before it is activated
// again. Both decal calls look for the ground through the same hit buffer and share m_decal_alpha,
// which terrain_blood writes and crater_blood reads. Services that cannot be found cost the effect
// or part of it, sometimes with a log line.
constexpr const char* kBoxLabelPath = "Sprite/Label";
// Key of the damage numbers in m_other_item. Preparing, counting and taking must all use this one
// key, or the limit would be checked against another pool.
constexpr const char* kDamageTextPool = "damage_text";
// Serves both as the layer name for the ray query and as the tag that a hit object must carry.
constexpr const char* kTerrainTag = "terrain";
// Length of the downward ray: a position more than 3 units above the ground finds no terrain and
// gets no decal.
constexpr float kDecalReach = 3.0f;
constexpr float kDecalHeight = 1.5f;
constexpr float kCraterSize = 12.0f;

// Lets a volume tween drive the audio source on the same object.
class SourceVolume final : public engine::Component, public engine::UiVolumeTarget {
    BULWARK_COMPONENT(SourceVolume)

public:
    float volume() const override {
        // The source is looked up on each call instead of being kept, so a source that has been
        // removed reads as volume 0 and leaves no stale pointer.
        const auto* source = get_component<engine::AudioSource>();
        return source ? source->volume() : 0.0f;
    }
    void set_volume(float volume) override {
        if (auto* source = get_component<engine::AudioSource>()) {
            source->set_volume(volume);
        }
    }
};

// Returns the tween it was given, so that the add_ methods can pass it on and their callers can go
// on configuring it.
engine::UiTween& ease_in_out(engine::UiTween& tween) {
    tween.set_ease(engine::UiEase::ease_in_out);
    return tween;
}

void show_box(engine::SceneObject& box, const std::string& text) {
    box.set_active(true);
    engine::SceneObject* label_object = box.find_child(kBoxLabelPath);
    // The box is already open here. If the path or the label is absent, it stays open with the
    // text it had.
    if (auto* label = label_object ? label_object->get_component<engine::UiLabel>() : nullptr) {
        label->set_text(text);
    }
}

// The first object tagged "terrain" that a ray straight down from the position meets within
// reach, in the order the query returns the hits; null when there is none.
engine::SceneObject* terrain_below(engine::World& world, engine::Vec3 position,
                                   std::vector<engine::RaycastHit>& hits) {
    auto* physics = world.find_service<engine::PhysicsWorld>();
    if (!physics) {
        return nullptr;
    }
    // The query takes the layer numbered by the terrain's mask (modulo 32), not the terrain
    // layer: for a terrain layer numbered 5 or above that is the default layer, where the
    // ground's colliders lie.
    const engine::LayerMask terrain = physics->layers().mask(kTerrainTag);
    // With terrain on layer 8 the mask is 256, and 256 % 32 is 0, so the query takes layer 0. On
    // layer 3 the mask would be 8, and layer 8 would be queried.
    const engine::LayerMask mask = engine::layer_bit(static_cast<int>(terrain % 32u));
    physics->raycast_all(position, engine::Vec3(0.0f, -1.0f, 0.0f), kDecalReach, mask,
                         engine::HitTriggers::yes, hits);
    for (const engine::RaycastHit& hit : hits) {
        // The queried layer can hold other colliders too, so the tag decides what counts as
        // ground.
        if (hit.object && hit.object->compare_tag(kTerrainTag)) {
            return hit.object;
        }
    }
    return nullptr;
}

engine::Quat decal_rotation(engine::Random& random) {
    // Only the turn about y is random, so that a texture used again lies at another angle. The
    // pitch stays at 90 degrees for every decal.
    return engine::Quat::euler(90.0f, random.range(-180.0f, 180.0f), 0.0f);
}

const engine::TexturePtr& pick(engine::Random& random,
                               const std::vector<engine::TexturePtr>& textures) {
    // The list must not be empty, which both callers check first. The upper bound has to be
    // exclusive: three textures need an index from 0 to 2.
    return textures[static_cast<std::size_t>(random.range(0, static_cast<int>(textures.size())))];
}

engine::Vec3 decal_point(engine::Vec3 position) {
    // The height of the position is dropped: (4, 0.2, 7) becomes (4, 1.5, 7). All decals are thus
    // painted from the same height, however high the hit was.
    return {position.x, kDecalHeight, position.z};
}

// A copy of the template under the root at its origin, named and shown, carrying the HUD
// component of component_type.
engine::SceneObject& make_hud(engine::World& world, const engine::SceneObject& item,
                              engine::SceneObject& root, const std::string& name,
                              const std::string& component_type) {
    engine::SceneObject& hud = world.instantiate(item, &root);
    engine::Transform& transform = hud.transform();
    transform.set_local_position(engine::Vec3::zero());
    transform.set_local_rotation(engine::Quat::identity());
    transform.set_local_scale(engine::Vec3::one());
    hud.set_name(name);
    hud.set_active(true);
    // The component comes from a service because this code knows the HUD classes only by name.
    // Without the service the bare copy is still returned, so callers get a HUD in either case.
    if (hud_calls* calls = world.find_service<hud_calls>()) {
        calls->add_hud_component(hud, component_type);
    } else {
        engine::DebugLog::write("sys: no HUD classes for the HUD '" + name + "'");
    }
    return hud;
}

// An object being destroyed can still be referenced, so a set reference alone does not make a HUD
// fit for reuse.
bool usable(const engine::Ref<engine::SceneObject>& object) {
    return object && !object->is_destroying();
}

// A kept HUD shown again as make_hud shows a new copy: at the root's origin, named, and its
// children shown, its bars filled and its panel culled as the template has them.
void show_again(engine::SceneObject& hud, const engine::SceneObject& item,
                const std::string& name) {
    engine::Transform& transform = hud.transform();
    transform.set_local_position(engine::Vec3::zero());
    transform.set_local_rotation(engine::Quat::identity());
    transform.set_local_scale(engine::Vec3::one());
    if (hud.name() != name) {
        hud.set_name(name);
    }
    // Children are matched by name against the template, so renaming a child of a HUD in use would
    // exclude it from this reset. Children that the template lacks keep their state.
    for (const engine::Transform* child : item.transform().children()) {
        const engine::SceneObject& original = child->object();
        engine::SceneObject* copy = hud.find_child(original.name());
        if (!copy) {
            continue;
        }
        copy->set_active(original.active_self());
        const auto* original_bar = original.get_component<engine::UiProgressBar>();
        if (auto* bar = copy->get_component<engine::UiProgressBar>(); bar && original_bar) {
            bar->set_value(original_bar->value());
        }
    }
    const auto* original_panel = item.get_component<engine::UiFollowTarget>();
    if (auto* panel = hud.get_component<engine::UiFollowTarget>(); panel && original_panel) {
        panel->set_culled(original_panel->culled());
    }
    // Activated last, so that anything reacting to the activation finds the template's values and
    // not those of the previous unit.
    hud.set_active(true);
}

}  // namespace

// ---- tweens ------------------------------------------------------------------------------

engine::UiTween& sys::add_alpha_anim(engine::SceneObject& obj, float speed, float from, float to,
                                     float delay) {
    return ease_in_out(
        engine::UiTween::begin(obj, engine::UiTweenProperty::alpha, from, to, speed, delay));
}

engine::UiTween& sys::add_pos_anim(engine::SceneObject& obj, float speed, engine::Vec3 offset,
                                   float delay) {
    // The present local position is taken as the end point, and the tween starts away from it: at
    // rest (10, 0, 0) with offset (0, 50, 0) it runs from (10, 50, 0) back to (10, 0, 0). Called
    // while the object is still moving, it would take that halfway point as the rest position.
    const engine::Vec3 rest = obj.transform().local_position();
    return ease_in_out(engine::UiTween::begin(obj, engine::UiTweenProperty::position, rest + offset,
                                              rest, speed, delay));
}

engine::UiTween& sys::add_pos_anim_to(engine::SceneObject& obj, float speed, engine::Vec3 offset,
                                      float delay) {
    // The reverse of add_pos_anim: the object leaves its present position and ends at the offset,
    // so repeated calls carry it further each time.
    const engine::Vec3 start = obj.transform().local_position();
    return ease_in_out(engine::UiTween::begin(obj, engine::UiTweenProperty::position, start,
                                              start + offset, speed, delay));
}

engine::UiTween& sys::add_scale_anim(engine::SceneObject& obj, float speed, float from, float to,
                                     float delay) {
    return ease_in_out(
        engine::UiTween::begin(obj, engine::UiTweenProperty::scale, from, to, speed, delay));
}

engine::UiTween& sys::add_width_anim(engine::UiWidget& obj, float speed, int from, int to,
                                     float delay) {
    return ease_in_out(engine::UiTween::begin(obj.object(), engine::UiTweenProperty::width,
                                              static_cast<float>(from), static_cast<float>(to),
                                              speed, delay));
}

engine::UiTween& sys::add_height_anim(engine::UiWidget& obj, float speed, int from, int to,
                                      float delay) {
    return ease_in_out(engine::UiTween::begin(obj.object(), engine::UiTweenProperty::height,
                                              static_cast<float>(from), static_cast<float>(to),
                                              speed, delay));
}

engine::UiTween& sys::add_value_anim(engine::SceneObject& obj, float speed, float dst) {
    // The adapter is added only where an audio source has no volume target yet, so repeated fades
    // on one object do not pile up components.
    if (!obj.get_component<engine::UiVolumeTarget>() && obj.get_component<engine::AudioSource>()) {
        obj.add_component<SourceVolume>();
    }
    // Read after the adapter is in place, so that the tween can reach the source through it.
    // Starting at the current volume lets a new fade take over from an unfinished one without a
    // jump. A single-valued property sits in x.
    const float from = engine::UiTween::current_value(obj, engine::UiTweenProperty::volume).x;
    return engine::UiTween::begin(obj, engine::UiTweenProperty::volume, from, dst, speed);
}

// ---- dialog boxes ------------------------------------------------------------------------

void sys::single_box(const std::string& text) {
    show_box(required(m_single_box, "one-button box"), text);
}

void sys::double_box(const std::string& text, const s_message& msg) {
    engine::SceneObject& box = required(m_double_box, "two-button box");
    show_box(box, text);
    // OK posts the caller's own record; a message that no message_ptr owns is copied.
    message_ptr record = std::const_pointer_cast<s_message>(msg.weak_from_this().lock());
    if (!record) {
        record = std::make_shared<s_message>(msg);
    }
    auto* calls = world().find_service<prompt_calls>();
    // The box is already open by now. If its message cannot be stored, the player still sees the
    // text and only the log tells of the failure.
    if (!calls || !calls->SetDoubleBoxMessage(box, record)) {
        engine::DebugLog::write("sys: the two-button box cannot keep '" + msg.m_type + "'");
    }
}

// ---- damage numbers, decals, shake ---------------------------------------------------------

void sys::creat_damage_text(engine::SceneObject& unit, int value, engine::Color colour) {
    // Built only for a trace: a hit in a steady frame allocates nothing.
    if (engine::Trace::active()) {
        engine::Trace::record(
            "damage", engine::JsonObject().field("target", unit.name()).field("value", value));
    }
    engine::SceneObject& root = required(m_damage_text_root, "damage number root");
    engine::SceneObject* number = take_damage_text(root);
    if (!number) {
        return;
    }
    number->transform().set_parent(&root.transform());
    // Set after the parent, so that the scale of one is relative to the damage number root. A
    // reused number may come back with another scale.
    number->transform().set_local_scale(engine::Vec3::one());
    if (hud_calls* calls = world().find_service<hud_calls>()) {
        calls->init_damage_text(*number, unit);
    } else {
        engine::DebugLog::write("sys: no HUD classes for the damage number");
    }
    if (auto* label =
            number->get_component_in_children<engine::UiLabel>(engine::IncludeInactive::yes)) {
        label->set_text(std::to_string(value));
        label->set_color(colour);
    }
    // Comes last, once target, text and colour are set, because activation is what starts the
    // number afresh.
    number->set_active(true);
}

void sys::prepare_damage_text() {
    if (!m_other_item) {
        return;
    }
    // Fills the pool up front to the same limit that take_damage_text checks, so that fights need
    // not create the numbers.
    m_other_item->PrepareItems(kDamageTextPool, kDamageNumbers);
    // They wait under the root that shows them, so that its children have room for them all.
    const ObjectPool* pool = m_other_item->GetItemObjectPool(kDamageTextPool);
    if (pool && m_damage_text_root) {
        for (const auto& number : pool->instances) {
            number->transform().set_parent(&m_damage_text_root->transform());
        }
    }
}

engine::SceneObject* sys::take_damage_text(engine::SceneObject& root) {
    const ObjectPool* pool =
        m_other_item ? m_other_item->GetItemObjectPool(kDamageTextPool) : nullptr;
    auto* calls = world().find_service<hud_calls>();
    // A number on screen is recycled only when none is waiting and the pool has made its full
    // count. Below that count, or when no oldest number is found, the request goes to the pool as
    // usual, so the limit is not a hard one.
    if (calls && pool && pool->instances.empty() &&
        pool->made() >= static_cast<std::size_t>(kDamageNumbers)) {
        if (engine::SceneObject* oldest = calls->oldest_damage_text(root)) {
            // Shown again from the start, as a number taken from the pool is.
            oldest->set_active(false);
            return oldest;
        }
    }
    return GetOhterItem(kDamageTextPool);
}

void sys::crater_blood(engine::Vec3 position) {
    auto* painter = world().find_service<engine::DecalPainter>();
    // Checked before anything else because pick cannot take an empty list. Leaving early also
    // saves the ray query and draws nothing from the random source.
    if (m_crater_textures.empty() || !painter) {
        return;
    }
    engine::SceneObject* ground = terrain_below(world(), position, m_rayhit);
    if (!ground) {
        return;
    }
    engine::Random& random = world().effects_random();
    const engine::Quat rotation = decal_rotation(random);
    const engine::TexturePtr& texture = pick(random, m_crater_textures);
    // The opacity is the one stored in m_decal_alpha, which terrain_blood draws anew for each of
    // its decals, so a crater matches the blood painted before it. Its size is fixed.
    painter->paint(texture, *ground, decal_point(position), rotation, kCraterSize, m_decal_alpha,
                   engine::DecalSides::front_only);
}

void sys::terrain_blood(engine::Vec3 position) {
    auto* painter = world().find_service<engine::DecalPainter>();
    if (m_blood_textures.empty() || !m_blood || !painter) {
        return;
    }
    engine::SceneObject* ground = terrain_below(world(), position, m_rayhit);
    if (!ground) {
        return;
    }
    engine::Random& random = world().effects_random();
    // Rotation, texture, opacity and size are drawn in this order from the shared effects source.
    // Changing the order gives other decals for the same random sequence.
    const engine::Quat rotation = decal_rotation(random);
    const engine::TexturePtr& texture = pick(random, m_blood_textures);
    // Kept in the member and not in a local, because crater_blood paints with it later.
    m_decal_alpha = random.range(0.5f, 1.0f);
    const float size = random.range(5.0f, 15.0f);
    painter->paint(texture, *ground, decal_point(position), rotation, size, m_decal_alpha,
                   engine::DecalSides::front_only);
}

void sys::cam_shake(float value) {
    // Replaces the earlier value instead of adding to it, so two shakes at once do not build up.
    m_cam_shake = value;
}

// ---- unit HUDs -----------------------------------------------------------------------------

engine::SceneObject* sys::AddUnitHUD(const std::string& type) {
    // The type serves twice, as the object's name and as the component type. TakeUnitHUD later
    // finds waiting HUDs by that name.
    return &make_hud(world(), required(m_HUD_item, "unit HUD template"),
                     required(m_HUD_root, "unit HUD root"), type, type);
}

engine::SceneObject* sys::AddFortHUD(const std::string& type) {
    // Shares the root with the unit HUDs but has its own template, and its component is "fort"
    // whatever the type. The type only names the object.
    return &make_hud(world(), required(m_HUDFort_item, "fort HUD template"),
                     required(m_HUD_root, "unit HUD root"), type, "fort");
}

void sys::PrepareUnitHUDs(const std::string& type, std::size_t count) {
    auto named = [&type](const engine::Ref<engine::SceneObject>& hud) {
        return usable(hud) && hud->name() == type;
    };
    // Only waiting HUDs of this name count, not those lent out. With 2 waiting and a count of 5,
    // three are made; a second call with 5 then makes none.
    std::size_t waiting = static_cast<std::size_t>(
        std::count_if(m_waiting_huds.begin(), m_waiting_huds.end(), named));
    for (; waiting < count; ++waiting) {
        engine::SceneObject* hud = AddUnitHUD(type);
        // AddUnitHUD returns the HUD shown, so it must be hidden before it waits.
        hud->set_active(false);
        m_waiting_huds.emplace_back(hud);
        ++m_kept_huds_made;
    }
    // Room for every HUD made here or in TakeUnitHUD, so that giving them all back at once does
    // not make the list grow.
    m_waiting_huds.reserve(m_kept_huds_made);
}

// The latest given back of the name is taken first.
engine::SceneObject* sys::TakeUnitHUD(const std::string& type) {
    // Has to come before the search, which reads the name through each reference without checking
    // it.
    std::erase_if(m_waiting_huds, [](const auto& hud) { return !usable(hud); });
    auto named = std::find_if(m_waiting_huds.rbegin(), m_waiting_huds.rend(),
                              [&type](const auto& hud) { return hud->name() == type; });
    if (named == m_waiting_huds.rend()) {
        // No HUD of this name waits, so the latest of any name is taken and show_again renames it.
        // If this is the end as well, the list is empty and a new HUD is made.
        named = m_waiting_huds.rbegin();
    }
    if (named == m_waiting_huds.rend()) {
        m_waiting_huds.reserve(++m_kept_huds_made);
        return AddUnitHUD(type);
    }
    engine::SceneObject* hud = named->get();
    // A reverse iterator's base lies one past its element, so it is advanced first: for index 1 of
    // three, base() is 2 and next(named).base() is 1. The pointer is read beforehand because
    // erasing invalidates the iterator.
    m_waiting_huds.erase(std::next(named).base());
    show_again(*hud, required(m_HUD_item, "unit HUD template"), type);
    return hud;
}

// One given back twice waits once, so that it is never handed to two units.
void sys::GiveBackUnitHUD(engine::SceneObject& hud) {
    hud.set_active(false);
    const bool waiting = std::any_of(m_waiting_huds.begin(), m_waiting_huds.end(),
                                     [&hud](const auto& kept) { return kept.get() == &hud; });
    // A HUD being destroyed is hidden but not kept, so the list gains no entry that the next
    // TakeUnitHUD would have to drop.
    if (!waiting && !hud.is_destroying()) {
        m_waiting_huds.emplace_back(&hud);
    }
}

}  // namespace bulwark
