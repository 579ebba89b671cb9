/*
 * Reads a scenario file into a list of timed actions. load_scenario refuses what cannot be a
 * scenario file and passes the text to parse_scenario, which works line by line: tokenize splits a
 * line into words and LineParser turns them into one ScenarioAction, picking a method by the verb.
 * Faults in a line travel up as plain messages, and parse_scenario adds the file name and line
 * number. The first bad line ends the parse, and sorting by time comes last, so lines may stand in
 * any order.
 */
#include "app/scenario.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "engine/time/clock.h"

namespace bulwark::app {
namespace {

struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into words; double quotes hold spaces (\" and \\ escape), '#' outside quotes
// starts a comment. A quote may follow a prefix, as in s:"a b".
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Tested only where a word would start, so the # in a#b belongs to the word, and a word
        // that begins with # has to be quoted.
        if (c == '#') {
            break;
        }
        Token token;
        // A word runs on through its quotes: s:"a b" is the single token s:a b, and "" alone is an
        // empty token, which is why the parsers test for empty text as well as for missing words.
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            if (line[i] != '"') {
                token.text += line[i++];
                continue;
            }
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char q = line[i++];
                // The character after a backslash is taken as it stands, so \n gives a plain n. A
                // backslash that ends the line is kept as text, and the quote then counts as
                // unclosed.
                if (q == '\\' && i < line.size()) {
                    token.text += line[i++];
                } else if (q == '"') {
                    closed = true;
                    break;
                } else {
                    token.text += q;
                }
            }
            if (!closed) {
                error = "unclosed quote";
                return false;
            }
        }
        out.push_back(std::move(token));
    }
    return true;
}

// Times and drags beyond this many seconds (over eleven days), and points this many pixels
// off the screen, are taken for typing errors.
constexpr double kMaxSeconds = 1e6;
constexpr float kMaxPixels = 1e6f;

// How a file saved with a byte-order mark starts (UTF-8, then UTF-16 either way round).
constexpr std::string_view kByteOrderMarks[] = {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};

// A whole text that is a number; a floating-point one must be finite ("inf" and "nan" parse).
template <class T>
bool number(const std::string& text, T& out) {
    // from_chars accepts no leading space or plus sign and ignores the locale. For "1.5s" it stops
    // at the s, and the comparison with the end refuses the text.
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    if (result.ec != std::errc() || result.ptr != end) {
        return false;
    }
    if constexpr (std::is_floating_point_v<T>) {
        return std::isfinite(out);
    }
    return true;
}

template <class T>
bool number_within(const std::string& text, T& out, T low, T high) {
    return number(text, out) && out >= low && out <= high;
}

// The names of the keys a player has, as the window gives them, in lower case: each printable
// character, the function and keypad keys and the named keys below.
bool is_key_name(std::string_view name) {
    static constexpr std::string_view kNamed[] = {
        "return",      "escape",     "backspace",   "tab",       "space",      "capslock",
        "printscreen", "scrolllock", "pause",       "insert",    "home",       "pageup",
        "delete",      "end",        "pagedown",    "right",     "left",       "down",
        "up",          "numlock",    "menu",        "left ctrl", "left shift", "left alt",
        "left gui",    "right ctrl", "right shift", "right alt", "right gui",  "keypad enter"};
    if (name.empty()) {
        return false;
    }
    // The comparison works on a lower-case copy, so Escape and ESCAPE both pass while the caller's
    // text keeps its spelling.
    std::string lower(name);
    for (char& c : lower) {
        // tolower is undefined for negative values, which bytes above 0x7f can be as plain char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lower.size() == 1) {
        // The space is left out, as it goes by its name, "space".
        return lower[0] > ' ' && lower[0] < 0x7f;
    }
    int function = 0;
    // Single characters have returned above, so lower[1] exists. number_within would read "f05" as
    // 5, so a leading zero is refused separately; f24 passes and f25 does not.
    if (lower[0] == 'f' && lower[1] != '0' && number_within(lower.substr(1), function, 1, 24)) {
        return true;
    }
    constexpr std::string_view kKeypad = "keypad ";
    // Exactly one character may follow the prefix, as in "keypad 7". "keypad enter" is longer and
    // is found in the named list below.
    if (lower.starts_with(kKeypad) && lower.size() == kKeypad.size() + 1) {
        return std::string_view("0123456789/*-+.").find(lower.back()) != std::string_view::npos;
    }
    return std::find(std::begin(kNamed), std::end(kNamed), lower) != std::end(kNamed);
}

