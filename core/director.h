#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/message.h"
#include "core/message_records.h"
#include "core/message_types.h"
#include "engine/res/xml.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace bulwark {

class sys;

// One loaded level script. Its mode is decided by its last part: timed when that part has a
// delay, sequential otherwise; only the parts of its mode ever run.
struct s_director {
    bool is_time_pos = false;
    // The untimed parts, in document order.
    std::vector<message_ptr> lists;
    // The timed parts, ordered by MessageCompare.
    std::vector<message_ptr> time_lists;
    // Index in lists of the next untimed part to run.
    int pos = 0;
};

// Orders timed parts by delay, and parts with the same delay in document order (m_guid).
struct MessageCompare {
    // Negative when a runs before b, positive when after, 0 when equal.
    static int Compare(const s_message& a, const s_message& b);
};

// The level director: runs level scripts (XML assets under "config/"), at most one part a
// frame, while the game state's pause flag is clear.
//
// Runs right after the bus (execution_order), so that a script started by a message
// delivered this frame runs its first part in the same frame, and before every other
// component's update.
class director : public engine::Component, public IMessage {
    BULWARK_COMPONENT(director)

public:
    static constexpr int kExecutionOrder = -100;
    // Logged with the file name when a script file is missing or unreadable.
    static constexpr std::string_view kMissingFileLog = "导演脚本错误";
    // Logged with the script name when a file has no such script.
    static constexpr std::string_view kMissingScriptLog = "directors错误";

    static engine::Ref<director> _instance;
    static director* GetInstance() { return _instance.get(); }

    // "<file>,<script>": load that script as the current one. A reference without a comma
    // is logged and ignored.
    void play_director(std::string_view reference);
    // The loader. cnew: the script becomes a new record replacing the current one; else its
    // parts are added to the current record (a new one when there is none). clear: the
    // record's parts are dropped before loading.
    void play_director(const std::string& file, const std::string& name, bool cnew = true,
                       bool clear = false);
    // Runs one part (marking it as run); a part that fails is logged and stays consumed.
    bool msg(s_message& part);

    void message(const s_message& message) override;

    const std::shared_ptr<s_director>& current() const { return m_director; }
    int execution_order() const override { return kExecutionOrder; }

protected:
    void on_create() override;
    void on_start() override;
    void on_destroy() override;
    void update() override;

private:
    struct Command;
    static const Command* find_command(std::string_view name);

    void step_timed(s_director& script);
    void step_sequential(const std::shared_ptr<s_director>& script);
    void clear_timed_parts();
    // Plays str[0] as a reference, or str[0] and str[1] as file and script name.
    void play_from(const s_message& message);
    // A script as its file first gave it: the parts as loaded (in the order of the record's
    // lists), the timed parts' delays, and the record every later play starts over in.
    struct kept_script {
        std::string name;
        s_director loaded;
        std::vector<float> delays;
        std::shared_ptr<s_director> record;
    };
    // A level file read and parsed once, with its scripts loaded then; a script whose loading
    // reports anything is left out and loaded at each play, so that the report comes each time.
    struct kept_file {
        std::string file;
        std::shared_ptr<const engine::XmlDocument> document;
        std::vector<kept_script> scripts;
    };

    // The kept file, read and parsed now when it is not kept yet; null (logged) when it cannot
    // be read or parsed.
    const kept_file* file_of(const std::string& file);
    static void keep_scripts(kept_file& kept);
    static const kept_script* find_script(const kept_file& kept, std::string_view name);
    // The kept record, starting over as a newly loaded one would.
    static std::shared_ptr<s_director> replay(const kept_script& script);
    // Loads every part of the script element into script, in document order; false when a
    // part had anything wrong with it (logged when log is set).
    static bool load_parts(const engine::XmlDocument& document, const engine::XmlElement& element,
                           const std::string& file, const std::string& name, s_director& script,
                           bool log);
    static void sort_timed(s_director& script);
    static std::vector<const s_message*> unknown_types(const s_director& script);
    static bool reports_unknown_types(const s_director& script);
    static void report_unknown_types(const s_director& script);
    static message_ptr load_part(const engine::XmlElement& element, const std::string& where,
                                 std::size_t timed_count, bool& timed, bool& clean, bool log);
    static void trace_part(const s_message& part);
    static sys& game();
    void post(kept_messages& records);

    // Commands, one per script part type.
    void cmd_play_director(const s_message& part);
    void cmd_ins_unit(const s_message& part);
    void cmd_init_level_enemy_num(const s_message& part);
    void cmd_init_player_data(const s_message& part);
    void cmd_intermission(const s_message& part);
    void cmd_init_level_glod(const s_message& part);
    void cmd_end_game(const s_message& part);
    void cmd_all_enemy_num(const s_message& part);
    void cmd_init_buttom_line(const s_message& part);
    void cmd_init_scenes_fort(const s_message& part);
    void cmd_init_scenes_surviving(const s_message& part);
    void cmd_init_scenes_active_fort(const s_message& part);
    void cmd_init_scenes_active_surviving(const s_message& part);
    void cmd_init_scenes(const s_message& part);
    void cmd_all_level_num(const s_message& part);
    void cmd_current_level_num(const s_message& part);
    void cmd_game_guide(const s_message& part);
    void cmd_pause_director(const s_message& part);
    void cmd_continue_director(const s_message& part);
    void cmd_pause_game(const s_message& part);
    void cmd_stop_player_director(const s_message& part);
    void cmd_stop_all_enemy_director(const s_message& part);
    void cmd_start_all_enemy_director(const s_message& part);
    void cmd_set_player_rect(const s_message& part);
    void cmd_guide_intermission(const s_message& part);
    void cmd_guide_glod_intermission(const s_message& part);
    void cmd_guide_define_fort(const s_message& part);
    void cmd_show_intermission_ui(const s_message& part);
    void cmd_stop_battle_ui_countdown(const s_message& part);
    void cmd_end_edit_model(const s_message& part);
    void cmd_start_edit_model(const s_message& part);
    void cmd_open_surviving(const s_message& part);
    void cmd_hide_fort(const s_message& part);
    void cmd_hide_battle_ui(const s_message& part);
    void cmd_hide_intermission(const s_message& part);

    // Shared so that a copy of the component (a template) refers to the same document.
    std::shared_ptr<const engine::XmlDocument> m_xml;
    std::shared_ptr<s_director> m_director;
    std::vector<kept_file> m_files;
    // The records of the messages the hiding parts post.
    kept_messages m_hide_fort{msg::hide_fort, {}};
    kept_messages m_hide_battle_ui{msg::hide_battle_ui, {}};
    kept_messages m_hide_intermission{msg::hide_intermission, {}};
};

}  // namespace bulwark
