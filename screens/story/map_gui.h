#pragma once

#include <deque>
#include <map>
#include <string>

#include "core/message.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace bulwark {

// The map of places. Opening and closing it run the scripts "player_openMap" and
// "player_closeMap" of the file "Start", which post "map_opened" and "map_closed" when the map
// may show and when it has gone; a place chosen meanwhile waits in a queue and its script
// starts once "map_closed" arrives, after which the chooser that opened the map comes back.
class map_gui : public engine::Component, public IMessage {
    BULWARK_COMPONENT(map_gui)
    BULWARK_METHODS()

public:
    static constexpr const char* kMapFile = "Start";
    static constexpr const char* kOpenScript = "player_openMap";
    static constexpr const char* kCloseScript = "player_closeMap";
    static constexpr const char* kUnknownPlaceLog = "地图配置错误";

    engine::Ref<engine::SceneObject> map_root;
    // Place name to script reference.
    std::map<std::string, std::string> map_message;
    // Script references of chosen places, played one per "map_closed".
    std::deque<std::string> map_click;
    // The last "show_prepare_gui" seen, posted again when the map has closed.
    message_ptr pre_prepare_message;

    void visit_refs(engine::RefVisitor& v) override;
    void message(const s_message& message) override;

    // "close" closes the map; any other name is a place.
    void click(engine::SceneObject* pressed);
    void Chose_place(const std::string& place);

protected:
    void on_start() override;
    void on_destroy() override;

private:
    void configure(const s_message& message);
    void closed();
    static void play(const std::string& file, const std::string& name);
};

}  // namespace bulwark
