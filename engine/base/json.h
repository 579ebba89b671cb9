#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Builds one JSON object on a single line. Floats use their shortest exact decimal form, so
// the same values always give the same text.
class JsonObject {
public:
    JsonObject& field(std::string_view key, std::string_view value);
    JsonObject& field(std::string_view key, const char* value) {
        return field(key, std::string_view(value));
    }
    JsonObject& field(std::string_view key, const std::string& value) {
        return field(key, std::string_view(value));
    }
    JsonObject& field(std::string_view key, std::int64_t value);
    JsonObject& field(std::string_view key, int value) {
        return field(key, static_cast<std::int64_t>(value));
    }
    JsonObject& field(std::string_view key, float value);
    JsonObject& field(std::string_view key, double value);
    JsonObject& field(std::string_view key, bool value);
    JsonObject& field(std::string_view key, const std::vector<int>& values);
    JsonObject& field(std::string_view key, const std::vector<float>& values);
    JsonObject& field(std::string_view key, const std::vector<std::string>& values);
    JsonObject& field(std::string_view key, const std::vector<bool>& values);
    // A value that is already JSON text (an object or array built elsewhere).
    JsonObject& raw(std::string_view key, std::string_view json);

    std::string str() const { return "{" + m_body + "}"; }
    // The object's text added to out, for a writer that keeps its buffer.
    void append_to(std::string& out) const {
        out += '{';
        out += m_body;
        out += '}';
    }
    // Empty again, its room kept: an object built again and again allocates nothing once it has
    // grown (or was given room).
    void clear() { m_body.clear(); }
    void reserve(std::size_t bytes) { m_body.reserve(bytes); }

    static std::string quote(std::string_view text);
    static std::string number(float value);
    static std::string number(double value);

private:
    // The text as a JSON string, quoted and escaped, added to out: a field writes straight into
    // the body, so that a kept object (clear) takes a long name without allocating.
    static void append_quoted(std::string& out, std::string_view text);
    void key(std::string_view k);
    std::string m_body;
};

}  // namespace engine
