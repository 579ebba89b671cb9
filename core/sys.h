#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/message_records.h"
#include "core/message_types.h"
#include "engine/audio/audio_source.h"
#include "engine/math/vec.h"
#include "engine/physics/collision.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/services/lives.h"

namespace engine {
class PrefStore;
class UiTween;
class UiWidget;
}  // namespace engine

namespace bulwark {

class config;
class OtherItem;
class ScenesManager;
// Battle and screen classes that the game state refers to.
class create_zombie;
class CreageFort;
class AircraftBombing;
class PromptGUI;
class GameGuideUI;
enum class player_property;

class sys;

// The game-state singleton: created with the start scene and kept across level-scene loads,
// reached by everything through its static instance. It holds the scene's main objects, the
// state of the running level and of the wallet, the unit and effect registries, and answers
// the bus messages that start, reset and resume a level.
//
// Operations whose work lies in a battle or screen class go through the forwarders at the end
// of the public part, which call the world services of core/*_calls.h.
class sys : public engine::Component, public IMessage {
    BULWARK_COMPONENT(sys)

public:
    static engine::Ref<sys> _instance;
    static sys* instance() { return _instance.get(); }

    // ---- singleton and scene references ----
    engine::Ref<config> m_config;
    engine::Ref<engine::LivesManager> m_LivesManager;
    // Found by name on creation when unset. The UI root's layout width scales pointer
    // positions (m_ui_layout_width).
    engine::Ref<engine::SceneObject> m_Orlo_root;
    engine::Ref<engine::SceneObject> m_cam_control;
    // Found by type on creation when unset.
    engine::Ref<create_zombie> m_create_zombie;
    engine::Ref<CreageFort> m_CreageFort;
    // Parent of every placed defence and survivor; found by name when unset.
    engine::Ref<engine::SceneObject> m_fort_root;
    engine::Ref<AircraftBombing> m_aircraftBombing;
    engine::Ref<ScenesManager> m_scenesManager;
    engine::Ref<OtherItem> m_other_item;
    engine::Ref<engine::SceneObject> m_player;
    // What the camera turns to when the defence line falls.
    engine::Ref<engine::SceneObject> m_enemyTaget;
    // Parent of the gold items, emptied on "restart_game".
    engine::Ref<engine::SceneObject> m_glod_root;
    // The fixed layout width of the UI root, set by the scene together with m_Orlo_root.
    float m_ui_layout_width = 1280.0f;

    // ---- run control ----
    // While set, the bus delivers nothing, the director does nothing and load_scene is
    // refused. Nothing sets it.
    bool m_is_loading = false;
    // While set, the level director holds.
    bool m_pause = false;
    // 1 while the battle HUD is shown.
    int m_game_state = 0;
    float m_game_speed = 0.0f;
    std::string m_load_name;

    // ---- level state ----
    // Script reference of the running level; empty when none.
    std::string m_now_level_director;
    int m_player_level_challenge = 0;
    int m_player_level_challenge_DiaEnemy_num = 0;
    int m_local_player_level_challenge_DiaEnemy_num = 0;
    // Zombies still to come in the level.
    int m_remaining_enemy = 0;
    int m_now_level_num = 0;
    int m_level_dia = 0;
    // Gold received since the level or its wave began (drops and rewards; refunds give back
    // what was spent and do not count): what the bonus drone offers to double.
    int m_level_gold = 0;

    // ---- wallet and unlocks ----
    int m_gold = 0;
    int m_dia = 0;
    // Highest level won.
    int m_level_num = 0;
    std::vector<int> m_Paid_gun;
    int m_already_gun = 0;
    // Consumable slot (1 to 3) to item id.
    std::map<int, int> m_activeProps;

    // ---- registries ----
    // The character and every live zombie, in order of registration.
    std::vector<engine::Ref<engine::SceneObject>> m_units;
    // Effect templates, looked up by object name.
    std::vector<engine::Ref<engine::SceneObject>> m_effects;
    // Objects whose bus handlers are registered before the first frame.
    std::vector<engine::Ref<engine::SceneObject>> m_messages;
    // Finished survivor bullets kept for reuse.
    std::vector<engine::Ref<engine::SceneObject>> m_bullet_res;

