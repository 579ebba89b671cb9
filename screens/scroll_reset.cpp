/*
 * Rewinds the scroll view on enable and does nothing where the object has none.
 */
#include "screens/scroll_reset.h"

#include "engine/ui/ui_scroll_view.h"

namespace bulwark {

void scroll_reset::on_enable() {
    if (auto* view = get_component<engine::UiScrollView>()) {
        view->reset_position();
    }
}

}  // namespace bulwark
