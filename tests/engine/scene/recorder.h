/*
 * A component that turns calls into journal lines: hooks, and pokes with their argument, go
 * through note(). Several recorders can share one journal, so the order of its lines is the order
 * of the calls across them.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/scene/world.h"

namespace bulwark::testing {

// Writes "<label>:<hook>" into a shared journal for every hook it receives.
class Recorder : public engine::Component {
    BULWARK_COMPONENT(Recorder)
    BULWARK_METHODS()
public:
    Recorder() = default;
    // The journal is borrowed and must outlive the recorder, which still writes to it in
    // on_destroy().
    Recorder(std::vector<std::string>* journal, std::string label)
        : m_journal(journal), m_label(std::move(label)) {}

    void note(const std::string& what) {
        // Without a journal, as after default construction, nothing is written.
        if (m_journal) {
            m_journal->push_back(m_label + ":" + what);
        }
    }

    void poke() { note("poke"); }
    void poke_object(engine::SceneObject* o) { note("poke " + (o ? o->name() : "null")); }
    void poke_text(const std::string& t) { note("poke " + t); }
    void poke_flag(bool b) { note(b ? "poke true" : "poke false"); }

    std::vector<std::string>* m_journal = nullptr;
    std::string m_label;
    bool m_throw_in_update = false;

protected:
    void on_create() override { note("create"); }
    void on_enable() override { note("enable"); }
    void on_disable() override { note("disable"); }
    void on_start() override { note("start"); }
    void update() override;
    void late_update() override { note("late"); }
    void fixed_update() override { note("fixed"); }
    void on_destroy() override { note("destroy"); }
};

}  // namespace bulwark::testing
