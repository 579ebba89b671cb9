/*
 * Hurts zombies on the spikes in two steps: the trigger's enter event hits at once and files a
 * record, then update counts each record down and hits again. The enter event also charges the
 * spikes and may send them back to their pool. DiciData links these steps, and enabling the spikes
 * empties it, so records never carry over from an earlier use.
 */
#include "battle/defences/fort_dici.h"

#include <algorithm>

#include "battle/defences/fort_damage.h"
#include "battle/units/unit_base.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"

namespace bulwark {

void remove_first_record(std::vector<DiciData>& records, const engine::SceneObject& zombie) {
    // Erases at most one record, so a zombie that entered with two bodies keeps its second record
    // until that body leaves too.
    auto it = std::find_if(records.begin(), records.end(),
                           [&zombie](const DiciData& r) { return r.enemy.get() == &zombie; });
    if (it != records.end()) {
        records.erase(it);
    }
}

bool is_zombie_body(const engine::Collider& collider) {
    return collider.object().compare_tag("enemy") && !collider.is_trigger();
}

void FortDiCi::visit_refs(engine::RefVisitor& v) {
    FortBase::visit_refs(v);
    for (bulwark::DiciData& record : DiciData) {
        v(record.enemy);
    }
}

void FortDiCi::on_enable() {
    DiciData.clear();
    DiciData.reserve(kDiciDataRoom);
}

// Spikes already at 0 still hurt the zombie that steps on them before they go. Spikes still
// being placed are carried over the zombies and hurt none until fixed in place.
void FortDiCi::on_trigger_enter(engine::Collider& other) {
    if (!fort_IsStatic || !is_zombie_body(other)) {
        return;
    }
    if (auto* unit = other.object().get_component<unit_base>()) {
        defence_hit(*unit, fort_last, false, type_name());
    }
    cost_hp(fort_loss, false, false);
    // The floor at 0 lets the equality test below also catch a cost larger than the points left.
    if (fort_hp < 0) {
        fort_hp = 0;
    }
    if (fort_hp == 0) {
        RecyclingFort();
        DiciData.clear();
    } else {
        DiciData.emplace_back(&other.object(), kTickSeconds);
    }
}

void FortDiCi::on_trigger_exit(engine::Collider& other) {
    if (is_zombie_body(other)) {
        remove_first_record(DiciData, other.object());
    }
}

void FortDiCi::update() {
    FortBase::update();
    const float dt = world().clock().delta_time();
    // The index moves on only when the record stays: an erase shifts the next record into slot i.
    for (std::size_t i = 0; i < DiciData.size();) {
        bulwark::DiciData& record = DiciData[i];
        record.time -= dt;
        if (record.time > 0.0f) {
            ++i;
            continue;
        }
        record.time = kTickSeconds;
        // A zombie object that is gone leaves a null reference, and its record is dropped below.
        unit_base* unit = record.enemy ? record.enemy->get_component<unit_base>() : nullptr;
        if (unit) {
            defence_hit(*unit, fort_last, false, type_name());
        }
        if (!unit || unit->get_hp() <= 0) {
            DiciData.erase(DiciData.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

}  // namespace bulwark
