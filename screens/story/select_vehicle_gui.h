#pragma once

#include <string>
#include <vector>

#include "core/message.h"
#include "engine/scene/component.h"

namespace bulwark {

// Three choices that fade and slide in one after another ("select_vehicle" carries their
// script references); its children "0", "1" and "2" are the choices, and the buttons
// "select_0", "select_1" and "select_2" pick one.
//
// It hears the bus only through the game state's handler list.
class select_vehicle_gui : public engine::Component, public IMessage {
    BULWARK_COMPONENT(select_vehicle_gui)
    BULWARK_METHODS()

public:
    static constexpr std::size_t kChoices = 3;
    static constexpr float kStagger = 0.2f;

    std::vector<std::string> m_vehicles;

    void message(const s_message& message) override;

    // "select_2" plays entry 2, "select_1" entry 1, any other entry 0.
    void click(engine::SceneObject* pressed);

protected:
    void on_destroy() override;
};

}  // namespace bulwark