    // ---- defence placement ----
    engine::Ref<engine::SceneObject> m_now_edit_fort;
    engine::Ref<engine::SceneObject> m_now_edit_surviving;
    // What the player paid for each of them: a cancel gives back this, not the list price,
    // so that a placing a level script handed out for free refunds nothing.
    int m_now_edit_fort_paid = 0;
    int m_now_edit_surviving_paid = 0;
    // An intermission is up (counting down or waiting for its start button): a confirmed
    // defence reopens its list only then, since during a wave the list would cover the fight.
    bool m_between_waves = false;
    // The placement rectangle x, y, z, w.
    engine::Vec4 m_fort_rect;

    // ---- feedback ----
    float m_cam_shake = 0.0f;
    bool m_blood = true;
    std::vector<engine::TexturePtr> m_blood_textures;
    std::vector<engine::TexturePtr> m_crater_textures;
    // Buffer for the decal ray casts.
    static constexpr std::size_t kRayHitRoom = 64;
    static constexpr std::size_t kSoundPathRoom = 64;
    static constexpr std::size_t kSoundSourceRoom = 1024;
    std::vector<engine::RaycastHit> m_rayhit;
    engine::Ref<engine::SceneObject> m_damage_text_root;
    engine::Ref<engine::SceneObject> m_HUD_root;
    engine::Ref<engine::SceneObject> m_HUD_item;
    engine::Ref<engine::SceneObject> m_HUDFort_item;
    engine::Ref<PromptGUI> m_promptGUI;
    engine::Ref<engine::SceneObject> m_single_box;
    engine::Ref<engine::SceneObject> m_double_box;
    // The wait panel shown while a level scene loads.
    engine::Ref<engine::SceneObject> m_wait;

    // ---- tutorial ----
    engine::Ref<GameGuideUI> m_GameGuideUI;
    bool isGuide = false;
    engine::Ref<engine::SceneObject> GuideMoveTagetObj;
    bool isGuideMoveTagetObj = false;
    engine::Vec3 GuideMoveTagetPos;
    engine::Ref<engine::SceneObject> GuideFortPlaneObj;
    // The gold step: armed by "SetCoinWalk" with where the character stood then; walked once
    // the character has gone kGuideCoinWalk from there.
    bool isGuideCoinWalk = false;
    bool GuideCoinWalked = false;
    engine::Vec3 GuideCoinWalkFrom;

    // ---- head-gaze input ----
    engine::Ref<engine::SceneObject> m_show_select;
    engine::Ref<engine::SceneObject> m_wait_show;
    engine::Ref<engine::SceneObject> m_look_at;
    engine::Ref<engine::SceneObject> m_head;

    void visit_refs(engine::RefVisitor& v) override;

    // ---- bus handler ----
    void message(const s_message& message) override;
    void net_message(const s_net_message&) override {}

    // ---- registries, delayed calls, input ----
    // No check for duplicates.
    void add_unit(engine::SceneObject* unit);
    // Its first occurrence leaves the list.
    void remove_unit(engine::SceneObject* unit);
    void add_effect(engine::SceneObject* effect);
    void remove_effect(engine::SceneObject* effect);
    // The first effect template of that object name; null when none.
    engine::SceneObject* get_effect(const std::string& name) const;
    // An object from the named pool of m_other_item.
    engine::SceneObject* GetOhterItem(const std::string& name);
    // Waits the seconds in game time, then calls the callback (when set). The caller starts
    // it on the component whose routines it is to share.
    static engine::Routine DelayFunc(float seconds, std::function<void()> callback);
    // True with exactly one touch on the screen; otherwise whether the first mouse button is
    // held. The identifier is not read.
    bool get_mouse_button(int id) const;
    // That touch's position (the mouse's when there is no touch), x and y in UI layout units.
    engine::Vec3 get_mouse_position(int index) const;
    // The object and all its ancestors active.
    static bool is_show(const engine::SceneObject* object);
    // Refused while loading; remembers the name and posts "load_scene". The flag is not read.
    void load_scene(const std::string& scene_name, bool flag);
    // No effect (kept for its callers' form).
    void remove_child(engine::SceneObject* parent, const std::string& child_name);
    // Destroys every child of the object.
    void remove_child(engine::SceneObject* parent);
    // No effect.
    void Log(const std::string& text);

