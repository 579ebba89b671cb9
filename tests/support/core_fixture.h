#pragma once

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/director.h"
#include "core/message_center.h"
#include "core/sys.h"
#include "engine/base/trace.h"
#include "engine/res/assets.h"
#include "engine/services/device.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

namespace bulwark::testing {

// A bus handler that writes "<name>:<type>@<frame>" to a journal and then runs its hook.
class Recorder : public engine::Component, public IMessage {
    BULWARK_COMPONENT(Recorder)

public:
    Recorder(std::string name, std::vector<std::string>* journal)
        : m_name(std::move(name)), m_journal(journal) {}

    std::function<void(Recorder&, const s_message&)> on_message;

    void message(const s_message& message) override {
        m_journal->push_back(m_name + ":" + message.m_type + "@" +
                             std::to_string(world().clock().frame_count()));
        if (on_message) {
            on_message(*this, message);
        }
    }

private:
    std::string m_name;
    std::vector<std::string>* m_journal;
};

// The trace of a test, read back as (frame, line) pairs of one kind.
class TraceCapture {
public:
    TraceCapture() : m_trace((m_dir.path() / "trace.jsonl").string()) {
        engine::Trace::set_active(&m_trace);
    }
    ~TraceCapture() { engine::Trace::set_active(nullptr); }

    // "<frame> <line>" for every line of the kind.
    std::vector<std::pair<int, std::string>> lines(const std::string& kind) const {
        std::vector<std::pair<int, std::string>> out;
        std::ifstream in(m_dir.path() / "trace.jsonl");
        const std::string tag = "\"kind\":\"" + kind + "\"";
        for (std::string line; std::getline(in, line);) {
            if (line.find(tag) != std::string::npos) {
                out.emplace_back(std::stoi(line.substr(line.find("\"frame\":") + 8)), line);
            }
        }
        return out;
    }
    // "<type>@<frame>" of every director line.
    std::vector<std::string> director_parts() const {
        std::vector<std::string> out;
        for (const auto& [frame, line] : lines("director")) {
            std::size_t start = line.find("\"type\":\"") + 8;
            out.push_back(line.substr(start, line.find('"', start) - start) + "@" +
                          std::to_string(frame));
        }
        return out;
    }

private:
    TempDir m_dir;
    engine::Trace m_trace;
};

// A world with an assets folder, a device speaking the given locale, and the bus.
class CoreTest : public WorldTest {
protected:
    explicit CoreTest(const char* locale = "en_US") : m_assets(assets_dir.path()) {
        setenv("LANGUAGE", locale, 1);
        m_device = std::make_unique<engine::Device>();
        world.provide<engine::Assets>(&m_assets);
        world.provide<engine::Device>(m_device.get());
    }

    cmessage_center& make_bus() {
        return world.create_object("bus").add_component<cmessage_center>();
    }
    Recorder& make_recorder(const std::string& name) {
        return world.create_object(name).add_component<Recorder>(name, &journal);
    }
    // The game state with its configuration, created after the assets were written.
    sys& make_game() {
        engine::SceneObject& object = world.create_object("sys");
        sys& game = object.add_component<sys>();
        game.m_config = &object.create_child("config").add_component<config>();
        return game;
    }
    void post(const std::string& type, std::vector<std::string> strings = {}) {
        message_ptr m = make_message(type);
        m->m_string = std::move(strings);
        cmessage_center::post(m);
    }

    TempDir assets_dir;

private:
    engine::Assets m_assets;
    std::unique_ptr<engine::Device> m_device;
};

}  // namespace bulwark::testing
