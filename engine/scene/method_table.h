#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Component;
class SceneObject;

// The argument of a call by name: none, an object, a text or a bool.
using CallArg = std::variant<std::monostate, SceneObject*, std::string, bool>;

// The operations of a component class that can be called by name (timed calls, buttons, clip
// events, messages to every component of an object). Declared once per class, beside it, and
// chained to the table of its base class.
class MethodTable {
public:
    struct Entry {
        std::string name;
        std::function<void(Component&, const CallArg&)> call;
    };

    explicit MethodTable(const MethodTable* base = nullptr) : m_base(base) {}

    template <class T>
    MethodTable& add(std::string name, void (T::*method)()) {
        return add_entry(std::move(name), [method](Component& c, const CallArg&) {
            (static_cast<T&>(c).*method)();
        });
    }
    template <class T>
    MethodTable& add(std::string name, void (T::*method)(SceneObject*)) {
        return add_entry(std::move(name), [method](Component& c, const CallArg& arg) {
            auto* const* object = std::get_if<SceneObject*>(&arg);
            (static_cast<T&>(c).*method)(object ? *object : nullptr);
        });
    }
    template <class T>
    MethodTable& add(std::string name, void (T::*method)(const std::string&)) {
        return add_entry(std::move(name), [method](Component& c, const CallArg& arg) {
            const auto* text = std::get_if<std::string>(&arg);
            (static_cast<T&>(c).*method)(text ? *text : std::string());
        });
    }
    template <class T>
    MethodTable& add(std::string name, void (T::*method)(bool)) {
        return add_entry(std::move(name), [method](Component& c, const CallArg& arg) {
            const auto* flag = std::get_if<bool>(&arg);
            (static_cast<T&>(c).*method)(flag ? *flag : false);
        });
    }

    // The entry of this class or the nearest base class that has the name; null when none.
    const Entry* find(std::string_view name) const;

private:
    MethodTable& add_entry(std::string name, std::function<void(Component&, const CallArg&)> call);

    const MethodTable* m_base;
    std::vector<Entry> m_entries;
};

}  // namespace engine

// Declares a class's method table inside its body; define `const engine::MethodTable&
// Class::method_table()` in the source, building a static table chained to the base's.
#define BULWARK_METHODS()                                   \
public:                                                     \
    static const ::engine::MethodTable& method_table();     \
    const ::engine::MethodTable& methods() const override { \
        return method_table();                              \
    }