    // ---- level flow ----
    void InitScenes(const std::string& scene_name);
    // Sets the remaining-enemy count and posts it.
    void SetRemainingEnemy(int number);
    // One less, never below 0, and posts it.
    void ChangeRemainingEnemy();
    // The number is not read.
    int GetRemainingEnemy(int number) const;
    // Hands the hit points to the scene's defence line; a scene without one is logged.
    void InitButtomLine(int hp);
    void AllLevelNum(const std::string& text);
    void CurrentLevelNum(const std::string& text);
    void ShowIntermissionUI(int seconds, bool is_boss, const std::string& next);
    void StopBattleUICountdown();
    void OpenSurviving();
    void ContinueDirector();
    void StopPlayerDirector();
    void ContinuePlayerDirector();
    void StartAllEnemyDirector();
    void SetPlayerRect(float x, float y, float z, float w);
    // Every zombie in the unit list takes its full hit points as damage.
    void OpportunityGame();
    void show_wait();
    void hide_wait();
    // Routines the director starts on itself: they wait until no zombie and no pickup is
    // left (re-checking every 2 s on this component), then open the intermission or win.
    engine::Routine Intermission(int time, bool is_boss, std::string next);
    engine::Routine EndGame();

    // ---- wallet, save data, unlocks, consumables and upgrades ----
    // Gold belongs to the running level, diamonds, unlocks and the highest level won to the
    // player. Every sum saturates at the bounds of a 32-bit int (INT32_MAX above, INT32_MIN
    // below) instead of wrapping. Each change of saved data is written to the preference store
    // at once, and the store makes every write durable before it returns. Prices come from the
    // configuration and are read before anything is tested or paid, so a missing price
    // ("null") throws before anything changed.
    static constexpr int kPromptNotEnoughGold = 2006;
    static constexpr int kPromptUpgradeAtMax = 2010;
    static constexpr int kPromptNoFreePropSlot = 2011;
    // The next wave began while a defence was being placed: it went back, its price with it.
    static constexpr int kPromptPlacementEndedByWave = 2020;
    static constexpr int kPropSlots = 3;

    int get_gold() const;
    // Stores and posts nothing: the level script's starting gold.
    void set_gold(int value);
    // Also counted in m_level_gold; posts "add_gold" and stores "gold".
    void add_gold(int value);
    // Fewer than value: false, nothing changes. Else posts "add_gold" and stores "gold";
    // m_level_gold is not touched.
    bool cost_gold(int value);
    // Gives back what a purchase took: posts "add_gold" and stores "gold" as add_gold does,
    // but the level's collected gold (which the bonus drone doubles) stays as it was.
    void refund_gold(int value);
    int get_dia() const;
    // Also counted in m_level_dia; posts "add_dia" and stores "dia".
    void add_dia(int value);
    bool cost_dia(int value);
    int get_level() const;
    // Raises the highest level won (posting "add_level_num", storing "m_level_num"); a level
    // not above it changes nothing.
    void add_level(int level);
    void set_now_level(int level);
    int get_now_level() const;

    // Permanent unlocks paid with the item's "unlock" diamonds, kept under "GUN", "FORT" or
    // "SURVIING" + id. An item already unlocked is not charged again (true).
    bool UnlockGun(int id);
    bool UnlockFort(int id);
    bool UnlockSurviving(int id);
    // The key is present, whatever its value.
    bool IsUnlockGun(int id) const;
    bool IsUnlockFort(int id) const;
    bool IsUnlockSurviving(int id) const;
    void UnlockItem(const std::string& key);
    bool IsUnlockItem(const std::string& key) const;

    // Purchases with the item's "gold" for the running level; false when gold is short.
    // A bought gun joins m_Paid_gun (no duplicate test).
    bool PuyGun(int id);
    bool PuyFort(int id);
    bool PuySurviving(int id);
    bool GetmPaidGun(int id) const;
    // Gun 1 always, any other only once bought in this level: the character takes it.
    bool SetmAlreadyGun(int id);
    bool GetmAlreadyGun(int id) const;

