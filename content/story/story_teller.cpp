/*
 * Turns the panel parts of level scripts into bus messages. A "play_director" message leads the
 * teller to the script's XML, where each part of a known type becomes one message, posted in the
 * script's order. The map stage keeps the reference of a pressed place until the map's closing
 * message comes back over the bus, and then has the teller tell it. The highlight stands apart and
 * just sets a shader value on hover.
 */
#include "content/story/story_teller.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "core/config.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/res/xml.h"
#include "screens/story/map_gui.h"
#include "screens/story/script_reference.h"
#include "screens/story/story_panel.h"

namespace bulwark::content {

namespace {

// A type missing here is skipped by tell. The size must equal the number of entries: a larger one
// would leave empty names at the end, and a part without a type would then match.
constexpr std::array<std::string_view, 17> kPanelMessages = {
    msg::show_speak_text,   msg::hide_speak_text,   msg::select_text_2,   msg::select_text_3,
    msg::show_prepare_gui,  msg::show_prepare_gui2, msg::show_casino_gui, msg::config_map_gui,
    msg::show_map_gui,      msg::select_vehicle,    msg::wait_gui,        msg::wait_gui_direct,
    msg::cam_mask,          msg::shake_ui,          msg::show_head_point, msg::hide_head_point,
    msg::show_select_dialog};

bool is_panel_message(std::string_view type) {
    for (std::string_view known : kPanelMessages) {
        if (known == type) {
            return true;
        }
    }
    return false;
}

// Reads v0, v1 and so on up to the first number that is absent, so a gap ends the list: with v0,
// v1 and v3 given, v3 is lost.
std::vector<std::string> arguments(const engine::XmlElement& part) {
    std::vector<std::string> out;
    for (int i = 0;; ++i) {
        // Appended rather than added: GCC 12 warns falsely about "v" + text when optimising.
        std::string name = "v";
        name.append(std::to_string(i));
        auto value = part.attribute(name);
        if (!value) {
            return out;
        }
        out.emplace_back(*value);
    }
}

message_ptr script_message(const std::string& reference) {
    message_ptr message = make_message(msg::play_director);
    // "story,opening" becomes the two texts "story" and "opening", and further pieces are dropped.
    // A reference without a comma is kept as a single text.
    const std::vector<std::string> parts = split_text(reference, ',');
    message->m_string = parts.size() >= 2 ? std::vector<std::string>{parts[0], parts[1]}
                                          : std::vector<std::string>{reference};
    return message;
}

// Moves the first argument into floats[0]; false when it is no number.
bool leading_number(message_ptr& message) {
    auto& texts = message->m_string;
    float value = 0.0f;
    if (texts.empty()) {
        return false;
    }
    const char* end = texts[0].data() + texts[0].size();
    auto [stop, error] = std::from_chars(texts[0].data(), end, value);
    // The whole text has to be the number: "2.5" passes, while "2.5s" stops early and is refused.
    // The parser also takes "inf" and "nan", which the finite check turns away. The message is
    // still unchanged at this point.
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        return false;
    }
    message->m_floats = {value};
    // The remaining texts move up by one, so for "wait_gui" the caption from v1 is now the first
    // text.
    texts.erase(texts.begin());
    return true;
}

// Null tells the caller to post nothing for this part. A dialog with fewer than three arguments
// still goes out, but with its texts alone and no script messages.
message_ptr panel_message(const engine::XmlElement& part, const std::string& type) {
    message_ptr message = make_message(type);
    message->m_string = arguments(part);
    if (type == msg::wait_gui || type == msg::shake_ui) {
        if (!leading_number(message)) {
            engine::DebugLog::write("story_teller: \"" + type +
                                    "\" needs seconds or a strength "
                                    "first; skipped");
            return nullptr;
        }
    } else if (type == msg::show_select_dialog && message->m_string.size() >= 3) {
        message->m_object = {script_message(message->m_string[1]),
                             script_message(message->m_string[2])};
        // Cut down after both references have been read, which leaves just the question.
        message->m_string.resize(1);
    }
    return message;
}

}  // namespace

void story_teller::on_start() {
    join_bus(*this);
}

void story_teller::on_destroy() {
    leave_bus(*this);
}

