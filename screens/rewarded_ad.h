#pragma once

#include "core/plexa_ads_ctrl.h"
#include "core/sys.h"
#include "engine/scene/ref.h"

namespace bulwark {

// The prompt of a rewarded video that did not play to its end.
inline constexpr int kPromptAdFailed = 29;

// Shows a rewarded video for a panel: a finished one calls reward(panel) if the panel still
// exists; a skipped, failed or unready one shows prompt 29.
template <class Panel, class Reward>
void show_rewarded_ad(Panel& panel, Reward reward) {
    sys* game = sys::instance();
    if (!game) {
        return;
    }
    const engine::Ref<Panel> self(&panel);
    game->ShowAd(
        PlexaAdsCtrl::kPlacement,
        [self, reward] {
            if (self) {
                reward(*self.get());
            }
        },
        [] {
            if (sys* state = sys::instance()) {
                state->ShowPromptGUI(kPromptAdFailed);
            }
        });
}

}  // namespace bulwark