    // Consumable props, held in slots 1 to kPropSlots.
    int ActivePropsNum(int id) const;
    // Into the lowest free slot. No free slot: prompt 2011; gold short: prompt 2006.
    bool PuyActiveProps(int id);
    // The prop's "founction" operation runs on the character 0.01 s later and the slot is
    // freed. Refused (false, logged, the slot kept) when the slot holds nothing or no
    // component of the character has that operation.
    bool UserActiveProps(int slot);

    // One level of a player upgrade, bought by the character, which checks the price and the
    // limit, applies it and pays here. Price 0 (no entry) or gold short: prompt 2006; a held
    // level not below "property_max": prompt 2010 (a first level is granted whatever the
    // maximum). False without a character.
    bool AddPlayerProperty(player_property type);
    bool AddPlayerProperty(int type);
    // The level the character holds; 0 when none.
    int GetPlayerProperty(player_property type);
    int GetPlayerProperty(int type);
    // "property_max" of the upgrade; 0 when the table has no entry for it (or a malformed one,
    // which is logged).
    int PropertyMaxLevel(int type) const;
    // The price of the next level with level levels held: base_price, then level times
    // ceiling(price * 1.15) in single precision.
    static int upgrade_price(int base_price, int level);
    // The gold a drop of gold_num pays with the character's bonus (percent):
    // ceiling(gold_num * (bonus / 100 + 1)) in single precision; no bonus at 0 or below.
    static int loot_gold(int gold_num, float addition_gold);
    // Scatters a zombie's loot at pos: the bonus-scaled gold as "coin" drops of 5 and one of
    // the rest, then the diamonds, unscaled, as "dia" drops the same way.
    void InitGoldNum(engine::Transform& pos, int gold_num, int dia_num);

    // The language text of the id in the prompt toast.
    void ShowPromptGUI(int id);

    // Ways into the character and the drops for the operations above.
    void SetPlayerGun(int id);
    int PlayerPropertyLevel(int type);
    // The character buys one level of the upgrade; false without one.
    bool UpgradePlayer(int type);
    // The character's gold bonus in percent; 0 without a character.
    float PlayerGoldBonus() const;
    // Gives a drop its value and starts its life.
    static void InitPickup(engine::SceneObject& item, int value, bool is_guide);
    // ---- end of wallet ----

    // ---- feedback helpers ----
    // UI tweens: ease in-out unless said otherwise, the start value applied at once, running
    // after the delay for speed seconds.
    // Alpha of the object's sprite, else its panel.
    engine::UiTween& add_alpha_anim(engine::SceneObject& obj, float speed, float from, float to,
                                    float delay);
    // Jumps to the local position + offset and slides back to where it was.
    engine::UiTween& add_pos_anim(engine::SceneObject& obj, float speed, engine::Vec3 offset,
                                  float delay);
    // Slides from the local position to the local position + offset.
    engine::UiTween& add_pos_anim_to(engine::SceneObject& obj, float speed, engine::Vec3 offset,
                                     float delay);
    // Uniform local scale.
    engine::UiTween& add_scale_anim(engine::SceneObject& obj, float speed, float from, float to,
                                    float delay);
    engine::UiTween& add_width_anim(engine::UiWidget& obj, float speed, int from, int to,
                                    float delay);
    engine::UiTween& add_height_anim(engine::UiWidget& obj, float speed, int from, int to,
                                     float delay);
    // The volume of the object's audio source, from where it stands, with the toolkit's default
    // easing.
    engine::UiTween& add_value_anim(engine::SceneObject& obj, float speed, float dst);

    // Shows the box with the text on its label "Sprite/Label".
    void single_box(const std::string& text);
    // The same for the two-button box, whose OK posts msg.
    void double_box(const std::string& text, const s_message& msg);

