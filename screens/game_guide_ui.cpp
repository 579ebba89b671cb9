/*
 * Carries out the tutorial script's overlay commands and turns taps on the overlay into the
 * actions that let the script go on. GameGuide() parses a command and either calls the matching
 * show method or stores an action name. MoveMask() keeps the target, its kind and its offset,
 * which place_mask() reads again as long as the step waits. A click passes through OnClick() to
 * run(), which empties the stored name, schedules the call on the game state and hides the overlay
 * parts. With no action stored, presses on a framed UI target are passed on to it instead. The
 * game state reaches all this through screen_guide_calls, which must find the overlay before it
 * can forward commands.
 */
#include "screens/game_guide_ui.h"

#include <optional>
#include <utility>

#include "core/message.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/parse.h"
#include "core/sys.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_pointer.h"
#include "engine/ui/ui_widget.h"
#include "screens/screen_state.h"

namespace bulwark {

namespace {

int screen_width(const engine::World& world) {
    const auto* screen = world.find_service<engine::Screen>();
    return screen ? screen->width : engine::Screen::default_width;
}

void set_label(engine::SceneObject& object, const std::string& text) {
    if (auto* label = object.get_component<engine::UiLabel>()) {
        label->set_text(text);
    }
}

// The script writes a line break as the two characters backslash and n.
std::string with_line_breaks(std::string text) {
    // Each replacement shortens the text by one character, and the search resumes just after the
    // new line break: in the script text a\nb the pair is found at 1, replaced, and the search
    // goes on from 2.
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at)) {
        text.replace(at, 2, "\n");
        ++at;
    }
    return text;
}

// The numbers of a command, parsed from the script's texts; none when one is missing or
// malformed.
std::optional<std::vector<float>> numbers(const std::vector<std::string>& args, std::size_t first,
                                          std::size_t count) {
    // Checked before any argument is read, so a short command gives no partial result. "MoveMask"
    // asks for three numbers from index 3 and so needs at least six texts, the command word
    // included.
    if (args.size() < first + count) {
        return std::nullopt;
    }
    std::vector<float> out;
    for (std::size_t k = first; k < first + count; ++k) {
        std::optional<float> value = parse_float(args[k]);
        if (!value) {
            return std::nullopt;
        }
        out.push_back(*value);
    }
    return out;
}

std::optional<int> integer(const std::vector<std::string>& args, std::size_t index) {
    return args.size() > index ? parse_int(args[index]) : std::nullopt;
}

}  // namespace

// Built once, on the first call, and chained to the component's own table. The names are matched
// as text, so their spelling has to stay in step with the scripts and scenes that use them.
const engine::MethodTable& GameGuideUI::method_table() {
    static const engine::MethodTable table =
        engine::MethodTable(&engine::Component::method_table())
            .add("OnClick", &GameGuideUI::OnClick)
            .add("OnPress", &GameGuideUI::OnPress)
            .add("OnRelease", &GameGuideUI::OnRelease)
            .add("RunFuntion", &GameGuideUI::RunFuntion)
            .add("RunOtherFuntion", &GameGuideUI::RunOtherFuntion)
            .add("SetGuideFuntion", &GameGuideUI::SetGuideFuntion)
            .add("ContinueDirector", &GameGuideUI::ContinueDirector);
    return table;
}

// Covers each Ref the class declares, after those of the base; a new Ref field belongs in this
// list too.
void GameGuideUI::visit_refs(engine::RefVisitor& v) {
    engine::Component::visit_refs(v);
    v(m_mask);
    v(m_hand);
    v(m_text);
    v(m_next_ui);
    v(m_ui_root);
    v(m_target);
    v(m_held);
}

void GameGuideUI::on_start() {
    set_scale();
}

void GameGuideUI::late_update() {
    // A hidden mask or a missing target ends the frame's work here, so the hand is moved only
    // along with a mask that follows something.
    if (!m_mask || !m_mask->active_self() || !m_target) {
        return;
    }
    place_mask();
    if (m_hand && m_hand->active_self()) {
        m_hand->transform().set_position(m_mask->transform().position());
    }
}

