#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class XmlElement;
}

namespace bulwark {

// A record of one configuration element. Nothing fills one; kept for its readers' form.
struct s_t_config {
    std::string m_type;
    std::map<std::string, std::string> m_values;
};

// A value text of the configuration that knows where it was read (the file, the line of its
// element, its key), so that a reader's parse failure can name them.
class ConfigText : public std::string {
public:
    // element: the configuration's text naming the value's element; null when there is none.
    ConfigText(std::string text, const std::string* element, std::string_view key)
        : std::string(std::move(text)), m_element(element), m_key(key) {}

    // "config/config.xml line 57 <config type="gun_pistol">, key attack".
    std::string where() const;

private:
    const std::string* m_element;
    std::string m_key;
};

// The reader's parse of a configuration value; a text that is not such a number throws
// std::invalid_argument naming the file, the line and the key.
int to_int(const ConfigText& text);
float to_float(const ConfigText& text);

// The configuration ("config/config") and the language table ("config/language"), loaded
// once when the component is created; afterwards it only answers lookups. Every value stays
// text: a missing value reads "null" (language texts: the empty text) and the reader parses
// what it needs with to_int / to_float, so a missing or malformed number fails only that read.
class config : public engine::Component {
    BULWARK_COMPONENT(config)

public:
    using entry = std::map<std::string, std::string, std::less<>>;
    using table = std::map<int, entry>;

    static constexpr std::string_view kMissing = "null";
    // What the loader logs for a missing (or unreadable) asset.
    static constexpr std::string_view kMissingAssetLog = "脚本错误";

    // The two assets' texts; set by the scene, else loaded from their resource paths.
    std::optional<std::string> m_xml_data;
    std::optional<std::string> m_xml_language;

    ConfigText get_config_value(std::string_view section, std::string_view key) const;
    ConfigText get_weapin_list_value(int id, std::string_view key) const;
    ConfigText get_fort_list_value(int id, std::string_view key) const;
    ConfigText get_surviving_list_value(int id, std::string_view key) const;
    ConfigText get_weapoom_fort_property_value(int id, std::string_view key) const;
    ConfigText get_active_props_value(int id, std::string_view key) const;
    ConfigText get_fort_props_value(int id, std::string_view key) const;
    ConfigText get_surviving_props_value(int id, std::string_view key) const;

    // A number of a section read into a reader's field: a value that is missing, is not a
    // number of the field's kind or is below least (at or below it, with above) is reported
    // in the debug log with its file, line and key, and the field keeps what it held (the
    // template's own value); the other keys are read all the same.
    void read(std::string_view section, std::string_view key, int& field, int least) const;
    void read(std::string_view section, std::string_view key, float& field, float least,
              bool above = false) const;
    // The empty text for an id that has no text in the chosen column.
    std::string get_language(int id) const;
    // The same text where it is kept; null for an id without one.
    const std::string* find_language(int id) const;
    // The id as decimal text; anything else throws std::invalid_argument.
    std::string get_language(std::string_view id) const;

    const table& get_weapon_list() const { return weapin_list; }
    const table& get_property_list() const { return property_list; }
    const table& get_fort_list() const { return fort_list; }
    const table& get_surviving_list() const { return surviving_list; }
    const table& get_weapoom_fort_property() const { return weapoom_fort_property; }
    // The ids of the property table in the order their entries first stand in the file; a
    // later entry with the same id replaces the values but keeps the place.
    const std::vector<int>& get_property_order() const { return property_order; }

    // A text asset by resource path, read anew at every call; nullopt when there is none.
    std::optional<std::string> GetTextAsset(std::string_view path) const;

    // Why a text cannot be the configuration ("config/config.xml line 3: not XML (...)"): it is
    // not XML, or its root element is not <configs>; none when it can. The game does not start
    // from such a configuration.
    static std::optional<std::string> configuration_fault(std::string_view text);

    // Fill the tables from the assets' texts (replacing what they held).
    void load_xml();
    void load_language();

protected:
    void on_create() override;

private:
    struct TableType {
        std::string_view type;
        std::string_view id_key;
        table config::*list;
    };
    static const TableType* find_table_type(std::string_view type);
    void add_config_element(const engine::XmlElement& element, int index, int line);
    ConfigText value_of(const table& list, std::string_view type, int id,
                        std::string_view key) const;
    // Where an element was read, by section name or by table type and id.
    const std::string* element_of(const std::string& name) const;

    std::map<std::string, entry, std::less<>> m_configs;
    std::map<std::string, std::string, std::less<>> m_elements;
    std::map<int, std::string> language_value;
    table weapin_list;
    table property_list;
    std::vector<int> property_order;
    table fort_list;
    table surviving_list;
    table weapoom_fort_property;
    table active_props;
    table fort_props;
    table surviving_props;
};

}  // namespace bulwark