    // The damage numbers made when a battle starts: more than a crowd under fire shows at
    // once but for the heaviest fights, where the oldest number starts again for a new hit.
    static constexpr int kDamageNumbers = 256;
    // A number from the pool "damage_text" under m_damage_text_root, rising over the unit.
    // Once kDamageNumbers float and none waits, the one that floated longest is taken.
    void creat_damage_text(engine::SceneObject& unit, int value, engine::Color colour);
    // Makes the pool's kDamageNumbers copies, so that a hit in the battle makes none.
    void prepare_damage_text();
    // One decal on the first object tagged "terrain" at most 3 units below the position.
    void crater_blood(engine::Vec3 position);
    // Stops while m_blood is false.
    void terrain_blood(engine::Vec3 position);
    // Replaces the amplitude; the camera rig decays it.
    void cam_shake(float value);
    // The decal painter's alpha setting: blood decals choose it, craters reuse the last one.
    float m_decal_alpha = 1.0f;

    // A copy of m_HUD_item under m_HUD_root named type, with the HUD component of the type:
    // "player" and "fort" have their own, every other name the plain one.
    engine::SceneObject* AddUnitHUD(const std::string& type);
    // The same from m_HUDFort_item, always with the fort HUD.
    engine::SceneObject* AddFortHUD(const std::string& type);
    // Zombies' HUDs are kept: made ahead, taken at a spawn and given back when the zombie goes,
    // so that a spawn makes nothing. After this, count kept HUDs named type (the object name of
    // the zombies that will take them) wait, each the plain HUD AddUnitHUD makes for the name.
    void PrepareUnitHUDs(const std::string& type, std::size_t count);
    // A waiting HUD named type (else another one renamed, else AddUnitHUD's new copy), shown
    // as a new copy is: at the root's origin, its bars as the template has them.
    engine::SceneObject* TakeUnitHUD(const std::string& type);
    // Hidden, it waits for a later TakeUnitHUD.
    void GiveBackUnitHUD(engine::SceneObject& hud);
    std::size_t waiting_unit_huds() const { return m_waiting_huds.size(); }
    // The zombies the level's pools were asked for since its scene loaded.
    std::size_t level_enemies() const { return m_level_enemies; }
    // ---- end of feedback helpers ----

    // ---- placement ----
    // Puts item id (a fort, else a survivor) from its pool on the free grid cell nearest to
    // the position and leaves it to the player; null when no object could be had. The caller
    // has paid the item's list price. One of the same kind still being placed is cancelled
    // first, with its refund, so that none is left paid and half placed.
    engine::SceneObject* InitfortObject(int id, bool is_fort, engine::Vec3 position);
    // The same at (1, 0, 1): a purchase from the list.
    engine::SceneObject* InitfortObject(int id, bool is_fort);
    // Put item id at script cell (x, y), for free; confirmed at once, or left to the player.
    void InitfortObject(int id, int x, int y, bool is_fort);
    void InitActivefortObject(int id, int x, int y, bool is_fort);
    // Ends placement: every placed object's collider recentred and HUD hidden; the given
    // object (when set) is fixed where it stands.
    void DefineFort(engine::SceneObject* fort);
    // The fort (survivor) being placed goes back to its pool with what was paid for it
    // refunded and its list reopens; with none every placed object is reset all the same.
    void CancelFort();
    void CancelSurviving();
    // The object picked for demolition goes back to its pool, without refund.
    void DestroyFort();
    void DestroySurviving();
    // Edit mode off and the object back to its pool (a survivor's when it is the survivor
    // being placed, else the forts').
    void RecyclingFort(engine::SceneObject* fort);
    // A defence or survivor destroyed in the fight goes back to its pool by itself; when it
    // was the one being placed, the placement ends with it and nothing is refunded.
    void lost_while_placed(engine::SceneObject& object);
    void StartEditModel();
    // The same as InitfortObject(id, true).
    void StartEditModel(int id);
    void EndEditModel();
    // m_fort_rect = the keys "x", "y", "z", "w" of the section, as decimal floats.
    void SetCameraRect(const std::string& section);