// Turns the words of one line into the action it was given. m_next is the first word not yet used:
// the methods move it on as they read, and remaining() tells them whether words are missing or
// left over. Tokens and action are held by reference and must outlive the parser. After an error
// the action may be half filled, so the caller must not keep it.
class LineParser {
public:
    LineParser(const std::vector<Token>& tokens, ScenarioAction& action)
        : m_tokens(tokens), m_action(action) {}

    // Returns an error message, or an empty text when the line is good.
    std::string parse() {
        // There has to be at least one token; parse_scenario skips lines without any.
        if (m_tokens[0].text != "at") {
            return "expected 'at <seconds>' at the start of the line";
        }
        if (m_tokens.size() < 2 || !number(m_tokens[1].text, m_action.at)) {
            return "expected a time in seconds after 'at'";
        }
        // number() has already refused "nan", which would pass both of these comparisons.
        if (m_action.at < 0.0 || m_action.at > kMaxSeconds) {
            return "the time " + echoed(m_tokens[1].text) + " is outside 0 to " +
                   std::to_string(static_cast<long long>(kMaxSeconds)) + " s";
        }
        if (m_tokens.size() < 3) {
            return "expected an action after the time";
        }
        const std::string& verb = m_tokens[2].text;
        // Words 0 to 2 are "at", the time and the verb, so arguments start at 3.
        m_next = 3;
        if (verb == "post") {
            return post();
        }
        if (verb == "click") {
            m_action.kind = ScenarioAction::Kind::click;
            return one_text("click needs an object path");
        }
        if (verb == "key") {
            return key();
        }
        if (verb == "focus") {
            m_action.kind = ScenarioAction::Kind::focus;
            if (remaining() != 1 ||
                (m_tokens[m_next].text != "in" && m_tokens[m_next].text != "out")) {
                return "focus needs 'in' or 'out'";
            }
            m_action.focus = m_tokens[m_next].text == "in";
            return "";
        }
        if (verb == "touch") {
            return touch();
        }
        if (verb == "head") {
            return head();
        }
        if (verb == "gyro") {
            return gyro();
        }
        if (verb == "timescale") {
            m_action.kind = ScenarioAction::Kind::timescale;
            if (remaining() != 1 || !number_within(m_tokens[m_next].text, m_action.value, 0.0f,
                                                   engine::Clock::maximum_time_scale)) {
                return "timescale needs one number from 0 to 100";
            }
            return "";
        }
        return "unknown action '" + echoed(verb) + "'";
    }

private:
    // The difference is unsigned and would wrap to a huge count if m_next passed the end. parse
    // sets it to 3 only after finding three words, and the methods step only over words they have
    // found.
    std::size_t remaining() const { return m_tokens.size() - m_next; }

    std::string one_text(const char* missing) {
        // Just one word may follow, so a path with spaces has to be quoted.
        if (remaining() != 1 || m_tokens[m_next].text.empty()) {
            return missing;
        }
        m_action.text = m_tokens[m_next].text;
        return "";
    }