void GameGuideUI::place_mask() {
    if (!m_mask || !m_target) {
        return;
    }
    engine::Transform& mask_at = m_mask->transform();
    if (m_target_kind == MoveTag::Obj) {
        // The first command can come before the overlay's first frame.
        if (_scale_x == 0.0f) {
            set_scale();
        }
        set_container_pivot(0.0f, 0.0f);
        // The width ratio scales both axes. With a 640-unit layout on a screen 1280 pixels wide
        // the scale is 0.5, so a target at pixel (400, 300) with offset (10, 0) puts the mask at
        // (210, 150). With no camera the point counts as zero and the mask lands on the offset
        // alone.
        const engine::Camera* camera = engine::Camera::main(world());
        const engine::Vec3 screen =
            camera ? camera->world_to_screen_point(m_target->transform().position())
                   : engine::Vec3();
        mask_at.set_local_position(engine::Vec3(screen.x * _scale_x + m_target_offset.x,
                                                screen.y * _scale_x + m_target_offset.y, 0.0f));
    } else if (m_target_kind == MoveTag::UI) {
        set_container_pivot(0.5f, 0.5f);
        // The world position is set afresh before the offset is added in local units. Since this
        // runs every frame, adding to the mask's previous place instead would make it drift.
        mask_at.set_position(m_target->transform().position());
        const engine::Vec3 local = mask_at.local_position();
        mask_at.set_local_position(
            engine::Vec3(local.x + m_target_offset.x, local.y + m_target_offset.y, local.z));
    }
}

void GameGuideUI::show_field(bool hud_target) {
    if (!m_ui_root) {
        return;
    }
    bool closed = false;
    // A page is asked to close only if it is open, and closing one is by itself reason enough to
    // bring a hidden HUD back below, even during a placement.
    for (const auto& [page, hide] : {std::pair{kArsenalPage, msg::hide_weapoom},
                                     std::pair{kPropertyPage, msg::hide_property}}) {
        const engine::SceneObject* found = m_ui_root->find_child(page);
        if (found && found->active_self()) {
            cmessage_center::post(make_message(hide));
            closed = true;
        }
    }
    // Placing keeps the HUD hidden unless the step points at it.
    const sys* game = sys::instance();
    const bool placing = game && (game->m_now_edit_fort || game->m_now_edit_surviving);
    const engine::SceneObject* hud = m_ui_root->find_child(kHudRoot);
    if (hud && !hud->active_self() && (closed || hud_target || !placing)) {
        cmessage_center::post(make_message(msg::show_battle_ui));
    }
}

void GameGuideUI::set_scale() {
    _scale_x = m_layout_width / static_cast<float>(screen_width(world()));
}

void GameGuideUI::GameGuide(const std::vector<std::string>& args) {
    if (args.empty()) {
        return;
    }
    // A word that matches no branch leaves parsed true, so it passes silently; only a known
    // command with bad arguments is logged, and that command changes nothing.
    const std::string& word = args[0];
    bool parsed = true;
    if (word == "MoveMask") {
        std::optional<int> tag = integer(args, 1);
        std::optional<std::vector<float>> n = numbers(args, 3, 3);
        parsed = tag && n;
        if (parsed) {
            MoveMask(*tag, args[2], (*n)[0], (*n)[1], (*n)[2]);
        }
    } else if (word == "ShowHand") {
        std::optional<std::vector<float>> n = numbers(args, 1, 3);
        parsed = n.has_value();
        if (parsed) {
            ShowHand((*n)[0], (*n)[1], (*n)[2]);
        }
    } else if (word == "ShowText") {
        std::optional<int> id = integer(args, 1);
        std::optional<std::vector<float>> n = numbers(args, 2, 2);
        parsed = id && n;
        if (parsed) {
            ShowText(*id, (*n)[0], (*n)[1]);
        }
    } else if (word == "SetGuideMainFuntion" || word == "SetGuideOtherFuntion") {
        // Reading index 2 first also proves that args[1] exists. Both commands write the same
        // isClose, so the later one decides whether running an action closes the whole overlay (1)
        // or leaves the mask up (any other number).
        std::optional<int> close = integer(args, 2);
        parsed = close.has_value();
        if (parsed) {
            (word == "SetGuideMainFuntion" ? m_action : m_other_action) = args[1];
            isClose = *close == 1;
        }
    } else if (word == "ShowNextUI") {
        std::optional<int> id = integer(args, 1);
        parsed = id.has_value();
        if (parsed) {
            ShowNextUI(*id);
        }
    }
    if (!parsed) {
        engine::DebugLog::write("GameGuideUI: malformed " + word);
    }
}

