#pragma once

#include <cstddef>
#include <vector>

#include "battle/defences/fort_base.h"
#include "battle/effects/shot_copies.h"
#include "core/message.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/object_heap.h"
#include "engine/math/vec.h"
#include "engine/physics/collider.h"

namespace bulwark {

class bullet_reserve;

// The machine-gun turret: each frame it turns to the nearest living zombie within its range
// and, while it has one, fires a bullet per interval from its muzzle, with a flash and a
// spent case. Its damage, interval and range come from the section "gun_fort_jiqiang", read
// once per object; its bullets are its own and reused once their flight is over.
class FortJiQiang : public FortBase, public IMessage {
    BULWARK_COMPONENT(FortJiQiang)

public:
    static constexpr const char* kSection = "gun_fort_jiqiang";
    // Made when it is set up, for its fire at its quickest: bullets in flight at once, and
    // flashes and spent cases shown at once.
    static constexpr int kBulletsAhead = 4;
    static constexpr int kFlashesAhead = 2;
    static constexpr int kCasesAhead = 4;

    bool m_fire = false;
    engine::ClipPtr m_shoot_audio;
    engine::Ref<engine::SceneObject> m_gun_fire_effect;
    engine::Ref<engine::SceneObject> m_gun_fire_root;
    engine::Ref<engine::SceneObject> m_bullet;
    engine::Ref<engine::SceneObject> m_bullet_case;
    // x: spread of a shot's heading in degrees.
    engine::Vec2 m_rand;
    bool m_start_fire = false;
    // In the object heap, as the turret is.
    std::vector<engine::Ref<engine::SceneObject>,
                engine::ObjectHeapAllocator<engine::Ref<engine::SceneObject>>>
        m_bullet_res;
    float static_design_interval = 0.0f;
    float design_interval = 0.0f;
    float m_fire_range = 0.0f;

    void visit_refs(engine::RefVisitor& v) override;

    // Only while active: "start_fire" and "end_fire".
    void message(const s_message& message) override;
    void net_message(const s_net_message&) override {}

    // The nearest living zombie in range: turns to it and sets m_fire.
    void AT();
    void add_bullet();
    void add_effect();
    engine::SceneObject* create_bullet();
    void end_fire();

protected:
    void on_start() override;
    void on_enable() override;
    void on_destroy() override;
    void update() override;

private:
    void make_shots_ahead();

    engine::Ref<bullet_reserve> m_reserve;
    shot_copies m_flash_copies;
    shot_copies m_case_copies;

    bool m_registered = false;
    // The aim's sphere query fills this every frame: room for a crowd, made at the start, and
    // for the level's whole crowd beside it.
    static constexpr std::size_t kFoundRoom = 256;
    std::vector<engine::Collider*> m_found;
};

}  // namespace bulwark