    std::string post() {
        m_action.kind = ScenarioAction::Kind::post;
        if (remaining() == 0 || m_tokens[m_next].text.empty()) {
            return "post needs a message type";
        }
        m_action.text = m_tokens[m_next++].text;
        // Each kind has its own list: i:1 f:2 i:3 gives the ints 1 and 3 and the float 2. Order is
        // kept within a kind but not between kinds.
        for (; m_next < m_tokens.size(); ++m_next) {
            const std::string& entry = m_tokens[m_next].text;
            // substr(2) throws on an entry shorter than two characters, hence the size test. A
            // bare "s:" is accepted as an empty string.
            std::string value = entry.size() >= 2 ? entry.substr(2) : "";
            std::string kind = entry.substr(0, 2);
            ScenarioPayload& p = m_action.payload;
            // The number branches are empty because their conditions do the work: emplace_back
            // runs only once the kind matches, and number() writes into the new element. A bad
            // number leaves an extra element and falls through to the error.
            if (kind == "s:") {
                p.strings.push_back(value);
            } else if (kind == "i:" && number(value, p.ints.emplace_back())) {
            } else if (kind == "f:" && number(value, p.floats.emplace_back())) {
            } else if (kind == "b:" && (value == "true" || value == "false")) {
                p.bools.push_back(value == "true");
            } else {
                return "bad payload entry '" + echoed(entry) + "' (i:N f:N s:TEXT b:true|false)";
            }
        }
        return "";
    }

    std::string key() {
        m_action.kind = ScenarioAction::Kind::key;
        if (remaining() == 0 || m_tokens[m_next].text.empty()) {
            return "key needs a key name";
        }
        m_action.text = m_tokens[m_next++].text;
        if (!is_key_name(m_action.text)) {
            return "unknown key name '" + echoed(m_action.text) +
                   "' (a character, f1 to f24, escape, space, return, left, up, left shift, ...)";
        }
        if (remaining() == 0) {
            return "";
        }
        // The count is tested first, which keeps both indexes below in range.
        if (remaining() != 2 || m_tokens[m_next].text != "for" ||
            !number(m_tokens[m_next + 1].text, m_action.over) || m_action.over < 0.0f) {
            return "expected 'key NAME' or 'key NAME for SECONDS'";
        }
        return "";
    }

    std::string touch() {
        m_action.kind = ScenarioAction::Kind::touch;
        // Reads two numbers and steps past them only when both are good. The comma expression
        // makes the step part of the condition and yields true.
        auto point = [&](engine::Vec2& p) {
            return remaining() >= 2 &&
                   number_within(m_tokens[m_next].text, p.x, -kMaxPixels, kMaxPixels) &&
                   number_within(m_tokens[m_next + 1].text, p.y, -kMaxPixels, kMaxPixels) &&
                   (m_next += 2, true);
        };
        if (!point(m_action.from)) {
            return "touch needs x and y";
        }
        // A plain touch ends where it began; a drag overwrites this below.
        m_action.to = m_action.from;
        if (remaining() == 0) {
            return "";
        }
        // The order of the tests matters, as they move m_next. In "at 1 touch 10 20 to 30 40 over
        // 0.5" it is 5 at "to", 6 for the point and 8 after it, leaving "over" and the duration as
        // the last two words.
        if (m_tokens[m_next].text != "to" || (++m_next, !point(m_action.to)) || remaining() != 2 ||
            m_tokens[m_next].text != "over" ||
            !number_within(m_tokens[m_next + 1].text, m_action.over, 0.0f,
                           static_cast<float>(kMaxSeconds))) {
            return "expected 'touch X Y' or 'touch X Y to X Y over SECONDS'";
        }
        return "";
    }

    // "head X Y Z" or "head X Y Z over SECONDS": the head turns to those angles.
    std::string head() {
        m_action.kind = ScenarioAction::Kind::head;
        engine::Vec3& a = m_action.angles;
        // The angles may be any finite numbers; no range is imposed, so a turn beyond 360 is
        // accepted.
        if (remaining() < 3 || !number(m_tokens[m_next].text, a.x) ||
            !number(m_tokens[m_next + 1].text, a.y) || !number(m_tokens[m_next + 2].text, a.z)) {
            return "head needs three angles in degrees";
        }
        m_next += 3;
        if (remaining() == 0) {
            return "";
        }
        if (remaining() != 2 || m_tokens[m_next].text != "over" ||
            !number(m_tokens[m_next + 1].text, m_action.over) || m_action.over < 0.0f) {
            return "expected 'head X Y Z' or 'head X Y Z over SECONDS'";
        }
        return "";
    }

