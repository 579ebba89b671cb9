/*
 * Builds the text of a JSON object member by member. Each field call goes through key, which adds
 * the separating comma and the escaped name, and then appends its value to m_body; the outer
 * braces are added only when the text is taken out. Arrays are formatted whole and passed on
 * through raw. Keys are not compared, so using one twice writes two members.
 */
#include "engine/base/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/base/text_escape.h"

namespace engine {
namespace {

// to_chars without a precision gives the shortest text that reads back as the same value of type
// T, whatever the locale. Keeping float as float matters: 0.1f gives 0.1, while widened to double
// it would give 0.10000000149011612.
template <class T>
std::string shortest(T value) {
    if (!std::isfinite(value)) {
        return "null";  // JSON has no NaN or infinity
    }
    // Ample for the shortest form of a float or double, so the conversion cannot run out of room.
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

}  // namespace

// JSON text is UTF-8: a byte outside a well-formed character (a value read from outside may
// hold any) is written as the text \xNN, as the terminal shows it.
void JsonObject::append_quoted(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, because a plain char may be negative for bytes from 0x80 up and would then
        // pass for a control character.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80u) {
            const std::size_t length = utf8_char_length(text.substr(i));
            if (length == 0) {
                char esc[8];
                // The backslash is itself escaped to keep the JSON valid: byte ff is written as
                // \\xff, which a parser reads back as the four characters \xff.
                std::snprintf(esc, sizeof esc, "\\\\x%02x", c);
                out += esc;
            } else {
                out.append(text, i, length);
                // The loop's own increment covers the last byte: a three-byte character skips two
                // here and one there.
                i += length - 1;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char esc[8];
                    std::snprintf(esc, sizeof esc, "\\u%04x", c);
                    out += esc;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

std::string JsonObject::number(float value) {
    return shortest(value);
}
std::string JsonObject::number(double value) {
    return shortest(value);
}

std::string JsonObject::quote(std::string_view text) {
    std::string out;
    append_quoted(out, text);
    return out;
}

void JsonObject::key(std::string_view k) {
    // An empty body means this is the first member, so no comma is written before it.
    if (!m_body.empty()) {
        m_body += ',';
    }
    append_quoted(m_body, k);
    m_body += ':';
}

JsonObject& JsonObject::field(std::string_view k, std::string_view value) {
    key(k);
    append_quoted(m_body, value);
    return *this;
}

JsonObject& JsonObject::field(std::string_view k, std::int64_t value) {
    key(k);
    m_body += std::to_string(value);
    return *this;
}

JsonObject& JsonObject::field(std::string_view k, float value) {
    key(k);
    // NaN and infinity come out as null, so the member is still present.
    m_body += number(value);
    return *this;
}

JsonObject& JsonObject::field(std::string_view k, double value) {
    key(k);
    m_body += number(value);
    return *this;
}

JsonObject& JsonObject::field(std::string_view k, bool value) {
    key(k);
    m_body += value ? "true" : "false";
    return *this;
}

// format must return finished JSON text for one element, as nothing is escaped here. An empty
// vector gives [].
template <class T, class F>
static std::string array_of(const std::vector<T>& values, F&& format) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += format(values[i]);
    }
    return out + "]";
}

JsonObject& JsonObject::field(std::string_view k, const std::vector<int>& values) {
    return raw(k, array_of(values, [](int v) { return std::to_string(v); }));
}

JsonObject& JsonObject::field(std::string_view k, const std::vector<float>& values) {
    return raw(k, array_of(values, [](float v) { return number(v); }));
}

JsonObject& JsonObject::field(std::string_view k, const std::vector<std::string>& values) {
    // Each string is quoted on its own, so a comma or quote inside an element cannot split it.
    return raw(k, array_of(values, [](const std::string& v) { return quote(v); }));
}

JsonObject& JsonObject::field(std::string_view k, const std::vector<bool>& values) {
    return raw(k, array_of(values, [](bool v) { return std::string(v ? "true" : "false"); }));
}

// The text goes in unchanged and unchecked: the caller must pass exactly one complete JSON value,
// or the whole object becomes invalid.
JsonObject& JsonObject::raw(std::string_view k, std::string_view json) {
    key(k);
    m_body += json;
    return *this;
}

}  // namespace engine
