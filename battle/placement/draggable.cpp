/*
 * Carries a build-list cell from the start of a drag to a bought object on the field. A drag that
 * is upright enough pauses the list's scrolling and tries a drop at once; if the finger is not
 * over ground, m_waiting makes each further drag event try again. The drop ends in buy_and_drop,
 * which checks the unlock, takes the gold and places the object. Scrolling resumes when an attempt
 * finishes or the drag ends.
 */
#include "battle/placement/draggable.h"

#include <cmath>
#include <optional>

#include "battle/placement/model_drage.h"
#include "core/config.h"
#include "core/message_center.h"
#include "core/message_types.h"
#include "core/parse.h"
#include "core/sys.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_scroll_view.h"

namespace bulwark {

void Draggable::on_pointer_drag_start() {
    m_waiting = false;
    if (!enabled() || !object().active_in_hierarchy()) {
        return;
    }
    const auto* events = world().find_service<engine::UiEventSystem>();
    if (!events) {
        return;
    }
    const engine::UiTouchInfo& touch = events->current_touch();
    // A movement of (30, 20) is taken, since 30 is below 2 * 20, while (50, 20) is left to the
    // list. The strict comparison also leaves a zero movement to the list.
    if (!(std::abs(touch.movement.x) < kSidewaysPerUpright * std::abs(touch.movement.y))) {
        return;
    }
    // The list must not scroll with the finger that is to carry the new object.
    pause_scrolling(true);
    m_waiting = !drop_under_finger();
}

void Draggable::on_pointer_drag(engine::Vec2) {
    if (m_waiting) {
        m_waiting = !drop_under_finger();
    }
}

void Draggable::on_pointer_drag_end() {
    // A finished drop has already cleared m_waiting and resumed scrolling, so just a drag that
    // never reached the ground is cleaned up here.
    if (m_waiting) {
        m_waiting = false;
        pause_scrolling(false);
    }
}

void Draggable::pause_scrolling(bool paused) {
    if (auto* scrolling = get_component<engine::UiDragScroll>()) {
        scrolling->set_enabled(!paused);
    }
}

// Scrolling comes back whatever the outcome of a drop, a table value that does not parse
// included; while the finger is over nothing it stays paused.
bool Draggable::drop_under_finger() {
    const auto* events = world().find_service<engine::UiEventSystem>();
    engine::Camera* eye = engine::Camera::main(world());
    // Waiting would be pointless without these services, so true ends the attempt though nothing
    // was bought.
    if (!events || !eye || !world().find_service<engine::PhysicsWorld>()) {
        pause_scrolling(false);
        return true;
    }
    const std::optional<engine::Vec3> ground = ModelDrage::ground_under(
        world(), *eye, events->current_touch().position, engine::PhysicsWorld::infinity, m_hits);
    // Leaves before the guard below exists, which is what keeps scrolling paused while the finger
    // is still off the field.
    if (!ground) {
        return false;
    }
    struct ScrollBack {
        Draggable& cell;
        explicit ScrollBack(Draggable& c) : cell(c) {}
        ~ScrollBack() { cell.pause_scrolling(false); }
        ScrollBack(const ScrollBack&) = delete;
        ScrollBack& operator=(const ScrollBack&) = delete;
    } back{*this};
    // A cell whose name is not a number buys nothing, yet the attempt counts as done and is not
    // repeated.
    if (const std::optional<int> id = parse_int(object().name())) {
        buy_and_drop(*id, *ground);
    }
    return true;
}

void Draggable::buy_and_drop(int id, engine::Vec3 ground) {
    sys* game = sys::instance();
    if (!game || !game->m_config) {
        return;
    }
    const config& tables = *game->m_config;
    const bool unlocked = isFort ? game->IsUnlockFort(id) : game->IsUnlockSurviving(id);
    const std::string unlock = isFort ? tables.get_fort_list_value(id, "unlock")
                                      : tables.get_surviving_list_value(id, "unlock");
    // A locked item is refused silently, but just when its table value is above zero; a value of
    // 0, or one that does not parse, leaves it open to buy.
    if (!unlocked && parse_int(unlock).value_or(0) > 0) {
        return;
    }
    const std::string gold = isFort ? tables.get_fort_list_value(id, "gold")
                                    : tables.get_surviving_list_value(id, "gold");
    // Parsed before any gold is taken, so a malformed price costs the player nothing.
    const int price = to_int(gold);
    if (!game->cost_gold(price)) {
        game->ShowPromptGUI(kPromptNotEnoughGold);
        return;
    }
    // Without an object to place (no template) the price goes back.
    if (!game->InitfortObject(id, isFort, ground)) {
        game->refund_gold(price);
        return;
    }
    // Reached after a paid and placed object alone; a refused or refunded purchase posts nothing.
    cmessage_center::post(make_message(msg::hide_fort));
}

}  // namespace bulwark
