#pragma once

#include "core/message.h"
#include "engine/scene/ref.h"

namespace engine {
class SceneObject;
}

namespace bulwark {

class PromptGUI;

// The screen side of the prompt toast and the two-button box of sys. The game core is built
// below the screens, so the screens library provides its implementation as a world service at
// start-up; without one sys logs the request and shows nothing.
class prompt_calls {
public:
    virtual ~prompt_calls() = default;
    // Shows the language text of the id in the toast for its time. The toast is handed over as
    // the game state's reference, since only the screens know its class.
    virtual void ShowPromptGUI(const engine::Ref<PromptGUI>& toast, int id) = 0;
    // Hands the two-button box the message its OK posts; false when the object carries no
    // such box.
    virtual bool SetDoubleBoxMessage(engine::SceneObject& box, message_ptr msg) = 0;
};

}  // namespace bulwark
