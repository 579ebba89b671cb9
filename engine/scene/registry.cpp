/*
 * Maps names to builder functions for templates and scenes. A template's builder runs inside get
 * on the first request and its prototype is then reused, while a scene's builder is only handed
 * out for the caller to run.
 */
#include "engine/scene/registry.h"

#include "engine/base/guard.h"
#include "engine/scene/world.h"

namespace engine {

void TemplateRegistry::add(std::string name, Builder builder) {
    // Adding a name again replaces the whole slot, so the next get builds a new prototype.
    m_slots[std::move(name)] = Slot{std::move(builder), nullptr};
}

bool TemplateRegistry::contains(std::string_view name) const {
    return m_slots.find(name) != m_slots.end();
}

SceneObject* TemplateRegistry::get(std::string_view name) {
    auto it = m_slots.find(name);
    if (it == m_slots.end()) {
        return nullptr;
    }
    Slot& slot = it->second;
    if (!slot.prototype) {
        std::size_t slash = name.rfind('/');
        // For "a/b/c" the last slash is at 3, giving "c"; a name without a slash is used whole.
        std::string root_name(slash == std::string_view::npos ? name : name.substr(slash + 1));
        // The slot is filled before the builder runs, so a builder that asks for its own template
        // gets this root instead of recursing without end.
        slot.prototype = &m_world.make_object(std::move(root_name), nullptr, ObjectKind::prototype);
        SceneObject& root = *slot.prototype;
        guarded([&] { return "template builder " + it->first; }, [&] { slot.builder(root); });
    }
    return slot.prototype;
}

std::vector<std::string> TemplateRegistry::names() const {
    std::vector<std::string> all;
    for (const auto& [name, slot] : m_slots) {
        all.push_back(name);
    }
    return all;
}

void SceneRegistry::add(std::string name, Builder builder) {
    m_builders[std::move(name)] = std::move(builder);
}

bool SceneRegistry::contains(std::string_view name) const {
    return m_builders.find(name) != m_builders.end();
}

const SceneRegistry::Builder* SceneRegistry::find(std::string_view name) const {
    auto it = m_builders.find(name);
    // Map nodes stay put, so the pointer survives later additions of other names.
    return it == m_builders.end() ? nullptr : &it->second;
}

std::vector<std::string> SceneRegistry::names() const {
    std::vector<std::string> all;
    for (const auto& [name, builder] : m_builders) {
        all.push_back(name);
    }
    return all;
}

}  // namespace engine
