// The prompt toast of sys.

#include "core/sys.h"

#include "engine/scene/world.h"

namespace bulwark {

void sys::ShowPromptGUI(int) {
    // TODO(bulwark): PromptGUI::ShowPromptGUI
}

}  // namespace bulwark