// The third number must parse for the command to be accepted, but it is not used for placing.
void GameGuideUI::MoveMask(int tag, const std::string& target, float, float x, float y) {
    engine::SceneObject* mask = child(m_mask, kMaskPath);
    if (!mask) {
        engine::DebugLog::write("GameGuideUI: no mask");
        return;
    }
    const auto kind = static_cast<MoveTag>(tag);
    engine::SceneObject* found = nullptr;
    if (kind == MoveTag::Obj) {
        found = world().find(target);
    } else if (kind == MoveTag::UI) {
        if (!m_ui_root) {
            m_ui_root =
                object().transform().parent() ? &object().transform().parent()->object() : nullptr;
        }
        found = m_ui_root ? m_ui_root->find_child(target) : nullptr;
    }
    // The target is looked up before the step's state changes, so a failed lookup keeps the
    // previous target, offset and mask position. Other tags, such as Pos, need no target and pass
    // on with the old ones, their own x and y unused.
    if ((kind == MoveTag::Obj || kind == MoveTag::UI) && !found) {
        engine::DebugLog::write("GameGuideUI: MoveMask finds no target " + target);
        return;
    }
    object().set_active(true);
    if (kind == MoveTag::Obj || kind == MoveTag::UI) {
        m_target = found;
        m_target_kind = kind;
        m_target_offset = engine::Vec2(x, y);
        // Only a UI target with a widget has a size to fit; anything else passes a zero size.
        const auto* widget = found->get_component<engine::UiWidget>();
        if (m_fit_hole) {
            m_fit_hole(*mask, kind == MoveTag::UI && widget
                                  ? engine::Vec2(widget->width(), widget->height())
                                  : engine::Vec2());
        }
        // A test for a leading "battle_ui/": a target "battle_ui/stick" passes, while
        // "weapon_list/item" does not. A UI target outside the HUD skips show_field(), which would
        // close the very page it may lie on.
        const bool hud_target = kind == MoveTag::UI && target.rfind(kHudPath, 0) == 0;
        if (kind == MoveTag::Obj || hud_target) {
            show_field(hud_target);
        }
    }
    place_mask();
    mask->set_active(true);
    const engine::Vec3 at = mask->transform().local_position();
    engine::Trace::record("guide_mask", engine::JsonObject()
                                            .field("tag", tag)
                                            .field("target", target)
                                            .field("x", at.x)
                                            .field("y", at.y));
}

void GameGuideUI::ShowHand(float rotate, float x, float y) {
    engine::SceneObject* hand = child(m_hand, kHandPath);
    if (!hand) {
        return;
    }
    hand->transform().rotate(engine::Vec3(0.0f, 0.0f, rotate));
    if (m_mask) {
        hand->transform().set_position(m_mask->transform().position());
    }
    hand->set_active(true);
    // The offset goes on an inner child of the same name, because late_update() keeps overwriting
    // the outer hand's position with the mask's.
    if (engine::SceneObject* offset = hand->find_child(kHandPath)) {
        offset->transform().set_local_position(engine::Vec3(x, y, 0.0f));
    }
}

void GameGuideUI::ShowText(int id, float x, float y) {
    engine::SceneObject* text = child(m_text, kTextPath);
    if (!text) {
        return;
    }
    set_label(*text, with_line_breaks(screen_language(id)));
    text->transform().set_local_position(engine::Vec3(x, y, 0.0f));
    text->set_active(true);
}

void GameGuideUI::ShowNextUI(int id) {
    engine::SceneObject* next = child(m_next_ui, kNextPath);
    if (!next) {
        return;
    }
    set_label(*next, screen_language(id));
    next->set_active(true);
}

void GameGuideUI::OnClick(engine::SceneObject* pressed) {
    // Only the main button starts the main action here. Neither run() nor HideGuideUI() clears
    // m_target, so the framed UI object can still get its click after the overlay has been hidden.
    if (!m_action.empty() && pressed && pressed->name() == kMainButton) {
        RunFuntion();
        auto* events = world().find_service<engine::UiEventSystem>();
        if (m_target_kind == MoveTag::UI && m_target && events) {
            events->click(*m_target);
        }
    }
    // Any click runs the other action, whichever object was pressed, and the main one after it. If
    // the main button has already run the main action, its name is empty by now and the second
    // RunFuntion() does nothing.
    if (!m_other_action.empty()) {
        RunOtherFuntion();
        RunFuntion();
    }
}

void GameGuideUI::OnPress(engine::SceneObject*) {
    if (!m_action.empty() || !m_other_action.empty() || m_target_kind != MoveTag::UI || !m_target) {
        return;
    }
    // The frame may light a part of what takes the press, as the stick's pad.
    engine::SceneObject* taker = m_target.get();
    // Climbs from the target until an object has a pointer handler. If none does, the climb ends
    // at null, nothing is held and the later release has no effect.
    while (taker && taker->get_components<engine::UiPointerHandler>().empty()) {
        taker = taker->parent();
    }
    m_held = taker;
    if (m_held) {
        press_held(true);
    }
}

