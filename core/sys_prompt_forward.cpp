// The prompt toast of sys.

#include <string>

#include "core/prompt_calls.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace bulwark {

void sys::ShowPromptGUI(int id) {
    auto* calls = world().find_service<prompt_calls>();
    // Without the service or a toast object the request ends as a log line, so callers such as
    // PuyActiveProps ask without checking first.
    if (!calls || !m_promptGUI.target()) {
        engine::DebugLog::write("sys: no prompt toast for prompt " + std::to_string(id));
        return;
    }
    calls->ShowPromptGUI(*this, id);
}

}  // namespace bulwark
