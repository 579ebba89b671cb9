/*
 * Supplies the gaze tests with a head to turn, buttons to look at and two logs to check. A test
 * calls start() first, which builds the game state and the head, then places buttons, turns the
 * head through the world's input and steps the world. Hover and click notifications land in
 * pointer_log, and script starts land in started, both in order of arrival.
 */
#pragma once

#include <string>
#include <vector>

#include "core/message_center.h"
#include "core/sys.h"
#include "engine/input/head_tracker.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/ui_event_binding.h"
#include "engine/ui/ui_pointer.h"
#include "tests/support/sys_fixture.h"

namespace bulwark::testing {

// Writes the toolkit notifications its object receives as "<object>:hover:1", "...:hover:0"
// and "<object>:click".
class PointerLog : public engine::Component, public engine::UiPointerHandler {
    BULWARK_COMPONENT(PointerLog)

public:
    // The log is borrowed, not owned, and must outlive the component; several objects can share
    // one, which keeps the order of events between them.
    explicit PointerLog(std::vector<std::string>* log) : m_log(log) {}

    void on_pointer_hover(bool over) override {
        m_log->push_back(object().name() + (over ? ":hover:1" : ":hover:0"));
    }
    void on_pointer_click() override { m_log->push_back(object().name() + ":click"); }

private:
    std::vector<std::string>* m_log;
};

// The game state (SysTest) with physics, the head on the world's input and a recorder of the
// texts of every "play_director" posted.
class GazeTest : public SysTest {
protected:
    GazeTest() {
        world.provide<engine::PhysicsWorld>(&physics);
        world.add_system(physics);
    }
    ~GazeTest() override {
        // The world is a base class member and would outlive physics and the logs, so its objects,
        // which point into them, are cleared here while those members still exist.
        world.clear();
        world.remove_system(physics);
    }

    sys& start() {
        // The configuration files are written before make_state(), so they are in place when the
        // state is built.
        assets_dir.write("config/config.xml",
                         "<configs><config type=\"rect_fort\" v0=\"x,6\" v1=\"y,0.5\" "
                         "v2=\"z,19\" v3=\"w,-19\"/></configs>");
        assets_dir.write("config/language.xml", "<root/>");
        game = &make_state();
        head = &world.create_object("head");
        head->add_component<engine::HeadTracker>();
        game->m_head = head;
        Recorder& scripts = make_recorder("scripts");
        scripts.on_message = [this](Recorder&, const s_message& m) {
            if (m.m_type == "play_director") {
                // Keeps the message's whole string list as one entry, so {"story", "agree"} counts
                // as one started script.
                started.push_back(m.m_string);
            }
        };
        cmessage_center::instance()->add_handle(&scripts);
        return *game;
    }

    // A button straight ahead of the head at the distance and yaw, on the layer, with the
    // toolkit's button-message component unless plain.
    engine::SceneObject& button(const std::string& name, float yaw, int layer = 5,
                                bool plain = false, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& b = parent ? parent->create_child(name) : world.create_object(name);
        // Turns the forward vector of length 5 by the yaw, so the distance is 5 at any yaw; yaw 0
        // gives (0, 0, 5).
        const engine::Vec3 at = engine::Quat::euler(0.0f, yaw, 0.0f) * engine::Vec3(0, 0, 5);
        b.transform().set_position(at);
        // The same yaw turns the box, so its thin side, 0.2 deep, lies along the line of sight.
        b.transform().set_rotation(engine::Quat::euler(0.0f, yaw, 0.0f));
        b.set_layer(layer);
        b.add_component<engine::BoxCollider>(engine::Vec3(1.0f, 1.0f, 0.2f));
        // A plain button still has its collider and its log, so a test can tell what the message
        // component alone changes.
        if (!plain) {
            b.add_component<engine::UiButtonMessage>();
        }
        b.add_component<PointerLog>(&pointer_log);
        return b;
    }

    // Takes pitch as x and yaw as y, in degrees, and holds the roll at zero.
    void look(float x, float y) { input.set_head_angles({x, y, 0.0f}); }
    // Counts whole entries only, so the object's name must be part of the text, as in
    // "entry4:hover:1".
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(pointer_log.begin(), pointer_log.end(), entry));
    }

    engine::PhysicsWorld physics;
    sys* game = nullptr;
    engine::SceneObject* head = nullptr;
    std::vector<std::string> pointer_log;
    std::vector<std::vector<std::string>> started;
};

}  // namespace bulwark::testing
