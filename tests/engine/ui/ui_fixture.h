/*
 * Sets up a world with a screen, an input, a UI root and an event system, and supplies components
 * that write what reaches them to a journal of strings. A test places buttons, feeds the input
 * through a frame, and compares the journal with the sequence it expects. Both recording
 * components only borrow the journal, so it has to outlive the events they receive.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_widget.h"
#include "tests/support/world_fixture.h"

namespace bulwark::testing {

// Writes every pointer event of its object to a journal as "<object>:<event>".
class PointerRecorder : public engine::Component, public engine::UiPointerHandler {
    BULWARK_COMPONENT(PointerRecorder)
public:
    // The default allows creation without arguments, but note() dereferences the pointer, so a
    // journal must be given before any event arrives.
    explicit PointerRecorder(std::vector<std::string>* journal = nullptr) : m_journal(journal) {}

    void on_pointer_hover(bool over) override { note(over ? "hover" : "unhover"); }
    void on_pointer_press(bool pressed) override { note(pressed ? "press" : "release"); }
    void on_pointer_click() override { note("click"); }
    void on_pointer_double_click() override { note("double"); }
    void on_pointer_drag_start() override { note("drag_start"); }
    // The journal gets just "drag"; the movement goes to drags, in the same order, so a test can
    // check sequence and distances separately.
    void on_pointer_drag(engine::Vec2 delta) override {
        drags.push_back(delta);
        note("drag");
    }
    void on_pointer_drag_end() override { note("drag_end"); }

    std::vector<engine::Vec2> drags;

private:
    // A press on an object named "ok" is written as "ok:press".
    void note(const std::string& what) { m_journal->push_back(object().name() + ":" + what); }

    std::vector<std::string>* m_journal;
};

// Has operations by name that write "<op>(<argument object>)" to a journal.
class CallReceiver : public engine::Component {
    BULWARK_COMPONENT(CallReceiver)
    BULWARK_METHODS()
public:
    explicit CallReceiver(std::vector<std::string>* journal = nullptr) : m_journal(journal) {}

    void on_click(engine::SceneObject* pressed) { note("on_click", pressed); }
    void on_release(engine::SceneObject* pressed) { note("on_release", pressed); }
    void changed(engine::SceneObject* sender) { note("changed", sender); }

private:
    // A null argument is written out, as in "on_click(null)", so a test can tell a call without an
    // object from no call.
    void note(const std::string& op, engine::SceneObject* arg) {
        m_journal->push_back(op + "(" + (arg ? arg->name() : "null") + ")");
    }

    std::vector<std::string>* m_journal;
};

// A 1280 x 720 screen under a root of the same layout size (one pixel per layout unit, so a
// layout point (x, y) is the screen point (x + 640, y + 360)), an event system and an input.
class UiTest : public WorldTest {
protected:
    // The members, root_object among them, are initialised before this body runs. The services are
    // provided first, so they are already in the world when the root and the event system are
    // added.
    UiTest() {
        world.provide<engine::Screen>(&screen);
        world.provide<engine::Input>(&input);
        root_object.add_component<engine::UiRoot>();
        root_object.add_component<engine::UiEventSystem>();
    }

    // The layout origin (0, 0) becomes (640, 360), the middle of the screen.
    static engine::Vec2 screen_of(engine::Vec2 layout) {
        return {layout.x + 640.0f, layout.y + 360.0f};
    }

    // The position is local to the parent. Under the UI root it can go straight to screen_of();
    // under another parent, that parent's offset has to be added first.
    engine::SceneObject& button(const std::string& name, engine::Vec2 position, engine::Vec2 size,
                                int depth, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = world.create_object(name, parent ? parent : &root_object);
        o.transform().set_local_position({position.x, position.y, 0.0f});
        auto& widget = o.add_component<engine::UiWidget>();
        widget.set_size(size.x, size.y);
        widget.set_depth(depth);
        o.add_component<engine::UiCollider>();
        return o;
    }

    engine::SceneObject& recorded_button(const std::string& name, engine::Vec2 position) {
        engine::SceneObject& o = button(name, position, {100.0f, 100.0f}, 0);
        o.add_component<PointerRecorder>(&journal);
        return o;
    }

    engine::UiEventSystem& events() { return *world.find_service<engine::UiEventSystem>(); }

    // One frame in which the feed runs on the input first.
    template <class Feed>
    void frame(Feed&& feed, float dt = frame_time) {
        // The input's new frame begins before the feed, so what the feed adds belongs to this
        // frame when the world steps.
        input.begin_frame();
        feed(input);
        world.step(dt);
    }
    void idle_frame(float dt = frame_time) {
        frame([](engine::Input&) {}, dt);
    }

    engine::Screen screen;
    engine::Input input;
    // The world comes from the base class, so it exists by the time this initialiser uses it.
    engine::SceneObject& root_object = world.create_object("UI Root");
};

}  // namespace bulwark::testing