    // "gyro X Y Z": the device attitude becomes those Euler angles at once.
    std::string gyro() {
        m_action.kind = ScenarioAction::Kind::gyro;
        engine::Vec3& a = m_action.angles;
        if (remaining() != 3 || !number(m_tokens[m_next].text, a.x) ||
            !number(m_tokens[m_next + 1].text, a.y) || !number(m_tokens[m_next + 2].text, a.z)) {
            return "gyro needs three angles in degrees";
        }
        m_next += 3;
        return "";
    }

    const std::vector<Token>& m_tokens;
    ScenarioAction& m_action;
    std::size_t m_next = 0;
};

}  // namespace

ScenarioParse parse_scenario(std::string_view text, const std::string& file_name) {
    ScenarioParse result;
    std::istringstream in{std::string(text)};
    std::string line;
    int number_of_line = 0;
    // Left in place, the mark would stick to the first word, and the message would complain of a
    // missing "at" that the user can plainly see.
    for (std::string_view mark : kByteOrderMarks) {
        if (text.starts_with(mark)) {
            result.error = ScenarioError{
                file_name, 1, "the file starts with a byte-order mark; save it without one"};
            return result;
        }
    }
    // getline leaves the \r of Windows line ends, which tokenize skips as a space.
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the numbers match those of an editor.
        ++number_of_line;
        std::vector<Token> tokens;
        std::string error;
        if (!tokenize(line, tokens, error)) {
            result.error = ScenarioError{file_name, number_of_line, error};
            return result;
        }
        if (tokens.empty()) {
            continue;
        }
        ScenarioAction action;
        action.line = number_of_line;
        error = LineParser(tokens, action).parse();
        if (!error.empty()) {
            result.error = ScenarioError{file_name, number_of_line, error};
            return result;
        }
        result.actions.push_back(std::move(action));
    }
    // Stable, so actions with the same time keep the order of their lines.
    std::stable_sort(result.actions.begin(), result.actions.end(),
                     [](const ScenarioAction& a, const ScenarioAction& b) { return a.at < b.at; });
    return result;
}

std::string echoed(std::string_view text) {
    if (text.size() <= kEchoedBytes) {
        return std::string(text);
    }
    // Cut at the start of a character, not inside one.
    std::size_t cut = kEchoedBytes;
    // text[cut] is the first byte left out, and it exists because the text is longer than the
    // limit. In UTF-8 a byte with the top bits 10 continues a character, so the cut moves back
    // until the character it would split is left out whole.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0u) == 0x80u) {
        --cut;
    }
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

ScenarioParse load_scenario(const std::string& path) {
    auto failed = [&](const std::string& why) {
        ScenarioParse result;
        result.error = ScenarioError{path, 0, why};
        return result;
    };
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        return failed("is a folder, not a scenario file");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return failed("cannot read the file");
    }
    // Read up to one byte past the bound, so that a longer file (or an endless one, such as a
    // device) is refused without being read whole.
    std::string text(kScenarioMaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends the read with eof and fail set, which is the usual case,
    // so only bad() counts as an error.
    if (in.bad()) {
        return failed("cannot read the file");
    }
    // gcount is what was really read; the rest of the buffer is padding. The size can pass the
    // bound only if the one extra byte was filled.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kScenarioMaxBytes) {
        return failed("is longer than " + std::to_string(kScenarioMaxBytes / (1024 * 1024)) +
                      " MiB");
    }
    return parse_scenario(text, path);
}

}  // namespace bulwark::app