    // ---- tutorial ----
    void GameGuide(const std::vector<std::string>& args);
    void SetCoinDirector();
    // The drops lying on the field head for the character once it comes within its pick-up
    // range, and the director resumes when the character has walked and no drop is left.
    void SetCoinWalk();
    void SetMoveTagetPos(float x, float y, float z);
    void GuideDefineFort();
    engine::Routine GuideIntermission(int time, bool is_boss, std::string next);
    engine::Routine GuideGlodIntermission(int time, bool is_boss, std::string next);

    // ---- ways into the battle classes ----
    void InstantiateZombie(int index, int pos, int hp, int attack, int speed, int dia);
    void InitLevelEnemyNum(int type, int count);
    void InitPlayerData();
    // Switches the unit behaviour of a unit's object on or off.
    void SetUnitBehaviour(engine::SceneObject& unit, bool on);
    // The unit stops firing.
    static void StopUnitFire(engine::SceneObject& unit);
    // The unit takes damage equal to its full hit points (no explosion, no double damage).
    static void KillUnit(engine::SceneObject& unit);
    // Switches the defence behaviour of a placed defence or survivor on or off.
    static void SetFortBehaviour(engine::SceneObject& fort, bool on);
    static void HideFortHUD(engine::SceneObject& fort);
    // Hides the floating HUD of a zombie or survivor, when the object has one.
    static void HideUnitHUD(engine::SceneObject& unit);
    // Hand the object back to its defence or survivor pool; return its type id.
    int PushEditFort(engine::SceneObject& fort);
    int PushEditSurviving(engine::SceneObject& surviving);
    void RestartFortPools();
    void RestartEnemyPools();
    void SetCameraTarget(engine::SceneObject* target);
    void EndEditCamera();
    // False when the scene has no active defence line.
    bool InitFortDate(int hp);
    // Whether an active coin or diamond still lies on the battlefield.
    bool AnyPickupOnField() const;

    // ---- sound and music (settings profile) ----
    // Every call here does nothing while the settings profile's sound switch is 0, except
    // play_mus with a clip and restart_cfg. One-shots play on temporary sources added to this
    // object, each removed after a while; the "resources" forms play "sound/" + name.
    // The sound channel and the music channel (set by the scene).
    engine::Ref<engine::AudioSource> m_play_sound;
    engine::Ref<engine::AudioSource> m_play_mus;
    // The new source, removed clip length + 0.2 s later; null when silent or without a clip.
    engine::AudioSource* play_sound(const engine::ClipPtr& clip);
    // The same, removed time seconds later.
    engine::AudioSource* play_sound(const engine::ClipPtr& clip, float time);
    // Loads the game's sounds ahead, so that a sound's first play in the battle loads nothing.
    void prepare_sounds();
    // The clip at the resource path, its source removed clip length + 1 s later.
    void play_sound(const std::string& path);
    // A one-shot at the world position; refused while more than 20 sources are on this object.
    void play_sound(const std::string& path, engine::Vec3 position);
    void play_resources_sound(const std::string& name);
    void play_resources_sound_ex(const std::string& name);
    // A looping source, removed time seconds later.
    void play_sound_loop(const std::string& path, float time);
    // On m_play_sound, replacing what it plays.
    void play_sound_ex(const std::string& path);
    void play_sound_ex(const engine::ClipPtr& clip);
    // On m_play_mus, always looping (loop is not read); an empty path leaves the music playing.
    void play_mus(const std::string& path, bool loop);
    void play_resources_mus(const std::string& name, bool loop);
    // Not silenced by the sound switch.
    void play_mus(const engine::ClipPtr& clip, bool loop);
    // Switches m_play_mus on or off by the music switch.
    void restart_cfg();
    // The Ref fields of this block, for visit_refs.
    void visit_sound_refs(engine::RefVisitor& v);
    // ---- ads and statistics ----
    // A rewarded video through the ad control: later exactly one of the callbacks (either may
    // be empty) is called, on_failed at once when no ad is ready. The name is not read.
    void ShowAd(const std::string& name, std::function<void()> on_finished,
                std::function<void()> on_failed);
    // ---- end of sound, ads and statistics ----

protected:
    void on_create() override;
    void on_start() override;
    // The tutorial's target check.
    void update() override;
    void on_destroy() override;

private:
    // The next damage number: from the pool, or the oldest shown when all are out.
    engine::SceneObject* take_damage_text(engine::SceneObject& root);
    void find_references();
    void register_handlers();
    void set_up_screen();
    void on_start_game(const s_message& message);
    void on_login();
    void on_agen_game();
    void on_move_camera_buttonline();
    void on_revive_player();
    void restart_game();
    void end_lesson();
    void continue_game();
    void return_edit_fort();
    void return_edit_surviving();
    // The wallet's gold raised, posted and stored.
    void raise_gold(int value);
    // InitfortObject with what the player paid for the placing.
    engine::SceneObject* place_for_edit(int id, bool is_fort, engine::Vec3 position, int paid);
    int list_price(int id, bool is_fort) const;
    // Whether a zombie or a pickup is still on the battlefield.
    bool field_busy() const;
    // Snapshots, so that what a walk calls may change the lists.
    std::vector<engine::SceneObject*> live_units() const;
    std::vector<engine::SceneObject*> placed_forts() const;
    // The end of a placement for every placed object: collider back up, HUD hidden.
    void settle_placed_forts();
    engine::PrefStore* prefs() const;
    // The referenced component; a reference the scene left empty throws, which abandons
    // the call that needed it.
    template <class T>
    static T& required(const engine::Ref<T>& ref, const char* what) {
        if (!ref) {
            throw std::runtime_error(std::string("sys: no ") + what);
        }
        return *ref;
    }

