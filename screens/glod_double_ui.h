#pragma once

#include "core/message.h"
#include "engine/scene/component.h"

namespace bulwark {

// The gold-doubling offer of the bonus drone: the gold collected in the level, paid a second
// time after a rewarded ad. Gameplay stands at time scale 0 while it shows.
//
// It hears the bus only through the game state's handler list.
class GlodDoubleUI : public engine::Component, public IMessage {
    BULWARK_COMPONENT(GlodDoubleUI)
    BULWARK_METHODS()

public:
    static constexpr int kPromptRewardReceived = 17;
    static constexpr int kTextBack = 51;
    static constexpr int kTextDouble = 10;
    static constexpr int kTextCaption = 50;

    void message(const s_message& message) override;

    // "main", "double".
    void click(engine::SceneObject* pressed);
    void Opportunity();

protected:
    void on_start() override;
    void on_destroy() override;

private:
    void close();
};

}  // namespace bulwark
