/*
 * Plays scripts written in XML: a script is a list of parts, and a part names a command that msg
 * looks up and runs, mostly as a call into the game state. play_director makes a script current;
 * file_of parses a file once and keeps its scripts loaded, so a later play can just reset one
 * through replay. update then steps the current script, either by countdown or one part after
 * another, unless the game is loading or paused. Messages from the bus start, replace or stop
 * scripts. A running part may itself replace m_director, so the stepping code holds its own shared
 * pointers.
 */
#include "core/director.h"

#include <algorithm>
#include <map>
#include <string>

#include "core/config.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/parse.h"
#include "core/sys.h"
#include "engine/base/guard.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/scene/world.h"
#include "engine/services/device.h"

namespace bulwark {

namespace {

void log_line(const std::string& text) {
    engine::DebugLog::write(text);
}

std::string indexed_name(int i) {
    return "v" + std::to_string(i);
}

}  // namespace

// Set by on_create for the director that stays, and cleared by on_destroy only when that same one
// goes.
engine::Ref<director> director::_instance;

// ---- ordering ----------------------------------------------------------------------------

int MessageCompare::Compare(const s_message& a, const s_message& b) {
    if (a.time != b.time) {
        return a.time > b.time ? 1 : -1;
    }
    // load_part numbers timed parts in file order, so equal delays keep that order: delays 2, 1, 1
    // get the numbers 0, 1, 2 and sort as 1, 2, 0.
    if (a.m_guid != b.m_guid) {
        return a.m_guid > b.m_guid ? 1 : -1;
    }
    return 0;
}

// ---- commands ----------------------------------------------------------------------------

struct director::Command {
    // How many texts the command reads; a part with fewer is logged and consumed.
    std::size_t arguments;
    // The handler, called on the current director by msg once the argument count has been checked.
    void (director::*run)(const s_message&);
};

// Names match exactly, case and spelling included. The number beside a handler has to cover the
// highest index it reads from m_string, because the handlers index without a check of their own.
// The map is built on the first call and then kept, so the returned pointers stay valid.
const director::Command* director::find_command(std::string_view name) {
    static const std::map<std::string_view, Command, std::less<>> commands{
        {"play_director", {1, &director::cmd_play_director}},
        {"ins_unit", {6, &director::cmd_ins_unit}},
        {"InitLevelEnemyNum", {2, &director::cmd_init_level_enemy_num}},
        {"InitPlayerData", {0, &director::cmd_init_player_data}},
        {"Intermission", {3, &director::cmd_intermission}},
        {"InitLevelGlod", {1, &director::cmd_init_level_glod}},
        {"End_Game", {0, &director::cmd_end_game}},
        {"AllEnemyNum", {1, &director::cmd_all_enemy_num}},
        {"InitButtomLine", {1, &director::cmd_init_buttom_line}},
        {"InitScenesFort", {3, &director::cmd_init_scenes_fort}},
        {"InitScenesSurviving", {3, &director::cmd_init_scenes_surviving}},
        {"InitScenesActiveFort", {3, &director::cmd_init_scenes_active_fort}},
        {"InitScenesActiveSurviving", {3, &director::cmd_init_scenes_active_surviving}},
        {"InitScenes", {1, &director::cmd_init_scenes}},
        {"AllLevelNum", {1, &director::cmd_all_level_num}},
        {"CurrentLevelNum", {1, &director::cmd_current_level_num}},
        {"GameGuide", {0, &director::cmd_game_guide}},
        {"PauseDirector", {0, &director::cmd_pause_director}},
        {"ContinueDirector", {0, &director::cmd_continue_director}},
        {"PauseGame", {0, &director::cmd_pause_game}},
        {"StopPlayerDirector", {0, &director::cmd_stop_player_director}},
        {"StopAllEnemyDirector", {0, &director::cmd_stop_all_enemy_director}},
        {"StartAllEnemyDirector", {0, &director::cmd_start_all_enemy_director}},
        {"SetPlayerRect", {4, &director::cmd_set_player_rect}},
        {"GuideIntermission", {3, &director::cmd_guide_intermission}},
        {"GuideGlodIntermission", {3, &director::cmd_guide_glod_intermission}},
        {"GuideDefineFort", {0, &director::cmd_guide_define_fort}},
        {"ShowIntermissionUI", {3, &director::cmd_show_intermission_ui}},
        {"StopBattleUICountdown", {0, &director::cmd_stop_battle_ui_countdown}},
        {"EndEditModel", {0, &director::cmd_end_edit_model}},
        {"StartEditModel", {0, &director::cmd_start_edit_model}},
        {"OpenSurviving", {0, &director::cmd_open_surviving}},
        {"HideFort", {0, &director::cmd_hide_fort}},
        {"HideBattleUI", {0, &director::cmd_hide_battle_ui}},
        {"HideIntermission", {0, &director::cmd_hide_intermission}},
    };
    auto found = commands.find(name);
    return found == commands.end() ? nullptr : &found->second;
}

bool director::msg(s_message& part) {
    // Marked as consumed before anything can go wrong, so an unknown, short or failing part is not
    // tried again; step_timed erases timed parts by this flag.
    part.m_remove = true;
    trace_part(part);
    const Command* command = find_command(part.m_type);
    // Quiet on purpose of the return value alone: misspelt types are reported when a script is
    // loaded, by report_unknown_types.
    if (!command) {
        return true;
    }
    // Surplus texts are allowed; only too few stop the part, since the handler would read past the
    // end.
    if (part.m_string.size() < command->arguments) {
        log_line("director: part \"" + part.m_type + "\" needs " +
                 std::to_string(command->arguments) + " arguments, has " +
                 std::to_string(part.m_string.size()) + "; skipped");
        return true;
    }
    engine::guarded([&] { return "director part \"" + part.m_type + "\" of " + part.m_where; },
                    [&] { (this->*(command->run))(part); });
    return true;
}

void director::trace_part(const s_message& part) {
    // Asked first so that the JSON object is not built for every part while tracing is off.
    if (engine::Trace::active()) {
        engine::Trace::record(
            "director",
            engine::JsonObject().field("type", part.m_type).field("strings", part.m_string));
    }
}

// Throws instead of returning null, so a handler can use the reference directly; msg runs the
// handlers inside engine::guarded.
sys& director::game() {
    sys* game = sys::instance();
    if (!game) {
        throw std::runtime_error("no game state (sys)");
    }
    return *game;
}

void director::post(kept_messages& records) {
    cmessage_center::post(records.take());
}

void director::cmd_play_director(const s_message& part) {
    play_from(part);
}

void director::cmd_ins_unit(const s_message& part) {
    const auto& s = part.m_string;
    // The level's extras count as 0 when they are no integer, as the scripts have it.
    auto or_zero = [&](std::size_t i) {
        if (std::optional<int> value = parse_int(s[i])) {
            return *value;
        }
        log_line(std::string(kMissingFileLog) + " " + part.m_where + ": ins_unit v" +
                 std::to_string(i) + " \"" + s[i] + "\" is not an integer; 0 is used");
        return 0;
    };
    sys& g = game();
    // The first two texts have no fallback: one that is no integer makes to_int throw, and then
    // neither a unit is made nor the enemy count changed. C++ leaves the order of argument
    // evaluation open, so messages from or_zero may come in any order.
    g.InstantiateZombie(to_int(s[0]), to_int(s[1]), or_zero(2), or_zero(3), or_zero(4), or_zero(5));
    g.ChangeRemainingEnemy();
}

void director::cmd_init_level_enemy_num(const s_message& part) {
    game().InitLevelEnemyNum(to_int(part.m_string[0]), to_int(part.m_string[1]));
}

void director::cmd_init_player_data(const s_message&) {
    game().InitPlayerData();
}

void director::cmd_intermission(const s_message& part) {
    const auto& s = part.m_string;
    // Only the number 1 switches the flag on; 0 and 2 both give false. The guide variants and
    // ShowIntermissionUI read their second text the same way.
    start_routine(game().Intermission(to_int(s[0]), to_int(s[1]) == 1, s[2]));
}

void director::cmd_init_level_glod(const s_message& part) {
    int gold = to_int(part.m_string[0]);
    // A text of "-50" is reported and becomes 0, so set_gold gets no negative amount from a
    // script.
    if (gold < 0) {
        log_line(std::string(kMissingFileLog) + " " + part.m_where + ": InitLevelGlod v0 \"" +
                 part.m_string[0] + "\" is below 0; 0 is used");
        gold = 0;
    }
    game().set_gold(gold);
}

void director::cmd_end_game(const s_message&) {
    // Started as a routine of this component, so a restart_game message, which stops its routines,
    // also ends this one.
    start_routine(game().EndGame());
}

void director::cmd_all_enemy_num(const s_message& part) {
    game().SetRemainingEnemy(to_int(part.m_string[0]));
}

void director::cmd_init_buttom_line(const s_message& part) {
    game().InitButtomLine(to_int(part.m_string[0]));
}

void director::cmd_init_scenes_fort(const s_message& part) {
    const auto& s = part.m_string;
    // The last argument is what separates the fort commands from the surviving ones; the two
    // Active handlers below make the same distinction on InitActivefortObject.
    game().InitfortObject(to_int(s[0]), to_int(s[1]), to_int(s[2]), true);
}

void director::cmd_init_scenes_surviving(const s_message& part) {
    const auto& s = part.m_string;
    game().InitfortObject(to_int(s[0]), to_int(s[1]), to_int(s[2]), false);
}

void director::cmd_init_scenes_active_fort(const s_message& part) {
    const auto& s = part.m_string;
    game().InitActivefortObject(to_int(s[0]), to_int(s[1]), to_int(s[2]), true);
}

void director::cmd_init_scenes_active_surviving(const s_message& part) {
    const auto& s = part.m_string;
    game().InitActivefortObject(to_int(s[0]), to_int(s[1]), to_int(s[2]), false);
}

void director::cmd_init_scenes(const s_message& part) {
    game().InitScenes(part.m_string[0]);
}

void director::cmd_all_level_num(const s_message& part) {
    game().AllLevelNum(part.m_string[0]);
}

void director::cmd_current_level_num(const s_message& part) {
    game().CurrentLevelNum(part.m_string[0]);
}

void director::cmd_game_guide(const s_message& part) {
    // Hands over the whole list, which may be empty, since the command table demands no texts for
    // it.
    game().GameGuide(part.m_string);
}

void director::cmd_pause_director(const s_message&) {
    // update returns early while this is set, so no later part of the script is reached, not even
    // a ContinueDirector part; the pause has to be lifted from elsewhere, for instance by a
    // finish_director message.
    game().m_pause = true;
}

void director::cmd_continue_director(const s_message&) {
    game().ContinueDirector();
}

void director::cmd_pause_game(const s_message&) {
    // Leaves m_pause alone, so the check in update does not hold the script back, and a sequential
    // script needs no clock to advance.
    world().clock().set_time_scale(0.0f);
}

void director::cmd_stop_player_director(const s_message&) {
    game().StopPlayerDirector();
}

void director::cmd_stop_all_enemy_director(const s_message&) {
    sys& g = game();
    // A copy: switching a unit off may change the registry.
    const auto units = g.m_units;
    for (const auto& unit : units) {
        if (unit && unit->compare_tag("enemy")) {
            g.SetUnitBehaviour(*unit, false);
        }
    }
}

void director::cmd_start_all_enemy_director(const s_message&) {
    game().StartAllEnemyDirector();
}

void director::cmd_set_player_rect(const s_message& part) {
    const auto& s = part.m_string;
    game().SetPlayerRect(to_float(s[0]), to_float(s[1]), to_float(s[2]), to_float(s[3]));
}

void director::cmd_guide_intermission(const s_message& part) {
    const auto& s = part.m_string;
    start_routine(game().GuideIntermission(to_int(s[0]), to_int(s[1]) == 1, s[2]));
}

void director::cmd_guide_glod_intermission(const s_message& part) {
    const auto& s = part.m_string;
    start_routine(game().GuideGlodIntermission(to_int(s[0]), to_int(s[1]) == 1, s[2]));
}

void director::cmd_guide_define_fort(const s_message&) {
    game().GuideDefineFort();
}

void director::cmd_show_intermission_ui(const s_message& part) {
    const auto& s = part.m_string;
    game().ShowIntermissionUI(to_int(s[0]), to_int(s[1]) == 1, s[2]);
}

void director::cmd_stop_battle_ui_countdown(const s_message&) {
    game().StopBattleUICountdown();
}

void director::cmd_end_edit_model(const s_message&) {
    game().EndEditModel();
}

void director::cmd_start_edit_model(const s_message&) {
    game().StartEditModel();
}

void director::cmd_open_surviving(const s_message&) {
    game().OpenSurviving();
}

void director::cmd_hide_fort(const s_message&) {
    // The three Hide commands send kept records over the message bus and do not call game(), so
    // they work without a sys.
    post(m_hide_fort);
}

void director::cmd_hide_battle_ui(const s_message&) {
    post(m_hide_battle_ui);
}

void director::cmd_hide_intermission(const s_message&) {
    post(m_hide_intermission);
}

// ---- loading -----------------------------------------------------------------------------

void director::play_director(std::string_view reference) {
    std::size_t comma = reference.find(',');
    if (comma == std::string_view::npos) {
        log_line("director: script reference \"" + std::string(reference) +
                 "\" has no comma; ignored");
        return;
    }
    std::string_view rest = reference.substr(comma + 1);
    std::string file(reference.substr(0, comma));
    // Takes the text up to a second comma, if there is one: "level,wave,x" gives the file "level"
    // and the script "wave", and the rest is dropped.
    std::string name(rest.substr(0, rest.find(',')));
    play_director(file, name);
}

// Accepts a reference either as two texts, file and script, or as one text "file,script". It
// serves bus messages and play_director parts alike.
void director::play_from(const s_message& message) {
    const auto& s = message.m_string;
    if (s.empty()) {
        log_line("director: \"" + message.m_type + "\" without a script reference; ignored");
    } else if (s[0].find(',') == std::string::npos && s.size() >= 2) {
        // Reached only when the first text has no comma; with a comma there, the first text alone
        // decides and the second is ignored. A lone text without a comma goes to the other form,
        // which logs it.
        play_director(s[0], s[1]);
    } else {
        play_director(s[0]);
    }
}

// Makes the named script current. With cnew, or when nothing is current, it starts from a kept or
// new script; otherwise it appends the parts to the current one, after emptying that when clear is
// set. If the file, its root or the script cannot be found, m_director is left as it was.
void director::play_director(const std::string& file, const std::string& name, bool cnew,
                             bool clear) {
    const kept_file* kept = file_of(file);
    if (!kept) {
        return;
    }
    m_xml = kept->document;
    engine::XmlElement root = m_xml->root();
    if (root.name() != "root") {
        log_line(std::string(kMissingFileLog) + file + ": root element is <" + root.name() +
                 ">, not <root>");
        return;
    }
    engine::XmlElement script_element = root.child(name);
    if (!script_element) {
        log_line(std::string(kMissingScriptLog) + name);
        return;
    }
    const bool fresh = cnew || !m_director;
    // A record exists only for a script that loaded without complaint. One with faults is loaded
    // anew at each play, with logging on, so that its faults are reported each time it is played.
    if (const kept_script* script = fresh ? find_script(*kept, name) : nullptr;
        script && script->record) {
        m_director = replay(*script);
        return;
    }
    std::shared_ptr<s_director> script = fresh ? std::make_shared<s_director>() : m_director;
    if (clear) {
        *script = s_director{};
    }
    // When appending, the new parts join those still waiting, and the sort below merges their
    // delays into one order.
    load_parts(*m_xml, script_element, file, name, *script, true);
    report_unknown_types(*script);
    sort_timed(*script);
    m_director = std::move(script);
}

const director::kept_file* director::file_of(const std::string& file) {
    sys* g = sys::instance();
    config* tables = g ? g->m_config.get() : nullptr;
    // Checked before the kept files, so without a configuration even a file parsed earlier is not
    // returned.
    if (!tables) {
        log_line(std::string(kMissingFileLog) + file + " (no configuration to load it from)");
        return nullptr;
    }
    for (const kept_file& kept : m_files) {
        if (kept.file == file) {
            return &kept;
        }
    }
    // A failed load is not remembered, so a missing or unreadable file is looked up and logged
    // again on the next request.
    std::optional<std::string> text = tables->GetTextAsset("config/" + file);
    if (!text) {
        log_line(std::string(kMissingFileLog) + file);
        return nullptr;
    }
    std::string error;
    auto document = engine::XmlDocument::parse(*text, &error);
    if (!document) {
        log_line(std::string(kMissingFileLog) + " config/" + file + ".xml " + error);
        return nullptr;
    }
    // Added only after the parse succeeded, so m_files holds no entry without a document.
    kept_file& kept = m_files.emplace_back();
    kept.file = file;
    kept.document = std::make_shared<const engine::XmlDocument>(std::move(*document));
    keep_scripts(kept);
    return &kept;
}

// Every script of the file is loaded with it, so that a wave starting later reads nothing. A
// name standing for several scripts plays the first, as root.child finds it.
void director::keep_scripts(kept_file& kept) {
    engine::XmlElement root = kept.document->root();
    // Such a file is kept without scripts; play_director makes the same check and logs it.
    if (root.name() != "root") {
        return;
    }
    for (const engine::XmlElement& element : root.children()) {
        std::string name = element.name();
        if (find_script(kept, name)) {
            continue;
        }
        // record stays null unless the script turns out to have nothing to report, which is how
        // play_director recognises one it can replay.
        kept_script script{std::move(name), {}, {}, nullptr};
        // Loaded with logging off: a script that is never played should not fill the log, and
        // play_director reports the faults when it is.
        const bool clean =
            load_parts(*kept.document, element, kept.file, script.name, script.loaded, false);
        if (clean && !reports_unknown_types(script.loaded)) {
            // Has to come before the delays are collected, because replay matches delays[i] with
            // time_lists[i] by position.
            sort_timed(script.loaded);
            for (const message_ptr& part : script.loaded.time_lists) {
                script.delays.push_back(part->time);
            }
            // The record has lists of its own but points to the same parts as loaded, so running
            // it changes the parts' times and flags while the lists in loaded stay complete.
            script.record = std::make_shared<s_director>(script.loaded);
        }
        kept.scripts.push_back(std::move(script));
    }
}

const director::kept_script* director::find_script(const kept_file& kept, std::string_view name) {
    for (const kept_script& script : kept.scripts) {
        if (script.name == name) {
            return &script;
        }
    }
    return nullptr;
}

// Rewinds a kept script without reading XML. Running it erased timed parts from the record, moved
// pos, and changed the parts themselves, so all of these are put back. The same object is returned
// each time, so replaying the script that is already current restarts it in place.
std::shared_ptr<s_director> director::replay(const kept_script& script) {
    s_director& record = *script.record;
    record.is_time_pos = script.loaded.is_time_pos;
    record.lists = script.loaded.lists;
    record.time_lists = script.loaded.time_lists;
    record.pos = 0;
    for (const message_ptr& part : record.lists) {
        part->m_remove = false;
    }
    for (std::size_t i = 0; i < record.time_lists.size(); ++i) {
        record.time_lists[i]->m_remove = false;
        // A part that began at 5 and was counted down to just below 0 gets its 5 back from the
        // saved delays.
        record.time_lists[i]->time = script.delays[i];
    }
    return script.record;
}

bool director::load_parts(const engine::XmlDocument& document, const engine::XmlElement& element,
                          const std::string& file, const std::string& name, s_director& script,
                          bool log) {
    bool clean = true;
    int index = 0;
    for (const engine::XmlElement& part_element : element.children("part")) {
        // The place is worked out for skipped parts too, so "part #2" is the third part element of
        // the script, whether or not the earlier ones loaded.
        const std::string part_where = "config/" + file + ".xml line " +
                                       std::to_string(document.line_of(part_element)) + " (" +
                                       name + " part #" + std::to_string(index++) + ")";
        bool timed = false;
        // The number of timed parts so far becomes the part's tie-breaker for equal delays.
        message_ptr part =
            load_part(part_element, part_where, script.time_lists.size(), timed, clean, log);
        if (!part) {
            continue;
        }
        // The last part loaded decides which of the two lists update plays, so a script is
        // expected to carry delays on all of its parts or on none.
        script.is_time_pos = timed;
        (timed ? script.time_lists : script.lists).push_back(std::move(part));
    }
    return clean;
}

void director::sort_timed(s_director& script) {
    // step_timed looks only at the front of the list, so the shortest delay must stand first.
    // Sequential parts keep the file's order.
    if (script.is_time_pos) {
        std::stable_sort(script.time_lists.begin(), script.time_lists.end(),
                         [](const message_ptr& a, const message_ptr& b) {
                             return MessageCompare::Compare(*a, *b) < 0;
                         });
    }
}

// A part whose type is no command does nothing; in a level script that is a misspelling to
// report. A script none of whose parts is a command is told by another reader of the same
// message (the story panels' scripts), so its parts are not reported.
std::vector<const s_message*> director::unknown_types(const s_director& script) {
    // The result points to parts owned by the script and is meant for use while the script is at
    // hand.
    std::vector<const s_message*> unknown;
    bool any_known = false;
    for (const auto* list : {&script.lists, &script.time_lists}) {
        for (const message_ptr& part : *list) {
            if (find_command(part->m_type)) {
                any_known = true;
            } else {
                unknown.push_back(part.get());
            }
        }
    }
    // With the types "ins_unit" and "ins_unti" the second is returned; with two types that are
    // both no command, the result is empty.
    if (!any_known) {
        unknown.clear();
    }
    return unknown;
}

bool director::reports_unknown_types(const s_director& script) {
    return !unknown_types(script).empty();
}

void director::report_unknown_types(const s_director& script) {
    for (const s_message* part : unknown_types(script)) {
        log_line(std::string(kMissingFileLog) + " " + part->m_where + ": unknown type \"" +
                 part->m_type + "\"; the part does nothing");
    }
}

// A part of the script, or null when it cannot be loaded; timed tells whether it carries a
// delay. Whatever is wrong with the part clears clean, and is logged when log is set.
message_ptr director::load_part(const engine::XmlElement& element, const std::string& where,
                                std::size_t timed_count, bool& timed, bool& clean, bool log) {
    auto problem = [&](const std::string& text) {
        clean = false;
        if (log) {
            log_line(text);
        }
    };
    std::optional<std::string> type = element.attribute("type");
    if (!type) {
        problem("director: " + where + " has no type; skipped");
        return nullptr;
    }
    message_ptr part = make_message(*type);
    part->m_where = where;
    if (std::optional<std::string> delay = element.attribute("time_delayed")) {
        // An unreadable delay drops the whole part; without its delay it would count as sequential
        // and could switch the script to the other list.
        std::optional<float> seconds = parse_float(*delay);
        if (!seconds) {
            problem("director: " + where + " (" + *type + ") has time_delayed \"" + *delay +
                    "\", not a number; skipped");
            return nullptr;
        }
        part->time = *seconds;
        part->m_guid = static_cast<std::int64_t>(timed_count);
        timed = true;
    }
    for (int i = 0;; ++i) {
        std::optional<std::string> value = element.attribute(indexed_name(i));
        if (!value) {
            break;
        }
        part->m_string.push_back(std::move(*value));
    }
    // These follow the numbered attributes in the same list: v0 "a", v1 "b" and a value child "c"
    // give the texts a, b, c.
    for (const engine::XmlElement& value : element.children("value")) {
        if (std::optional<std::string> v = value.attribute("v")) {
            part->m_string.push_back(std::move(*v));
        } else {
            // The texts after it move down one index, and clearing clean keeps the script from
            // getting a record.
            problem("director: " + where + " (" + *type + ") has a value without v; ignored");
        }
    }
    return part;
}

// ---- running -----------------------------------------------------------------------------

void director::update() {
    // Without a sys there is nothing to pause on, and the script goes on.
    if (sys* g = sys::instance(); g && (g->m_is_loading || g->m_pause)) {
        return;
    }
    // The local pointer keeps the script alive while its part runs, since that part may put
    // another one into m_director.
    if (std::shared_ptr<s_director> script = m_director;
        script && script->is_time_pos && !script->time_lists.empty()) {
        step_timed(*script);
    }
    // Reads m_director again because the timed step may have changed it: a sequential script
    // started by a timed part runs its first part in this same call.
    if (std::shared_ptr<s_director> script = m_director;
        script && !script->is_time_pos && script->pos >= 0 &&
        static_cast<std::size_t>(script->pos) < script->lists.size()) {
        step_sequential(script);
    }
}

// Counts all waiting parts down together, so delays are measured from the start of the script:
// with 1 and 3, the second part comes two seconds after the first. At most one part runs per call,
// so two parts due at once run in successive calls.
void director::step_timed(s_director& script) {
    const float dt = world().clock().delta_time();
    // Drops what an earlier call ran. Doing it at the start means the list is not being altered by
    // this function while a command is running.
    std::erase_if(script.time_lists, [](const message_ptr& part) { return part->m_remove; });
    for (const message_ptr& part : script.time_lists) {
        if (part->time > 0.0f) {
            // With a delay of 1 and steps of 0.4 the time goes 0.6, 0.2, -0.2, and the part runs
            // in the third call. The part is shared with the kept script, which is why replay
            // restores the time.
            part->time -= dt;
        }
    }
    if (!script.time_lists.empty()) {
        // A copy of the pointer, because the command may empty or refill the list that holds the
        // part.
        message_ptr first = script.time_lists.front();
        if (first->time <= 0.0f && !first->m_remove) {
            msg(*first);
        }
    }
}

void director::step_sequential(const std::shared_ptr<s_director>& script) {
    message_ptr part = script->lists[static_cast<std::size_t>(script->pos)];
    // Advanced before the part runs, so that a part that fails or loads a script never runs
    // twice.
    ++script->pos;
    // A part that replays its own script sets pos back to 0 in this same object; an increment
    // after this call would then skip the first part.
    msg(*part);
}

// Empties only the list of the current object. A kept script still has its full list in loaded, so
// it can be replayed, and a sequential script keeps its position.
void director::clear_timed_parts() {
    if (m_director) {
        m_director->time_lists.clear();
    }
}

void director::message(const s_message& message) {
    // Before "::" the language looks only for namespaces and types, so msg here is the one with
    // the message names, not the method of that name.
    if (message.m_type == msg::play_director) {
        play_from(message);
    } else if (message.m_type == msg::finish_director) {
        sys* g = sys::instance();
        if (g) {
            g->m_pause = true;
        }
        // Done before the new script is looked for, so the old timed parts are gone even when the
        // reference leads nowhere.
        clear_timed_parts();
        play_from(message);
        if (g) {
            // Set to false whatever it was before, so this message also lifts an earlier
            // PauseDirector.
            g->m_pause = false;
        }
    } else if (message.m_type == msg::restart_game) {
        // The script itself stays current; its waiting timed parts and the routines started by its
        // commands are what end here.
        clear_timed_parts();
        stop_all_routines();
    }
}

// ---- lifecycle ---------------------------------------------------------------------------

void director::on_create() {
    // A second director removes its own object and leaves _instance to the first, so scripts and
    // their state stay with one component.
    if (director* live = GetInstance(); live && live != this) {
        world().destroy(object());
        return;
    }
    _instance = this;
}

void director::on_start() {
    world().keep_across_loads(object());
    // A missing bus or device is logged and costs just what it provides: without the bus no
    // message can start a script, but update still runs.
    if (cmessage_center* bus = cmessage_center::instance()) {
        bus->add_handle(this);
    } else {
        log_line("director: no message bus to register with");
    }
    if (auto* device = world().find_service<engine::Device>()) {
        device->set_sleep_timeout(engine::Device::kNeverSleep);
    } else {
        log_line("director: no device service; the screen may sleep");
    }
}

void director::on_destroy() {
    // The bus was given a raw pointer to this object in on_start, so it has to be withdrawn before
    // the object is gone.
    cmessage_center::unregister_handler(this);
    // A duplicate destroyed by on_create also comes through here and must not clear the pointer to
    // the one that stays.
    if (GetInstance() == this) {
        _instance = nullptr;
    }
}

}  // namespace bulwark
