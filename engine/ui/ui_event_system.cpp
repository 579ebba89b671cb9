/*
 * Input is read once per update: touches first, then the mouse when no touch is there, then bound
 * keys. A pointer stays in m_pointers from its press to its release and holds the object it
 * pressed by Ref. Press, move and release refresh m_current before they send anything, so a
 * handler that reads current_touch() sees the pointer behind its event. Handlers may change the
 * scene or call back in here, so the system updates its own state before it sends the events that
 * follow from it.
 */
#include "engine/ui/ui_event_system.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/base/guard.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_key_binding.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_root.h"

namespace engine {

namespace {

// Mouse and touches share m_pointers, so this has to be an id that no touch uses.
constexpr int mouse_id = -1;

// The handlers are gathered first, since an event may add or remove components: on the stack,
// as an object has few (a drag sends an event every frame while the finger is down).
template <class F>
void deliver(SceneObject* target, F&& event) {
    // Null is accepted, so callers can pass what a Ref gives without testing it first.
    if (!target || !target->active_in_hierarchy() || target->is_destroying()) {
        return;
    }
    // The count returned can exceed the 16 slots. With 17 handlers the array would hold just a
    // part of them, so the list is asked for instead.
    std::array<UiPointerHandler*, 16> kept{};
    const std::size_t count = target->get_components(kept);
    if (count > kept.size()) {
        for (UiPointerHandler* handler : target->get_components<UiPointerHandler>()) {
            guarded("ui pointer event", [&] { event(*handler); });
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        guarded("ui pointer event", [&] { event(*kept[i]); });
    }
}

// Whether the world's search of its hierarchy reaches the root: the root not being destroyed,
// its object active (and so every object above it), and the top above it one of the world's
// tops, which a top leaves only by being destroyed (a template's object is none).
bool searched_out(const UiRoot& root) {
    if (root.is_destroying() || !root.object().active_in_hierarchy()) {
        return false;
    }
    const SceneObject* top = &root.object();
    while (top->parent()) {
        top = top->parent();
    }
    return !top->is_destroying() && !top->is_prototype();
}

}  // namespace

void UiEventSystem::on_enable() {
    world().provide<UiEventSystem>(this);
}

void UiEventSystem::on_disable() {
    // Another system may have taken the service slot since this one was enabled; clearing it
    // without this test would unregister that one.
    if (world().find_service<UiEventSystem>() == this) {
        world().provide<UiEventSystem>(nullptr);
    }
}

void UiEventSystem::update() {
    if (const Input* input = world().find_service<Input>()) {
        process(*input);
    }
}

void UiEventSystem::process(const Input& input) {
    process_touches(input);
    // Asked after the touches are processed: a touch that vanished has been released by then, so
    // the mouse can take over in the same frame.
    const bool touch_pointers = std::any_of(m_pointers.begin(), m_pointers.end(),
                                            [](const Pointer& p) { return p.id != mouse_id; });
    if (input.touch_count() == 0 && !touch_pointers) {
        process_mouse(input);
    }
    press_bound_keys(input);
}

void UiEventSystem::press_bound_keys(const Input& input) {
    if (!input.any_key_down()) {
        return;
    }
    // The keys are gathered before any click, since a click may add or remove bindings. A key with
    // several bindings is listed once and so gives one click.
    std::vector<std::string> pressed;
    for (const UiKeyBinding* binding : world().find_components<UiKeyBinding>()) {
        if (input.key_down(binding->key()) &&
            std::find(pressed.begin(), pressed.end(), binding->key()) == pressed.end()) {
            pressed.push_back(binding->key());
        }
    }
    for (const std::string& key : pressed) {
        // Looked up at the moment of the click, so the click for an earlier key can change which
        // button the next key reaches.
        if (UiKeyBinding* top = UiKeyBinding::topmost(world(), key)) {
            click(top->object());
        }
    }
}

void UiEventSystem::process_touches(const Input& input) {
    for (Pointer& p : m_pointers) {
        // The mouse pointer counts as seen, or a touch arriving during a mouse press would cancel
        // that press below.
        p.seen = p.id == mouse_id;
    }
    for (int i = 0; i < input.touch_count(); ++i) {
        const Touch touch = input.touch(i);
        m_scheme = UiControlScheme::touch;
        // Takes the hover away from whatever the mouse left hovered.
        set_hovered(nullptr);
        if (touch.phase == TouchPhase::began) {
            press(touch.id, touch.position);
        } else if (touch.phase == TouchPhase::moved || touch.phase == TouchPhase::stationary) {
            move(touch.id, touch.position);
        } else {
            release(touch.id, touch.position,
                    touch.phase == TouchPhase::ended ? PointerEnd::lifted : PointerEnd::cancelled);
        }
        // Looked up again because the calls above change the list: a touch that ended is gone from
        // it, one that began is new.
        if (Pointer* p = find(touch.id)) {
            p->seen = true;
        }
    }
    // A touch that vanished without ending is cancelled.
    std::vector<Pointer> lost;
    // Copied out first, since release() erases from m_pointers and its handlers may change it too.
    for (const Pointer& p : m_pointers) {
        if (!p.seen) {
            lost.push_back(p);
        }
    }
    for (const Pointer& p : lost) {
        release(p.id, p.position, PointerEnd::cancelled);
    }
}

void UiEventSystem::process_mouse(const Input& input) {
    const Vec2 position = input.mouse_position();
    const bool down = input.mouse_button_down(0);
    // A mouse at rest leaves the scheme alone, so touch or a scheme set by the app stays until the
    // mouse moves or presses.
    if (down || !(position == m_last_mouse)) {
        m_scheme = UiControlScheme::mouse;
        m_mouse_seen = true;
    }
    m_last_mouse = position;
    // Press, move, release in this order: when button down and up are both reported in one frame,
    // they still make a whole tap.
    if (down) {
        press(mouse_id, position);
    }
    if (input.mouse_button_held(0)) {
        move(mouse_id, position);
    }
    if (input.mouse_button_up(0)) {
        release(mouse_id, position, PointerEnd::lifted);
    }
    // While the button is held the mouse pointer is in the list and the hover stays as it was.
    // Until the mouse has moved or pressed once, its position hovers nothing, although the scheme
    // starts as mouse.
    if (m_mouse_seen && m_scheme == UiControlScheme::mouse && !find(mouse_id)) {
        set_hovered(hit_test(position));
    }
}

void UiEventSystem::press(int id, Vec2 position) {
    // Keeps ids unique in m_pointers: a pointer still tracked under this id ends first, and its
    // object gets press(false) without a click.
    if (find(id)) {
        release(id, position, PointerEnd::cancelled);
    }
    Pointer pointer;
    pointer.id = id;
    pointer.position = position;
    pointer.press_position = position;
    SceneObject* hit = hit_test(position);
    // A guarded object counts as nothing pressed. The pointer is recorded all the same, so its
    // later moves and release reach no object, and a held mouse still stops hovering.
    pointer.pressed = hit && !just_appeared(*hit) ? hit : nullptr;
    pointer.seen = true;
    m_pointers.push_back(pointer);
    set_current(pointer);
    deliver(pointer.pressed.get(), [](UiPointerHandler& h) { h.on_pointer_press(true); });
}

void UiEventSystem::move(int id, Vec2 position) {
    Pointer* pointer = find(id);
    if (!pointer) {
        return;
    }
    const Vec2 previous = pointer->position;
    pointer->position = position;
    // Handlers may add or remove pointers, which can leave the address from find() dangling.
    // Events work from this copy, and the list entry is last written before the first of them.
    const Pointer p = *pointer;
    set_current(p);
    if (!p.pressed) {
        return;
    }
    if (p.dragging) {
        const Vec2 delta = (position - previous) * units_per_pixel();
        if (delta.x != 0.0f || delta.y != 0.0f) {
            deliver(p.pressed.get(), [&](UiPointerHandler& h) { h.on_pointer_drag(delta); });
        }
        return;
    }
    // Movement is in layout units and must exceed the threshold. With a threshold of 10 and a root
    // scale of 2, 20 pixels give 10 and no drag; 22 pixels give 11, which sends drag start and
    // then one drag of the whole 11.
    if (m_current.movement.magnitude() > m_drag_threshold) {
        pointer->dragging = true;
        // Copied, since a drag start handler that calls click() would overwrite m_current.
        const Vec2 movement = m_current.movement;
        deliver(p.pressed.get(), [](UiPointerHandler& h) { h.on_pointer_drag_start(); });
        deliver(p.pressed.get(), [&](UiPointerHandler& h) { h.on_pointer_drag(movement); });
    }
}

void UiEventSystem::release(int id, Vec2 position, PointerEnd end) {
    Pointer* found = find(id);
    if (!found) {
        return;
    }
    Pointer p = *found;
    // Erased before any event, so a handler that presses or releases the same id does not meet the
    // old pointer. The copy p keeps what the rest needs.
    m_pointers.erase(m_pointers.begin() + (found - m_pointers.data()));
    p.position = position;
    set_current(p);
    SceneObject* target = p.pressed.get();
    if (!target) {
        return;
    }
    deliver(target, [](UiPointerHandler& h) { h.on_pointer_press(false); });
    if (p.dragging) {
        deliver(p.pressed.get(), [](UiPointerHandler& h) { h.on_pointer_drag_end(); });
    } else if (end == PointerEnd::lifted && p.pressed && hit_test(position) == p.pressed.get()) {
        deliver_click(*p.pressed);
    }
}

void UiEventSystem::deliver_click(SceneObject& target) {
    const double now = world().clock().real_time_precise();
    // Clicks on one object at 10.0, 10.2 and 10.4 seconds: the second is a double click and clears
    // m_last_click, so the third matches nothing and is stored as a first click again.
    const bool twice =
        m_last_click.get() == &target && now - m_last_click_time <= double(double_click_time);
    m_last_click = twice ? nullptr : &target;
    m_last_click_time = now;
    // Held by Ref because the click handlers may destroy the object before the double click is
    // sent.
    Ref<SceneObject> ref(target);
    deliver(ref.get(), [](UiPointerHandler& h) { h.on_pointer_click(); });
    if (twice) {
        deliver(ref.get(), [](UiPointerHandler& h) { h.on_pointer_double_click(); });
    }
}

void UiEventSystem::click(SceneObject& target) {
    // This pointer goes into m_current but not into m_pointers, so real pointers are undisturbed.
    // Its position is the target's own, taken through the root's layout to the screen; without a
    // root it stays at the default.
    Pointer pointer;
    pointer.id = mouse_id;
    pointer.pressed = &target;
    if (const UiRoot* root = UiRoot::of(target)) {
        const Vec3 local = root->transform().inverse_transform_point(target.transform().position());
        pointer.position = root->layout_to_screen({local.x, local.y});
        pointer.press_position = pointer.position;
    }
    set_current(pointer);
    Ref<SceneObject> ref(target);
    deliver(ref.get(), [](UiPointerHandler& h) { h.on_pointer_press(true); });
    deliver(ref.get(), [](UiPointerHandler& h) { h.on_pointer_press(false); });
    if (ref) {
        deliver_click(*ref);
    }
}

void UiEventSystem::set_hovered(SceneObject* target) {
    SceneObject* old = m_hovered.get();
    // The mouse path calls this frame after frame, so an unchanged target must send nothing. The
    // new object is stored before either event, so hovered() already gives it while the old one is
    // told.
    if (old == target) {
        return;
    }
    m_hovered = target;
    deliver(old, [](UiPointerHandler& h) { h.on_pointer_hover(false); });
    deliver(target, [](UiPointerHandler& h) { h.on_pointer_hover(true); });
}

void UiEventSystem::set_current(const Pointer& pointer) {
    m_current.id = pointer.id;
    m_current.position = pointer.position;
    m_current.press_position = pointer.press_position;
    // The positions stay in screen pixels; the movement alone is converted to layout units.
    m_current.movement = (pointer.position - pointer.press_position) * units_per_pixel();
    m_current.pressed = pointer.pressed.get();
}

// The address returned holds until m_pointers gains or loses an entry.
UiEventSystem::Pointer* UiEventSystem::find(int id) {
    for (Pointer& p : m_pointers) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

bool UiEventSystem::just_appeared(const SceneObject& object) const {
    const UiCollider* collider = object.get_component<UiCollider>();
    if (!collider || m_appear_guard <= 0.0) {
        return false;
    }
    const Clock& clock = world().clock();
    // Either test is enough to ignore the press. For a collider shown in frame 100, presses in
    // frames 100 to 102 are ignored however much time has passed; frame 103 is left to the time
    // test. Objects without a UiCollider are not guarded.
    return clock.real_time_precise() - collider->shown_at() < m_appear_guard ||
           clock.frame_count() - collider->shown_frame() < frames_until_seen;
}

float UiEventSystem::units_per_pixel() {
    const UiRoot* root = first_root();
    return root ? 1.0f / root->scale() : 1.0f;
}

// While the root found is the only one there is, no other can come first: it stays the answer
// for as long as the search still reaches it. Of several roots, the order decides, which any
// object's move or activation may change, so each call searches.
UiRoot* UiEventSystem::first_root() {
    const std::size_t roots = UiRoot::count();
    if (roots == 1 && m_first_root && searched_out(*m_first_root)) {
        return m_first_root.get();
    }
    UiRoot* root = roots == 0 ? nullptr : world().find_component<UiRoot>();
    m_first_root = root;
    return root;
}

bool UiEventSystem::clipped(const SceneObject& object, Vec3 world_point) const {
    // Starts at the object itself and climbs to the top, so one panel anywhere on the way can hide
    // the point. A culled panel does so wherever the point is; a clipping one tests it in its own
    // local space.
    for (const SceneObject* o = &object; o; o = o->parent()) {
        for (const UiPanel* panel : o->get_components<UiPanel>()) {
            if (!panel->enabled()) {
                continue;
            }
            if (panel->culled()) {
                return true;
            }
            const Vec3 local = panel->transform().inverse_transform_point(world_point);
            if (panel->clipping() && !panel->local_rect().contains({local.x, local.y})) {
                return true;
            }
        }
    }
    return false;
}

bool UiEventSystem::under(const UiCollider& collider, Vec2 screen) const {
    const UiRoot* root = collider.is_active_and_enabled() ? UiRoot::of(collider.object()) : nullptr;
    if (!root) {
        return false;
    }
    // The point goes from the screen to the world through the collider's own root, then into the
    // collider's space, where z is dropped for the box test.
    const Vec3 world_point = root->screen_to_world(screen);
    const Vec3 local = collider.transform().inverse_transform_point(world_point);
    return collider.local_box().contains({local.x, local.y}) &&
           !clipped(collider.object(), world_point);
}

std::vector<UiCollider*> UiEventSystem::ui_hits(Vec2 screen) const {
    struct Candidate {
        UiCollider* collider;
        int depth;
        std::size_t order;
    };
    std::vector<Candidate> hits;
    std::size_t order = 0;
    world().for_each_component<UiCollider>([&](UiCollider* collider) {
        if (under(*collider, screen)) {
            hits.push_back({collider, collider->depth(), order});
        }
        ++order;
    });
    // std::sort does not keep equal elements in order, so the place in the hierarchy walk is
    // compared too. Depths 5, 7, 7 in walk order come out as third, second, first.
    std::sort(hits.begin(), hits.end(), [](const Candidate& a, const Candidate& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order > b.order;
    });
    std::vector<UiCollider*> out;
    for (const Candidate& c : hits) {
        out.push_back(c.collider);
    }
    return out;
}

// The first of ui_hits, found without a list: the deepest, and of equals the last listed.
SceneObject* UiEventSystem::hit_test(Vec2 screen) const {
    UiCollider* first = nullptr;
    int first_depth = 0;
    world().for_each_component<UiCollider>([&](UiCollider* collider) {
        // The >= lets a later collider of equal depth win, which keeps this in step with the sort
        // in ui_hits. Testing first for null lets a negative depth be taken as well.
        if (under(*collider, screen) && (!first || collider->depth() >= first_depth)) {
            first = collider;
            first_depth = collider->depth();
        }
    });
    if (first) {
        return &first->object();
    }
    // Reached when no UI collider is hit. Without a main camera or a picker service the point hits
    // nothing.
    const Camera* camera = Camera::main(world());
    UiWorldPicker* picker = world().find_service<UiWorldPicker>();
    if (!camera || !picker) {
        return nullptr;
    }
    return picker->pick(camera->screen_point_to_ray(screen));
}

}  // namespace engine