// Forgetting the held object makes a repeated release harmless, which HideGuideUI() relies on when
// it calls this with no finger down.
void GameGuideUI::OnRelease(engine::SceneObject*) {
    if (m_held) {
        press_held(false);
    }
    m_held = nullptr;
}

void GameGuideUI::press_held(bool pressed) {
    // Callers check m_held first; it is used here without a test.
    for (engine::UiPointerHandler* handler : m_held->get_components<engine::UiPointerHandler>()) {
        handler->on_pointer_press(pressed);
    }
}

void GameGuideUI::RunFuntion() {
    run(m_action);
}

void GameGuideUI::RunOtherFuntion() {
    run(m_other_action);
}

void GameGuideUI::SetGuideFuntion(const std::string& action) {
    m_action = action;
}

void GameGuideUI::ContinueDirector() {
    sys* game = sys::instance();
    if (!game) {
        return;
    }
    engine::Trace::record("guide", engine::JsonObject().field("resume", "click"));
    game->ContinueDirector();
    game->ContinuePlayerDirector();
    game->StartAllEnemyDirector();
}

void GameGuideUI::HideGuideUI(bool close) {
    // Uses the fields as they stand rather than child(): a part not yet looked up has not been
    // shown by a command. The mask stays when close is false, so the next step can move it without
    // a gap.
    for (engine::SceneObject* part : {m_hand.get(), m_text.get(), m_next_ui.get()}) {
        if (part) {
            part->set_active(false);
        }
    }
    if (close && m_mask) {
        m_mask->set_active(false);
    }
    // A hidden frame gets no release: let go of what it holds now.
    if (close) {
        OnRelease(nullptr);
    }
}

// The action runs on the game state, which stays active while the overlay is hidden.
void GameGuideUI::run(std::string& action) {
    if (action.empty()) {
        return;
    }
    // Takes the name out before anything else, so a second click before the delay is over finds
    // nothing to run. With no game state the name is dropped, but the overlay is still hidden
    // below.
    const std::string name = std::exchange(action, std::string());
    if (sys* game = sys::instance()) {
        // The routine belongs to the game state and may outlast the overlay, hence the Ref tested
        // when it fires and the name captured by value.
        engine::Ref<GameGuideUI> self = this;
        game->start_routine(sys::DelayFunc(kActionDelay, [self, name] {
            if (self) {
                self->call(name);
            }
        }));
    }
    HideGuideUI(isClose);
    if (isClose) {
        object().set_active(false);
    }
}

engine::SceneObject* GameGuideUI::child(engine::Ref<engine::SceneObject>& field, const char* path) {
    if (!field) {
        // A failed lookup leaves the field empty, so the next command tries again.
        field = object().find_child(path);
    }
    return field.get();
}

void GameGuideUI::set_container_pivot(float x, float y) {
    if (!m_mask || !m_mask->transform().parent()) {
        return;
    }
    if (auto* widget = m_mask->transform().parent()->object().get_component<engine::UiWidget>()) {
        widget->set_pivot(engine::Vec2(x, y));
    }
}

bool screen_guide_calls::find_overlay(sys& game) {
    if (!game.m_Orlo_root) {
        return false;
    }
    engine::SceneObject* found = game.m_Orlo_root->find_child("Camera/layer3/GameGuideUI");
    // The result is kept on the game state, where the other two calls read it; a missing object or
    // component stores null and reports false.
    game.m_GameGuideUI = found ? found->get_component<GameGuideUI>() : nullptr;
    return static_cast<bool>(game.m_GameGuideUI);
}

void screen_guide_calls::GameGuide(sys& game, const std::vector<std::string>& args) {
    if (game.m_GameGuideUI) {
        game.m_GameGuideUI->GameGuide(args);
    }
}

void screen_guide_calls::close_overlay(sys& game) {
    GameGuideUI* overlay = game.m_GameGuideUI.get();
    if (!overlay) {
        return;
    }
    // Both names are cleared first, so that a later click cannot run an action left over from the
    // abandoned step. HideGuideUI(true) then lets go of a held target before the overlay itself
    // goes inactive.
    overlay->m_action.clear();
    overlay->m_other_action.clear();
    overlay->HideGuideUI(true);
    overlay->object().set_active(false);
}

void install_screen_guide_calls(engine::World& world) {
    // The world is given this object's address, so it has to outlive the call; being static, the
    // one instance serves each world it is installed in.
    static screen_guide_calls calls;
    world.provide<guide_calls>(&calls);
}

}  // namespace bulwark
