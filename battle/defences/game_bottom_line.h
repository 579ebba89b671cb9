#pragma once

#include <vector>

#include "battle/defences/fort_base.h"
#include "core/message.h"
#include "core/message_records.h"
#include "core/message_types.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

namespace engine {
class MeshRenderer;
}  // namespace engine

namespace bulwark {

// The defence line at the near end of the battlefield: its hit points come from the level
// script and are reported to the battle HUD; when they run out the segments blow up one by
// one, the ruin shows and "game_over" follows unless a revive restored the line meanwhile.
class GameBottomLine : public FortBase, public IMessage {
    BULWARK_COMPONENT(GameBottomLine)

public:
    static constexpr float kSegmentBlastInterval = 0.3f;
    static constexpr float kGameOverDelay = 0.6f;
    // Explosions of the fall lie up to this far from their segment in x and z.
    static constexpr float kBlastScatter = 0.5f;

    // The segments, in the order in which they blow up.
    std::vector<engine::Ref<engine::MeshRenderer>> materials;
    // The ruin shown once the line has fallen.
    engine::Ref<engine::SceneObject> end_obj;

    void visit_refs(engine::RefVisitor& v) override;

    // A full reset to hp hit points (no upgrade bonus).
    void InitFortDate(int hp) override;
    // The line has no edit HUD.
    void HideHUD() override {}
    void ShowEidtHUD() override {}
    void OpenDestroyHUD() override {}
    void cost_hp(int value, bool explosion, bool double_damage) override;

    // "revive_player" restores the line to its maximum.
    void message(const s_message& message) override;
    void net_message(const s_net_message&) override {}

    engine::Routine BottonLineBoom();
    void BottonLineSink();

protected:
    void on_start() override;
    void on_destroy() override;
    void update() override;

private:
    void fall();
    void set_segments_bright(float value);
    void show_segments(bool shown);
    void post_hit_points();

    // The line's hit points as they change, posted a bite at a time.
    kept_messages m_hit_points{msg::update_bottom_line_ui, {.ints = 2}};
};

}  // namespace bulwark
