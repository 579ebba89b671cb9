/*
 * Opens and closes the map by playing director scripts, and starts the script of a place picked on
 * it. A pick does not start its script directly: Chose_place queues it in map_click and plays the
 * close script, and closed starts it once map_closed arrives. pre_prepare_message holds the latest
 * show_prepare_gui message, which closed posts again unless a pick has dropped it. configure
 * supplies the table of places that picks are looked up in.
 */
#include "screens/story/map_gui.h"

#include "core/director.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "engine/base/log.h"
#include "screens/story/script_reference.h"
#include "screens/story/story_panel.h"

namespace bulwark {

namespace {

constexpr const char* kPanel = "map_gui";

}  // namespace

const engine::MethodTable& map_gui::method_table() {
    static const engine::MethodTable table =
        engine::MethodTable(&engine::Component::method_table()).add("click", &map_gui::click);
    return table;
}

void map_gui::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(map_root);
}

void map_gui::on_start() {
    join_bus(*this);
}

void map_gui::on_destroy() {
    leave_bus(*this);
}

void map_gui::play(const std::string& file, const std::string& name) {
    if (director* d = director::GetInstance()) {
        d->play_director(file, name, true, false);
    } else {
        engine::DebugLog::write(std::string(kPanel) + ": no director to play " + file + "," + name);
    }
}

void map_gui::message(const s_message& message) {
    const std::string& type = message.m_type;
    if (type == msg::show_map_gui) {
        play(kMapFile, kOpenScript);
    } else if (type == msg::map_opened) {
        if (map_root) {
            map_root->set_active(true);
        }
    } else if (type == msg::map_closed) {
        closed();
    } else if (type == msg::config_map_gui) {
        configure(message);
    } else if (type == msg::show_prepare_gui) {
        // The message is needed after this call returns, so a share of it is kept; a later one
        // takes its place.
        pre_prepare_message = message.share();
    }
}

void map_gui::configure(const s_message& message) {
    for (const std::string& text : message.m_string) {
        const std::vector<std::string> parts = split_text(text, ';');
        if (parts.size() < 2) {
            engine::DebugLog::write(std::string(kPanel) + ": the entry \"" + text +
                                    "\" has no ';' between its place and script; skipped");
            continue;
        }
        // A place named again takes the later script, and places this message does not name keep
        // theirs, because the table is not cleared first.
        map_message.insert_or_assign(parts[0], parts[1]);
    }
}

void map_gui::closed() {
    // One script starts per close; with two queued, the second waits for the next map_closed.
    if (!map_click.empty()) {
        const std::vector<std::string> parts = split_text(map_click.front(), ',');
        // A reference "a,b" plays script b of file a. One without a comma is still popped below,
        // so it cannot block the entries behind it.
        if (parts.size() < 2) {
            engine::DebugLog::write(std::string(kPanel) + ": the script reference \"" +
                                    map_click.front() + "\" has no comma; nothing started");
        } else {
            play(parts[0], parts[1]);
        }
        map_click.pop_front();
    }
    if (pre_prepare_message) {
        cmessage_center::post(pre_prepare_message);
    }
}

void map_gui::click(engine::SceneObject* pressed) {
    if (!pressed) {
        return;
    }
    if (pressed->name() == "close") {
        if (map_root) {
            map_root->set_active(false);
        }
        // Nothing is queued here and pre_prepare_message is left set, so closing without a pick
        // leads back to the stored prepare message.
        play(kMapFile, kCloseScript);
    } else {
        Chose_place(pressed->name());
    }
}

void map_gui::Chose_place(const std::string& place) {
    auto found = map_message.find(place);
    if (found == map_message.end()) {
        engine::DebugLog::write(kUnknownPlaceLog);
        return;
    }
    map_click.push_back(found->second);
    if (map_root) {
        map_root->set_active(false);
    }
    play(kMapFile, kCloseScript);
    // The chosen place has its own script to run, so the stored prepare message is dropped and
    // closed has nothing to post after it.
    pre_prepare_message.reset();
}

}  // namespace bulwark
