#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
class World;

// Named builders of templates: a template is a prototype hierarchy, built on first request
// and kept out of every scene. Its root is named after the last segment of the template's
// name ("unit/zombie" gives "zombie"); copies are made with World::instantiate.
class TemplateRegistry {
public:
    using Builder = std::function<void(SceneObject& root)>;

    explicit TemplateRegistry(World& world) : m_world(world) {}

    void add(std::string name, Builder builder);
    bool contains(std::string_view name) const;
    // The prototype, built on first request; null when no builder has the name.
    SceneObject* get(std::string_view name);
    // Every name with a builder, in name order.
    std::vector<std::string> names() const;

private:
    struct Slot {
        Builder builder;
        SceneObject* prototype = nullptr;
    };
    World& m_world;
    std::map<std::string, Slot, std::less<>> m_slots;
};

// Named builders of scenes. A builder creates the scene's objects in the world.
class SceneRegistry {
public:
    using Builder = std::function<void(World& world)>;

    void add(std::string name, Builder builder);
    bool contains(std::string_view name) const;
    const Builder* find(std::string_view name) const;
    // Every name with a builder, in name order.
    std::vector<std::string> names() const;

private:
    std::map<std::string, Builder, std::less<>> m_builders;
};

// The state of an asynchronous scene load.
struct SceneLoad {
    std::string name;
    bool done = false;
    bool failed = false;
};

}  // namespace engine
