#include "battle/drops/coin.h"

#include <bit>
#include <string_view>
#include <tuple>

#include "battle/units/unit_base.h"
#include "core/config.h"
#include "core/object_pool.h"
#include "core/sys.h"
#include "engine/base/json.h"
#include "engine/base/trace.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/world.h"

namespace bulwark {

namespace {

constexpr float kScatterMin = 0.2f;
constexpr float kScatterMax = 1.0f;
constexpr float kScatterHalfWidth = 0.5f;
// How fast the drop closes in on its target and how fast the scatter slides out, per second.
constexpr float kApproachRate = 10.0f;
constexpr float kSpinDegreesPerSecond = 360.0f;
// The blink period is this many frames per remaining second, so it speeds up towards the end.
constexpr float kBlinkFramesPerSecond = 8.0f;
// The one-shot source of the collection sound outlives the drop by this long.
constexpr float kSoundLife = 0.5f;
constexpr const char* kTrailPath = "GameObject/coin";
constexpr const char* kGuideMarkerName = "coin_guide_target";

// A "drop" line of the trace: a drop started, paid or gone unpaid, with what it pays.
void trace_drop(std::string_view event, const coin& drop) {
    if (!engine::Trace::active()) {
        return;
    }
    const engine::Vec3 at = drop.transform().position();
    engine::Trace::record("drop", engine::JsonObject()
                                      .field("event", event)
                                      .field("pays", drop.m_idDia ? "dia" : "gold")
                                      .field("value", drop.m_gold)
                                      .field("x", at.x)
                                      .field("z", at.z));
}

engine::SceneObject* player_object() {
    sys* game = sys::instance();
    return game ? game->m_player.get() : nullptr;
}

}  // namespace

const engine::MethodTable& coin::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("Init", &coin::Init)
                                                 .add("SetTagetPos", &coin::SetTagetPos);
    return table;
}

void coin::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_taget_tra);
    v(obj);
}

void coin::Init(bool isGuide) {
    read_config();
    engine::SceneObject* player = player_object();
    const unit_base* character = player ? player->get_component<unit_base>() : nullptr;
    m_target_dis = m_pick_up_range + (character ? character->m_receive_range : 0.0f);
    destroy_time = m_life;
    flicker_time = 0.0f;

    engine::Random& random = world().random();
    const float rx = random.range(-kScatterHalfWidth, kScatterHalfWidth);
    const float rz = random.range(-kScatterHalfWidth, kScatterHalfWidth);
    const float s = random.range(kScatterMin, kScatterMax);
    m_add_pos = engine::Vec3(rx, 0.0f, rz) * s;

    if (engine::Transform* trail_object = transform().find(kTrailPath)) {
        if (auto* trail = trail_object->object().get_component<engine::TrailRenderer>()) {
            trail->clear();
        }
    }
    if (engine::SceneObject* part = visible_part()) {
        part->set_active(true);
    }

    if (isGuide) {
        destroy_time = kGuideLife;
        m_taget_tra = guide_marker();
    } else {
        m_taget_tra = player;
    }
    trace_drop("drop", *this);
}

// A value that is no number or out of range is logged once and the drop's own is kept, as is
// one that is not there.
void coin::read_config() {
    const sys* game = sys::instance();
    if (m_config_read || !game || !game->m_config) {
        return;
    }
    m_config_read = true;
    const config& tables = *game->m_config;
    for (auto [key, field, above] : {std::tuple{"receive_range", &m_pick_up_range, false},
                                     std::tuple{"life", &m_life, true}}) {
        if (tables.get_config_value(kConfigSection, key) != config::kMissing) {
            tables.read(kConfigSection, key, *field, 0.0f, above);
        }
    }
}

void coin::SetTagetPos() {
    m_taget_tra = player_object();
}

void coin::update() {
    const float dt = world().clock().delta_time();
    engine::Vec3 position = transform().position();
    const engine::SceneObject* target = m_taget_tra.get();
    const float distance =
        target ? engine::Vec3::distance(position, target->transform().position()) : -1.0f;
    if (target && distance < kCollectDistance) {
        collect();
        return;
    }
    if (target && distance < m_target_dis) {
        position += (target->transform().position() - position) * (dt * kApproachRate);
    } else {
        m_add_pos -= m_add_pos * (dt * kApproachRate);
        position += m_add_pos;
    }
    // The turn reads the world rotation, still clean from the read of the position above; after
    // the move it would be worked out again (the two writes do not read each other).
    transform().set_rotation(spin_for(dt) * transform().rotation());
    transform().set_position(position);

    if (destroy_time > 0.0f) {
        destroy_time -= dt;
    }
    if (destroy_time <= 0.0f) {
        trace_drop("expire", *this);
        return_to_pool();
        return;
    }
    blink(dt);
}

// A turn about the world's up axis, as Transform::rotate makes it; the frame time is the same
// frame after frame, and so is the turn.
const engine::Quat& coin::spin_for(float dt) {
    if (!m_spin_known || std::bit_cast<std::uint32_t>(dt) != m_spin_dt) {
        m_spin = engine::Quat::euler(engine::Vec3(0.0f, kSpinDegreesPerSecond * dt, 0.0f));
        m_spin_dt = std::bit_cast<std::uint32_t>(dt);
        m_spin_known = true;
    }
    return m_spin;
}

// Leaving the pool's active set before paying is what keeps a drop from paying twice.
void coin::collect() {
    trace_drop("collect", *this);
    return_to_pool();
    sys* game = sys::instance();
    if (!game) {
        return;
    }
    if (m_audio) {
        game->play_sound(m_audio, kSoundLife);
    }
    if (m_idDia) {
        game->add_dia(m_gold);
    } else {
        game->add_gold(m_gold);
    }
}

void coin::return_to_pool() {
    return_to_parent_pool(object());
}

void coin::blink(float dt) {
    if (flicker_time > 0.0f) {
        flicker_time -= dt;
    }
    if (destroy_time <= kBlinkTime && flicker_time <= 0.0f) {
        if (engine::SceneObject* part = visible_part()) {
            part->set_active(!part->active_self());
        }
        flicker_time = destroy_time * kBlinkFramesPerSecond * dt;
    }
}

engine::SceneObject* coin::visible_part() {
    if (!obj && transform().child_count() > 0) {
        obj = &transform().child(0).object();
    }
    return obj.get();
}

// Shared by the drops of one pool, and gone with it.
engine::SceneObject* coin::guide_marker() {
    engine::Transform* parent = transform().parent();
    if (parent) {
        if (engine::Transform* found = parent->find(kGuideMarkerName)) {
            return &found->object();
        }
    } else if (engine::SceneObject* found = world().find(kGuideMarkerName)) {
        return found;
    }
    engine::SceneObject& marker =
        world().create_object(kGuideMarkerName, parent ? &parent->object() : nullptr);
    marker.transform().set_position(kGuideTarget);
    return &marker;
}

}  // namespace bulwark
