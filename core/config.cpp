/*
 * Turns two XML texts into lookup tables and answers text queries on them. on_create obtains the
 * texts; load_xml files a config element either as a row under an integer id, when find_table_type
 * knows its type, or as a section under the type itself, and load_language keeps one text column,
 * picked by the device language. m_elements remembers where an element was read, and the getters
 * attach that to the ConfigText they return, so a failed read can name its source. A ConfigText
 * points into m_elements, so its where() must not be called once load_xml has run again.
 */
#include "core/config.h"

#include <array>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "core/parse.h"
#include "engine/base/log.h"
#include "engine/res/assets.h"
#include "engine/res/xml.h"
#include "engine/scene/world.h"
#include "engine/services/device.h"

namespace bulwark {

namespace {

// Resource path as GetTextAsset takes it, without an extension; the form with .xml goes into
// messages.
constexpr std::string_view kConfigPath = "config/config";
// The configuration's file, as messages name it.
constexpr std::string_view kConfigFile = "config/config.xml";
constexpr std::string_view kConfigRoot = "configs";
constexpr std::string_view kLanguagePath = "config/language";
constexpr std::string_view kLanguageFile = "config/language.xml";

void log_line(std::string_view text) {
    engine::DebugLog::write(std::string(text));
}

// The values of an element's attributes v0, v1, ... up to the first missing index.
template <class Visit>
void for_each_indexed_value(const engine::XmlElement& element, Visit&& visit) {
    // The indices must be contiguous: with v0, v1 and v3 present, the loop ends at 2 and v3 is not
    // visited.
    for (int i = 0;; ++i) {
        std::optional<std::string> value = element.attribute("v" + std::to_string(i));
        if (!value) {
            return;
        }
        visit(*value);
    }
}

// The parsed document of an asset's text whose root element has the name; nullopt when the
// text is not such a document, and then fault says why, naming the file and the line.
std::optional<engine::XmlDocument> parse_asset(std::string_view text, std::string_view file,
                                               std::string_view root_name, std::string& fault) {
    std::string error;
    auto document = engine::XmlDocument::parse(text, &error);
    if (!document) {
        fault = std::string(file) + " " + error;
        return std::nullopt;
    }
    const engine::XmlElement root = document->root();
    if (root.name() != root_name) {
        fault = std::string(file) + " line " + std::to_string(document->line_of(root)) +
                ": the root element is <" + root.name() + ">, not <" + std::string(root_name) + ">";
        return std::nullopt;
    }
    return document;
}

// The same for an asset that may be missing; nullopt (logged) when it is missing or no such
// document, and nothing of it is loaded.
std::optional<engine::XmlDocument> load_asset(const std::optional<std::string>& text,
                                              std::string_view file, std::string_view root_name) {
    if (!text) {
        log_line(std::string(config::kMissingAssetLog) + " " + std::string(file) + " is missing");
        return std::nullopt;
    }
    std::string fault;
    auto document = parse_asset(*text, file, root_name, fault);
    if (!document) {
        log_line(std::string(config::kMissingAssetLog) + " " + fault + "; nothing loaded");
    }
    return document;
}

}  // namespace

// Returns a pointer into a static array, so it stays valid; nullptr means the element is a plain
// section. The id key differs by type: a weapoom_data element holding "weapon_index,3" becomes row
// 3. The type strings must equal those the getters pass to value_of, because both sides build the
// m_elements key from them.
const config::TableType* config::find_table_type(std::string_view type) {
    static const std::array<TableType, 8> types{{
        {"weapoom_data", "weapon_index", &config::weapin_list},
        {"property_data", "property_index", &config::property_list},
        {"fort_data", "fort_index", &config::fort_list},
        {"surviving_data", "index", &config::surviving_list},
        {"weapoom_fort_property", "id", &config::weapoom_fort_property},
        {"active_props", "id", &config::active_props},
        {"fort_props", "id", &config::fort_props},
        {"surviving_props", "id", &config::surviving_props},
    }};
    for (const TableType& t : types) {
        if (t.type == type) {
            return &t;
        }
    }
    return nullptr;
}

void config::on_create() {
    // A text that was set beforehand wins, even an empty one; the asset is looked up when none was
    // given.
    if (!m_xml_data) {
        m_xml_data = GetTextAsset(kConfigPath);
    }
    if (!m_xml_language) {
        m_xml_language = GetTextAsset(kLanguagePath);
    }
    load_xml();
    load_language();
}

// A missing service is logged here, while a missing asset is only returned as nullopt, so the
// caller decides how to report it.
std::optional<std::string> config::GetTextAsset(std::string_view path) const {
    auto* assets = world().find_service<engine::Assets>();
    if (!assets) {
        log_line("no assets service: cannot load " + std::string(path));
        return std::nullopt;
    }
    return assets->text(path);
}

// Runs the same parse and root check as load_xml and then drops the document, so a text passes
// here exactly when load_xml would go on to read its elements. It touches no table and logs
// nothing itself.
std::optional<std::string> config::configuration_fault(std::string_view text) {
    std::string fault;
    if (parse_asset(text, kConfigFile, kConfigRoot, fault)) {
        return std::nullopt;
    }
    return fault;
}

void config::load_xml() {
    // Everything is emptied before the text is looked at, so a failed load leaves empty tables
    // rather than rows of an earlier one.
    m_configs.clear();
    m_elements.clear();
    // This list has to name the same tables as find_table_type; a table added there but not here
    // would keep its old rows across a reload.
    for (auto* list : {&weapin_list, &property_list, &fort_list, &surviving_list,
                       &weapoom_fort_property, &active_props, &fort_props, &surviving_props}) {
        list->clear();
    }
    // Has to be cleared together with property_list: once the rows are gone, each id counts as new
    // again and would be appended a second time.
    property_order.clear();
    auto document = load_asset(m_xml_data, kConfigFile, kConfigRoot);
    if (!document) {
        return;
    }
    const engine::XmlElement root = document->root();
    int index = 0;
    for (const engine::XmlElement& element : root.children("config")) {
        // The index also advances for elements that get skipped, so "config #4" in a message is
        // the fifth config element under the root.
        add_config_element(element, index++, document->line_of(element));
    }
}

// Gathers the element's values first and then decides by type where they go. An element without a
// type, or a table row without an integer id, is logged and dropped whole; the elements after it
// still load.
void config::add_config_element(const engine::XmlElement& element, int index, int line) {
    auto where = [&] {
        return std::string(kConfigFile) + " line " + std::to_string(line) + ": config #" +
               std::to_string(index);
    };
    std::optional<std::string> type = element.attribute("type");
    if (!type) {
        log_line(where() + " has no type; skipped");
        return;
    }
    entry values;
    for_each_indexed_value(element, [&](const std::string& text) {
        // Splits at the first comma only: "attack,12" stores 12 under attack, and "pos,1,2" stores
        // "1,2" under pos. A text without a comma becomes both key and value. When a key repeats
        // within the element, the later value wins.
        std::size_t comma = text.find(',');
        if (comma == std::string::npos) {
            values.insert_or_assign(text, text);
        } else {
            values.insert_or_assign(text.substr(0, comma), text.substr(comma + 1));
        }
    });
    const std::string element_text = std::string(kConfigFile) + " line " + std::to_string(line) +
                                     " <config type=\"" + *type + "\">";
    const TableType* table_type = find_table_type(*type);
    if (!table_type) {
        // A second element with the same section type replaces the first one completely; their
        // keys are not merged. The source line is replaced with it, so messages name the element
        // that is in force.
        m_elements.insert_or_assign(*type, element_text);
        m_configs.insert_or_assign(*type, std::move(values));
        return;
    }
    // The id is an ordinary entry of the element's values and stays in the row, so it can also be
    // read back as text.
    auto id_entry = values.find(table_type->id_key);
    if (id_entry == values.end()) {
        log_line(where() + " (" + *type + ") has no " + std::string(table_type->id_key) +
                 "; skipped");
        return;
    }
    std::optional<int> id = parse_int(id_entry->second);
    if (!id) {
        log_line(where() + " (" + *type + ") has " + std::string(table_type->id_key) + " \"" +
                 id_entry->second + "\", not an integer; skipped");
        return;
    }
    // Built from the parsed number rather than from the attribute's text, because value_of
    // rebuilds the key from an int: row 3 of fort_data is found under "fort_data 3".
    m_elements.insert_or_assign(*type + " " + std::to_string(*id), element_text);
    // second is true only when the id was not in the table yet. Property ids 3, 1, 3 therefore
    // give the order 3, 1, with row 3 holding the values of the last element.
    const bool added = (this->*(table_type->list)).insert_or_assign(*id, std::move(values)).second;
    if (added && table_type->list == &config::property_list) {
        property_order.push_back(*id);
    }
}

void config::load_language() {
    // Cleared before the device is asked for, so without a device or a usable document the table
    // stays empty and get_language answers with empty texts.
    language_value.clear();
    auto* device = world().find_service<engine::Device>();
    if (!device) {
        log_line(std::string(kMissingAssetLog) + " " + std::string(kLanguageFile) +
                 ": no device service to choose the language");
        return;
    }
    auto document = load_asset(m_xml_language, kLanguageFile, "root");
    if (!document) {
        return;
    }
    const engine::XmlElement root = document->root();
    // The column for any language other than the two Chinese ones; simplified takes v0 and
    // traditional takes v2.
    std::string_view column = "v1";
    switch (device->system_language()) {
        case engine::SystemLanguage::chinese_simplified:
            column = "v0";
            break;
        case engine::SystemLanguage::chinese_traditional:
            column = "v2";
            break;
        case engine::SystemLanguage::other:
            break;
    }
    int index = 0;
    for (const engine::XmlElement& part : root.children("part")) {
        std::optional<std::string> type = part.attribute("type");
        // A part without a type and a part whose type is not an integer both end up as nullopt and
        // share one message.
        std::optional<int> id = type ? parse_int(*type) : std::nullopt;
        if (!id) {
            log_line(std::string(kLanguageFile) + " line " +
                     std::to_string(document->line_of(part)) + ": part #" + std::to_string(index) +
                     " has no integer type; skipped");
        } else if (std::optional<std::string> text = part.attribute(column)) {
            // emplace keeps the first text when an id repeats, unlike the configuration tables,
            // where the last element wins. A part lacking the chosen column adds nothing and is
            // not logged.
            language_value.emplace(*id, std::move(*text));
        }
        ++index;
    }
}

// The returned pointer leads into the map's own node, which stays put until load_xml clears the
// map.
const std::string* config::element_of(const std::string& name) const {
    auto found = m_elements.find(name);
    return found == m_elements.end() ? nullptr : &found->second;
}

// Both kinds of miss read "null", but they differ in the element: an unknown id leaves it null, so
// where() says there is no such element, while a known row without the key still names its line. A
// value written as "null" in the file cannot be told from a missing one.
ConfigText config::value_of(const table& list, std::string_view type, int id,
                            std::string_view key) const {
    const std::string* element = element_of(std::string(type) + " " + std::to_string(id));
    auto row = list.find(id);
    if (row == list.end()) {
        return {std::string(kMissing), element, key};
    }
    auto value = row->second.find(key);
    return {value == row->second.end() ? std::string(kMissing) : value->second, element, key};
}

// The counterpart of value_of for sections, which are filed under their type alone, without an id.
ConfigText config::get_config_value(std::string_view section, std::string_view key) const {
    const std::string* element = element_of(std::string(section));
    auto found = m_configs.find(section);
    if (found == m_configs.end()) {
        return {std::string(kMissing), element, key};
    }
    auto value = found->second.find(key);
    return {value == found->second.end() ? std::string(kMissing) : value->second, element, key};
}

// This getter and the ones below pair a table with its type string. The row comes from the table,
// the string only selects the source line, so a wrong string would return the right value with a
// wrong place in messages.
ConfigText config::get_weapin_list_value(int id, std::string_view key) const {
    return value_of(weapin_list, "weapoom_data", id, key);
}
ConfigText config::get_fort_list_value(int id, std::string_view key) const {
    return value_of(fort_list, "fort_data", id, key);
}
ConfigText config::get_surviving_list_value(int id, std::string_view key) const {
    return value_of(surviving_list, "surviving_data", id, key);
}
ConfigText config::get_weapoom_fort_property_value(int id, std::string_view key) const {
    return value_of(weapoom_fort_property, "weapoom_fort_property", id, key);
}
ConfigText config::get_active_props_value(int id, std::string_view key) const {
    return value_of(active_props, "active_props", id, key);
}
ConfigText config::get_fort_props_value(int id, std::string_view key) const {
    return value_of(fort_props, "fort_props", id, key);
}
ConfigText config::get_surviving_props_value(int id, std::string_view key) const {
    return value_of(surviving_props, "surviving_props", id, key);
}

namespace {

template <typename Number>
void read_number(const ConfigText& text, Number& field, Number least, bool above,
                 std::optional<Number> parsed) {
    std::string fault;
    // Tested before the parse result, since "null" does not parse either and would otherwise be
    // reported as a malformed number.
    if (text == config::kMissing) {
        fault = "is missing";
    } else if (!parsed) {
        fault =
            "\"" + text + "\" is not " + (std::is_integral_v<Number> ? "an integer" : "a number");
    } else if (*parsed < least || (above && *parsed <= least)) {
        // A stream prints a float bound such as 0.5 as "0.5", where std::to_string would give
        // "0.500000".
        std::ostringstream bound;
        bound << least;
        fault = "\"" + text + "\" is " + (above ? "not above " : "below ") + bound.str();
    } else {
        // The one place that writes the field; the failing branches fall through to the message,
        // which shows the value that stays.
        field = *parsed;
        return;
    }
    std::ostringstream kept;
    kept << field;
    log_line(std::string(config::kMissingAssetLog) + " " + text.where() + ": " + fault +
             "; keeping " + kept.str());
}

}  // namespace

void config::read(std::string_view section, std::string_view key, int& field, int least) const {
    const ConfigText text = get_config_value(section, key);
    // The int bound is inclusive: with least 1, a value of 1 is taken and 0 is refused.
    read_number(text, field, least, false, parse_int(text));
}

void config::read(std::string_view section, std::string_view key, float& field, float least,
                  bool above) const {
    const ConfigText text = get_config_value(section, key);
    // With least 0, a text of "0" is taken when above is false and refused when it is true, as for
    // a field that must be positive.
    read_number(text, field, least, above, parse_float(text));
}

// Reads the source text through the stored pointer, whereas the key is the object's own copy.
std::string ConfigText::where() const {
    return (m_element ? *m_element : std::string(kConfigFile) + " (no such element)") + ", key " +
           m_key;
}

int to_int(const ConfigText& text) {
    if (auto value = parse_int(text)) {
        return *value;
    }
    throw std::invalid_argument(text.where() + ": not an integer: \"" + text + "\"");
}

float to_float(const ConfigText& text) {
    if (auto value = parse_float(text)) {
        return *value;
    }
    throw std::invalid_argument(text.where() + ": not a number: \"" + text + "\"");
}

std::string config::get_language(int id) const {
    // An id without a text and an id whose stored text is empty look the same to the caller;
    // find_language tells them apart.
    const std::string* text = find_language(id);
    return text ? *text : std::string();
}

// The pointer is good until load_language next clears the table.
const std::string* config::find_language(int id) const {
    auto found = language_value.find(id);
    return found == language_value.end() ? nullptr : &found->second;
}

std::string config::get_language(std::string_view id) const {
    // A string_view does not convert to ConfigText, so this picks a to_int other than the one
    // defined above; its int result then selects the int overload of get_language.
    return get_language(to_int(id));
}

}  // namespace bulwark