void story_teller::message(const s_message& message) {
    if (message.m_type != msg::play_director || message.m_string.empty()) {
        return;
    }
    const auto& s = message.m_string;
    // The comma decides before the count does: a first text such as "gaze,agree" is split even if
    // a second text follows, and that second text is then ignored.
    if (s[0].find(',') == std::string::npos && s.size() >= 2) {
        tell(s[0], s[1]);
        return;
    }
    const std::vector<std::string> parts = split_text(s[0], ',');
    if (parts.size() >= 2) {
        tell(parts[0], parts[1]);
    }
}

bool story_teller::tell(const std::string& file, const std::string& script) {
    // A missing game state, config or asset each ends as an empty optional, so one test below
    // covers them along with text that does not parse.
    const sys* game = sys::instance();
    const config* tables = game ? game->m_config.get() : nullptr;
    const std::optional<std::string> text =
        tables ? tables->GetTextAsset("config/" + file) : std::nullopt;
    std::optional<engine::XmlDocument> document =
        text ? engine::XmlDocument::parse(*text) : std::nullopt;
    if (!document || document->root().name() != "root") {
        return false;
    }
    const engine::XmlElement element = document->root().child(script);
    if (!element) {
        return false;
    }
    // Parts of other types are passed over without ending the script, so the result is true even
    // when nothing was posted.
    for (const engine::XmlElement& part : element.children("part")) {
        const std::string type(part.attribute("type").value_or(""));
        if (!is_panel_message(type)) {
            continue;
        }
        if (message_ptr message = panel_message(part, type)) {
            cmessage_center::post(std::move(message));
        }
    }
    return true;
}

const engine::MethodTable& map_stage::method_table() {
    static const engine::MethodTable table =
        engine::MethodTable(&engine::Component::method_table()).add("click", &map_stage::click);
    return table;
}

void map_stage::on_start() {
    join_bus(*this);
}

void map_stage::on_destroy() {
    leave_bus(*this);
}

void map_stage::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_teller);
}

void map_stage::message(const s_message& message) {
    if (message.m_type == msg::show_map_gui) {
        // Opening needs no state, but closing acts just when a place was chosen; after a plain
        // "close" m_chosen is empty and no script is told.
        cmessage_center::post(make_message(msg::map_opened));
    } else if (message.m_type == msg::map_closed && !m_chosen.empty()) {
        const std::vector<std::string> parts = split_text(m_chosen, ',');
        if (parts.size() >= 2 && m_teller) {
            m_teller->tell(parts[0], parts[1]);
        }
        // Cleared even if nothing could be told, so a later closing does not repeat an old choice.
        m_chosen.clear();
    }
}

// A known place stores its reference and "close" without an entry stores an empty text; both then
// close the map. If the press or map_gui is missing, m_chosen keeps its value and the closing is
// still posted.
void map_stage::click(engine::SceneObject* pressed) {
    const auto* map = get_component<map_gui>();
    if (pressed && map) {
        auto place = map->map_message.find(pressed->name());
        if (place == map->map_message.end() && pressed->name() != "close") {
            return;  // map_gui stays open on a place it does not know
        }
        // Must be set before the post below, since the handler for "map_closed" reads it.
        m_chosen = place == map->map_message.end() ? std::string() : place->second;
    }
    cmessage_center::post(make_message(msg::map_closed));
}

const engine::MethodTable& gaze_highlight::method_table() {
    static const engine::MethodTable table = engine::MethodTable(&engine::Component::method_table())
                                                 .add("hover", &gaze_highlight::hover)
                                                 .add("unhover", &gaze_highlight::unhover);
    return table;
}

void gaze_highlight::hover(engine::SceneObject*) {
    if (auto* renderer = get_component<engine::MeshRenderer>()) {
        renderer->material().set_float("_bright", m_bright);
    }
}

void gaze_highlight::unhover(engine::SceneObject*) {
    if (auto* renderer = get_component<engine::MeshRenderer>()) {
        // Goes back to 0 and not to a remembered value, so any other brightness set on this
        // material is lost when the hover ends.
        renderer->material().set_float("_bright", 0.0f);
    }
}

}  // namespace bulwark::content
