#pragma once

#include <string_view>

// Every message type that travels over the bus, with its payload. The texts are exact (letter
// case and spelling included: "weapoom", "updare", "treeains", "glod", "buttonline",
// "updata", "agen", "delect" are the wire names). Payload positions: ints[i] is m_ints[i],
// floats[i] m_floats[i], str[i] m_string[i], obj[i] m_object[i], bools[i] m_bools[i], in the
// order the sender appended them; "none" means every list stays empty. No type uses m_long
// and no sender sets the delay. A script reference is "<file>,<script>".
//
// A sender appends at least the entries listed; a handler reads no others.
namespace bulwark::msg {

// ---- game flow ---------------------------------------------------------------------------
// none. Back to the main menu (level script forgotten, level diamonds and gold zeroed).
inline constexpr std::string_view login = "login";
// str[0] the script reference the level plays ("{prefix}{N},start", the tutorial cell
// "Guide,start"), str[1] the level number N as decimal text (1 for the tutorial).
inline constexpr std::string_view start_game = "start_game";
// none. Clear the battlefield, the director's timed parts and routines.
inline constexpr std::string_view restart_game = "restart_game";
// none. Next wave after the intermission.
inline constexpr std::string_view continue_game = "continue_game";
// bools[0] a boss wave follows, ints[0] countdown seconds, str[0] next wave's script reference.
inline constexpr std::string_view game_intermission = "game_intermission";
// none. The terrain restores its trees' materials.
inline constexpr std::string_view restart_treeains = "restart_treeains";
// ints[0] the level gold collected (no handler reads it). Sends out the bonus drone.
inline constexpr std::string_view show_drone = "show_drone";
// none. Guns stop firing and reload.
inline constexpr std::string_view reload = "reload";
// none. The win panel shows.
inline constexpr std::string_view game_win = "game_win";
// none. The defeat panel shows.
inline constexpr std::string_view game_over = "game_over";
// none. The win panel's failure page.
inline constexpr std::string_view game_end = "game_end";
// obj[0] the character's unit (a component; only on the character's death, nobody reads it).
inline constexpr std::string_view end_fire = "end_fire";
// none.
inline constexpr std::string_view start_fire = "start_fire";
// none. Magazines refilled.
inline constexpr std::string_view full_gun = "full_gun";
// none. The camera turns to the defence line; units and defences stop.
inline constexpr std::string_view move_camera_buttonline = "move_camera_buttonline";
// none. Units and defences move again, the character revives.
inline constexpr std::string_view revive_player = "revive_player";
// none. Replay the recorded level script.
inline constexpr std::string_view agen_game = "agen_game";
// none. Compared, no effect.
inline constexpr std::string_view opportunity_game = "opportunity_game";
// none. Erase every saved preference.
inline constexpr std::string_view delect = "delect";
// none. Fill the lives counter.
inline constexpr std::string_view add_live = "add_live";
// none. The zombie spawner resets.
inline constexpr std::string_view restart = "restart";
// str[0] one script reference; or (two-text form) str[0] file name, str[1] script name.
inline constexpr std::string_view play_director = "play_director";
// str[0] one script reference. The director holds, drops its timed parts, loads, goes on.
inline constexpr std::string_view finish_director = "finish_director";

// ---- battle HUD, level counters, in-battle pages -------------------------------------------
// none (every type in this group unless noted).
inline constexpr std::string_view show_battle_ui = "show_battle_ui";
inline constexpr std::string_view hide_battle_ui = "hide_battle_ui";
// ints[0] number of zombies of the level.
inline constexpr std::string_view set_remaining_enemy = "set_remaining_enemy";
// ints[0] zombies still to come, never below 0.
inline constexpr std::string_view change_remaining_enemy = "change_remaining_enemy";
// str[0] a whole number as text (total levels).
inline constexpr std::string_view AllLevelNum = "AllLevelNum";
// str[0] a whole number as text (current level).
inline constexpr std::string_view CurrentLevelNum = "CurrentLevelNum";
inline constexpr std::string_view stop_battle_ui_countdown = "stop_battle_ui_countdown";
inline constexpr std::string_view hide_intermission = "hide_intermission";
// ints[0] the defence line's hit points, ints[1] its maximum.
inline constexpr std::string_view update_bottom_line_ui = "update_bottom_line_ui";
inline constexpr std::string_view set_player_gun = "set_player_gun";
inline constexpr std::string_view updare_active_props = "updare_active_props";
inline constexpr std::string_view open_weapoom = "open_weapoom";
inline constexpr std::string_view hide_weapoom = "hide_weapoom";
inline constexpr std::string_view open_fort = "open_fort";
inline constexpr std::string_view open_surviving = "open_surviving";
inline constexpr std::string_view hide_fort = "hide_fort";
inline constexpr std::string_view open_property = "open_property";
inline constexpr std::string_view hide_property = "hide_property";
inline constexpr std::string_view game_pause = "game_pause";
inline constexpr std::string_view show_double_glod = "show_double_glod";
inline constexpr std::string_view start_edit_model = "start_edit_model";
inline constexpr std::string_view end_edit_model = "end_edit_model";

// ---- menus, wallet, shop (none, every one) -----------------------------------------------
inline constexpr std::string_view open_dark_net = "open_dark_net";
inline constexpr std::string_view hide_dark_net = "hide_dark_net";
inline constexpr std::string_view update_login_res = "update_login_res";
inline constexpr std::string_view select_character = "select_character";
inline constexpr std::string_view weapon_list = "weapon_list";
// Handlers read the gold of the game state.
inline constexpr std::string_view add_gold = "add_gold";
inline constexpr std::string_view add_dia = "add_dia";
inline constexpr std::string_view add_level_num = "add_level_num";
inline constexpr std::string_view add_life = "add_life";
inline constexpr std::string_view shop = "shop";
inline constexpr std::string_view shop_updata = "shop_updata";
inline constexpr std::string_view show_player_life = "show_player_life";
inline constexpr std::string_view hide_player_life = "hide_player_life";
inline constexpr std::string_view load_scene = "load_scene";

// ---- statistics ------------------------------------------------------------------------
// ints[0] level number (level select); from the character selection: str[0] the chosen
// head's name and no integer.
inline constexpr std::string_view vistel_start_game = "vistel_start_game";
// ints[0] current level.
inline constexpr std::string_view vistel_gameOver = "vistel_gameOver";
// ints[0] current level.
inline constexpr std::string_view vistel_gameOver_showAds = "vistel_gameOver_showAds";
// ints[0] the level won.
inline constexpr std::string_view vistel_game_win = "vistel_game_win";
// ints[0] current level (no handler reads it).
inline constexpr std::string_view vistel_showAds = "vistel_showAds";

// ---- battle notifications and effects ----------------------------------------------------
// obj[0] the position where the zombie died (engine::Vec3).
inline constexpr std::string_view create_item = "create_item";
// none.
inline constexpr std::string_view handgun_shoot = "handgun_shoot";
// obj[0] the landing position (engine::Vec3).
inline constexpr std::string_view parachute_end = "parachute_end";
// floats[0..2] the crab's position x, y, z; obj[0] the crab's scene object.
inline constexpr std::string_view TrackCrab = "TrackCrab";
// str[0] name of a facial animation state.
inline constexpr std::string_view face_ex_name = "face_ex_name";
// floats[0] shake strength.
inline constexpr std::string_view shake_cam = "shake_cam";

// ---- story-mode and head-gaze panels -----------------------------------------------------
// str[0] "black_in", "black_out", "white_in" or "white_out"; str[1] fade speed as text.
inline constexpr std::string_view cam_mask = "cam_mask";
// str[0..n-1] entries "key;value".
inline constexpr std::string_view config_map_gui = "config_map_gui";
// none.
inline constexpr std::string_view map_opened = "map_opened";
// none.
inline constexpr std::string_view map_closed = "map_closed";
// none.
inline constexpr std::string_view show_map_gui = "show_map_gui";
// str[0..n-1] the choice entries.
inline constexpr std::string_view show_prepare_gui = "show_prepare_gui";
// str[0..n-1] the choice entries.
inline constexpr std::string_view show_prepare_gui2 = "show_prepare_gui2";
// str[0..n-1] entries "key;value".
inline constexpr std::string_view show_casino_gui = "show_casino_gui";
// str[0] question text; obj[0] the message to post on "ok", obj[1] the message otherwise
// (message_ptr).
inline constexpr std::string_view show_select_dialog = "show_select_dialog";
// str[0..2] three vehicle names.
inline constexpr std::string_view select_vehicle = "select_vehicle";
// floats[0] shake strength.
inline constexpr std::string_view shake_ui = "shake_ui";
// str[0] kind, str[1] speaker name, str[2] text.
inline constexpr std::string_view show_speak_text = "show_speak_text";
// none.
inline constexpr std::string_view hide_speak_text = "hide_speak_text";
// Two choices of three entries: str[3k] label, str[3k+1] a script reference, str[3k+2] unread.
inline constexpr std::string_view select_text_2 = "select_text_2";
// As select_text_2 with three choices.
inline constexpr std::string_view select_text_3 = "select_text_3";
// floats[0] waiting time in seconds, str[0] caption.
inline constexpr std::string_view wait_gui = "wait_gui";
// str[0] a script reference.
inline constexpr std::string_view wait_gui_direct = "wait_gui_direct";
// none (every one below).
inline constexpr std::string_view show_head_point = "show_head_point";
inline constexpr std::string_view hide_head_point = "hide_head_point";
inline constexpr std::string_view show_store_gui = "show_store_gui";
inline constexpr std::string_view show_pack_gui = "show_pack_gui";
inline constexpr std::string_view show_sz_gui = "show_sz_gui";
inline constexpr std::string_view show_recharge_gui = "show_recharge_gui";

}  // namespace bulwark::msg
