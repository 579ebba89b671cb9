// The rewarded-ad call of the game state.

#include <utility>

#include "core/plexa_ads_ctrl.h"
#include "core/sys.h"
#include "engine/base/log.h"

namespace bulwark {

// Hands both callbacks to the ad control when there is one. Without one it logs and calls
// on_failed, if set, before returning. The string is ignored.
void sys::ShowAd(const std::string&, std::function<void()> on_finished,
                 std::function<void()> on_failed) {
    if (PlexaAdsCtrl* ads = PlexaAdsCtrl::instance()) {
        ads->Play(std::move(on_finished), std::move(on_failed));
        return;
    }
    engine::DebugLog::write("ads: no ad control; the ad request fails");
    if (on_failed) {
        on_failed();
    }
}

}  // namespace bulwark
