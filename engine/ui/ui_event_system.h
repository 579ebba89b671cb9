#pragma once

#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/ui/ui_pointer.h"

namespace engine {

class Input;
class UiCollider;
class UiRoot;

// Turns the world's Input (touches, else the left mouse button) into pointer events for the
// objects under the pointers. Put it on one object; while it runs it is the world's
// UiEventSystem service, and it handles each frame's input at the start of the update pass.
//
// Hit test: the UI colliders under the point, the highest depth first (ties: the later one in
// hierarchy order), skipping those outside a clipping panel or under a culled panel; when no
// UI collider is hit, the world object that the UiWorldPicker service finds along the main
// camera's ray through the point.
//
// Events, to every UiPointerHandler of the object: a tap is press(true), press(false), click,
// and double click after a click on the same object within double_click_time seconds of real
// time (a third click starts over). A pointer that moves farther than the drag threshold (layout
// units from where it pressed) starts a drag: drag start, drag with the movement so far, drag
// for each later move, then press(false) and drag end on release; a drag never clicks. A
// release clicks only over the pressed object. Release and drags go to the pressed object
// wherever the pointer is. Hover follows the mouse while no button is held; touches do not
// hover. Objects inactive or being destroyed get nothing.
//
// With an appear guard set, a press on a UI collider that started running less than that many
// seconds of real time before is ignored as a whole (no press, drag or click, and nothing
// under it gets the press): a player's press meant for the page before lands on a page that
// has only just appeared in its place. So is a press that reaches it fewer than
// frames_until_seen frames after it started running, however long the frames: it is first
// drawn by the frame after, and input read in the frame after that may still have been made
// on the picture of the page before. A press that began on the page before never clicks the
// new one anyway, since a release clicks only the pressed object. Key bindings and click() are
// not guarded. The guard is 0 (off) until set.
//
// Touches win: the mouse is read only in frames without touches, so a player feeding the
// mouse as a touch as well is handled once. Keys that went down press the buttons bound to
// them (UiKeyBinding), after the pointers.
class UiEventSystem : public Component {
    BULWARK_COMPONENT(UiEventSystem)
public:
    static constexpr float double_click_time = 0.3f;
    static constexpr float default_drag_threshold = 10.0f;
    static constexpr int frames_until_seen = 3;

    // Room for ten fingers and the mouse, so that a press in play allocates nothing.
    UiEventSystem() { m_pointers.reserve(11); }

    float drag_threshold() const { return m_drag_threshold; }
    void set_drag_threshold(float units) { m_drag_threshold = units; }
    double appear_guard() const { return m_appear_guard; }
    void set_appear_guard(double seconds) { m_appear_guard = seconds; }

    // Touch while touches are down, mouse once the mouse moves or presses; the app sets
    // controller when a game controller is used.
    UiControlScheme control_scheme() const { return m_scheme; }
    void set_control_scheme(UiControlScheme scheme) { m_scheme = scheme; }

    const UiTouchInfo& current_touch() const { return m_current; }
    SceneObject* hovered() const { return m_hovered.get(); }

    // The UI colliders under a screen point, the one hit first first.
    std::vector<UiCollider*> ui_hits(Vec2 screen) const;
    SceneObject* hit_test(Vec2 screen) const;

    // Press, release and click on the object as a tap on it would (scenario clicks).
    void click(SceneObject& target);
    // One frame of input; update() calls it with the world's Input service.
    void process(const Input& input);

    // Runs before every other component's update.
    int execution_order() const override { return -1000; }

protected:
    void on_enable() override;
    void on_disable() override;
    void update() override;

private:
    struct Pointer {
        int id = 0;
        Vec2 position;
        Vec2 press_position;
        Ref<SceneObject> pressed;
        bool dragging = false;
        bool seen = false;
    };
    // A lifted pointer clicks what it pressed if it is still over it; a cancelled one never
    // clicks.
    enum class PointerEnd : bool { cancelled, lifted };

    void process_touches(const Input& input);
    void process_mouse(const Input& input);
    void press_bound_keys(const Input& input);
    void press(int id, Vec2 position);
    void move(int id, Vec2 position);
    void release(int id, Vec2 position, PointerEnd end);
    void deliver_click(SceneObject& target);
    void set_hovered(SceneObject* target);
    void set_current(const Pointer& pointer);
    Pointer* find(int id);
    bool just_appeared(const SceneObject& object) const;
    // Of the world's first root (World::find_component), 1 without one.
    float units_per_pixel();
    UiRoot* first_root();
    bool clipped(const SceneObject& object, Vec3 world_point) const;
    // Whether the screen point falls on the active collider (and no mask clips it there).
    bool under(const UiCollider& collider, Vec2 screen) const;

    float m_drag_threshold = default_drag_threshold;
    double m_appear_guard = 0.0;
    UiControlScheme m_scheme = UiControlScheme::mouse;
    UiTouchInfo m_current;
    std::vector<Pointer> m_pointers;
    Ref<SceneObject> m_hovered;
    Ref<SceneObject> m_last_click;
    double m_last_click_time = 0.0;
    Vec2 m_last_mouse;
    bool m_mouse_seen = false;
    // The first root the last search found, asked at every press, move and click.
    Ref<UiRoot> m_first_root;
};

}  // namespace engine