    // Bodies of the battle forwarders: each finds its object by type when it is not set yet.
    void FindSpawner();
    void FindFortPools();
    void FindAirStrike();

    // Arrives when the object being placed stands on the tutorial's target cell: confirmed,
    // the director resumed, the marker gone.
    void CheckGuideMoveTaget();
    // Resumes the director once the gold step is done: walked, and every drop picked up.
    void CheckGuideCoinWalk();

    // "sound/" + name in one buffer kept for every call, so that a hit mid-battle that plays
    // its sound allocates nothing.
    const std::string& resource_sound_path(const std::string& name);
    std::string m_resource_sound_path;

    // The records of the messages the level's flow posts at every spawn, wave and end, made
    // with the game state so that posting them in a battle allocates nothing.
    struct level_posts {
        kept_messages set_remaining_enemy{msg::set_remaining_enemy, {.ints = 1}};
        kept_messages change_remaining_enemy{msg::change_remaining_enemy, {.ints = 1}};
        kept_messages all_level_num{msg::AllLevelNum, {.strings = 1}};
        kept_messages current_level_num{msg::CurrentLevelNum, {.strings = 1}};
        kept_messages intermission{msg::game_intermission, {.ints = 1, .strings = 1, .bools = 1}};
        kept_messages open_surviving{msg::open_surviving, {}};
        kept_messages stop_battle_ui_countdown{msg::stop_battle_ui_countdown, {}};
        kept_messages restart_treeains{msg::restart_treeains, {}};
        kept_messages show_drone{msg::show_drone, {.ints = 1}};
        kept_messages reload{msg::reload, {}};
        kept_messages game_win{msg::game_win, {}};
        kept_messages vistel_game_win{msg::vistel_game_win, {.ints = 1}};
        // The wallet's news (a coin or diamond taken, a purchase) and a wave's start.
        // As many as the coins and diamonds that may be taken in one frame.
        kept_messages add_gold{msg::add_gold, {}, 20};
        kept_messages add_dia{msg::add_dia, {}, 6};
        kept_messages show_battle_ui{msg::show_battle_ui, {}};
    };
    level_posts m_level_posts;
    // When a level's pool of count zombies of the enemy type is made, what their spawns need
    // is made with it: their HUDs, and room in the unit list, among the bus's handlers and in
    // the physics step's lists of touching pairs.
    void make_room_for_enemies(int type, int count);
    std::size_t m_level_enemies = 0;
    // The kept unit HUDs waiting to be taken, with room for every one made.
    std::vector<engine::Ref<engine::SceneObject>> m_waiting_huds;
    std::size_t m_kept_huds_made = 0;
};

}  // namespace bulwark
