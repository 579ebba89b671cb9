#pragma once

#include <cstddef>
#include <vector>

#include "battle/defences/fort_base.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

// A zombie inside a damage area and the seconds to its next tick (the spikes, the flame).
struct DiciData {
    DiciData(engine::SceneObject* zombie, float seconds) : enemy(zombie), time(seconds) {}

    engine::Ref<engine::SceneObject> enemy;
    float time;
};

// The records a damage area has room for when it is first shown: a crowd standing in it
// adds its records without taking the heap.
inline constexpr std::size_t kDiciDataRoom = 128;

// Ground spikes: a zombie stepping on them takes "last" at once and again every second while
// it stays; each zombie stepping on costs them "loss" hit points. They watch no destroyed
// flag: worn to 0, they go back to their pool at the next zombie's step.
class FortDiCi : public FortBase {
    BULWARK_COMPONENT(FortDiCi)

public:
    static constexpr float kTickSeconds = 1.0f;

    std::vector<bulwark::DiciData> DiciData;

    void visit_refs(engine::RefVisitor& v) override;

    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

protected:
    void on_enable() override;
    void update() override;
};

// Removes the first record of the zombie; none when it has none.
void remove_first_record(std::vector<DiciData>& records, const engine::SceneObject& zombie);

// A solid (non-trigger) collider of a zombie.
bool is_zombie_body(const engine::Collider& collider);

}  // namespace bulwark
