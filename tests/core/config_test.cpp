/*
 * Feeds small configuration and language texts to the game's config component and checks what its
 * lookups, tables and typed reads return, and what is logged or thrown for input that does not
 * serve. ConfigTest::load() writes the texts as asset files and then makes the game, whose config
 * reads them, so the files must be there first. A value looked up remembers its place in the file,
 * which lets to_int and to_float name the line and key when they throw, while read() logs the same
 * place and leaves the field alone. The base fixture's log collects these messages.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/parse.h"
#include "core/property_table.h"
#include "tests/support/core_fixture.h"

namespace bulwark {
namespace {

const char* const kConfig = R"(<configs>
    <config type="level_data" v0="level_num,20" v1="level_prefix,level"/>
    <config type="split" v0="speed,1.5" v1="list,a,b,c" v2="alone" v3=",empty" v4="key,"/>
    <config type="gap" v0="a,1" v1="b,2" v3="d,4"/>
    <config type="same_key" v0="k,first" v1="k,second"/>
    <config type="replaced" v0="only_first,1" v1="both,1"/>
    <config type="replaced" v0="both,2"/>
    <config type="fort_data" v0="fort_index,1" v1="gold,100"/>
    <config type="fort_data" v0="fort_index,2" v1="gold,200"/>
    <config type="fort_data" v0="fort_index,1" v1="unlock,5"/>
    <config type="weapoom_data" v0="weapon_index,3" v1="gold,30"/>
    <config type="property_data" v0="property_index,7" v1="gold,70"/>
    <config type="surviving_data" v0="index,2" v1="gold,22"/>
    <config type="weapoom_fort_property" v0="id,4" v1="icon,gun"/>
    <config type="active_props" v0="id,1" v1="founction,heal"/>
    <config type="fort_props" v0="id,5" v1="prefab,FortDiCi"/>
    <config type="surviving_props" v0="id,6" v1="is_woman,1"/>
    <config v0="no_type,1"/>
    <config type="fort_data" v0="gold,1"/>
    <config type="fort_data" v0="fort_index,x" v1="gold,1"/>
    <other type="ignored" v0="a,1"/>
</configs>)";

// The same counting holds here. The gaps and repeats are deliberate: id 7 comes twice, id 8 has no
// v2, and id 9 has only v2 in its first part.
const char* const kLanguage = R"(<root>
    <part type="7" v0="七" v1="seven" v2="柒"/>
    <part type="7" v0="又七" v1="seven again" v2="又柒"/>
    <part type="8" v0="八" v1="eight"/>
    <part type="9" v2="玖"/>
    <part type="9" v0="九" v1="nine" v2="玖二"/>
    <part type="x" v1="bad id"/>
    <part v1="no id"/>
</root>)";

class ConfigTest : public testing::CoreTest {
protected:
    // The locale has to reach the base fixture before a config loads, as it decides the language
    // column. The default, en_US, reads v1.
    explicit ConfigTest(const char* locale = "en_US") : CoreTest(locale) {}

    // Passing nullptr for a text leaves its file unwritten, which is how the tests get a missing
    // asset. The returned reference is to the config of the game made here.
    config& load(const char* xml = kConfig, const char* language = kLanguage) {
        if (xml) {
            assets_dir.write("config/config.xml", xml);
        }
        if (language) {
            assets_dir.write("config/language.xml", language);
        }
        // Made after the files are written, because the config is expected to have loaded by the
        // time this returns.
        return *make_game().m_config;
    }
};

struct Lookup {
    const char* section;
    const char* key;
    const char* value;
};

// A miss gives the text "null", which differs from an empty value: "key," is found and reads as
// "", while a key that does not exist reads as "null".
TEST_F(ConfigTest, SectionValuesSplitAtTheFirstCommaAndReadUpToTheFirstMissingIndex) {
    config& c = load();
    const Lookup cases[] = {
        {"level_data", "level_num", "20"},
        {"level_data", "level_prefix", "level"},
        {"split", "speed", "1.5"},
        {"split", "list", "a,b,c"},   // later commas stay in the value
        {"split", "alone", "alone"},  // no comma: key and value alike
        {"split", "", "empty"},
        {"split", "key", ""},
        {"gap", "a", "1"},
        {"gap", "b", "2"},
        {"gap", "d", "null"},  // v2 is missing, so v3 is never read
        {"same_key", "k", "second"},
        {"replaced", "both", "2"},
        {"replaced", "only_first", "null"},  // the second element replaced the first whole
        {"level_data", "missing", "null"},
        {"no_section", "level_num", "null"},
        {"fort_data", "gold", "null"},  // tables are not sections
        {"ignored", "a", "null"},
    };
    for (const Lookup& l : cases) {
        SCOPED_TRACE(std::string(l.section) + "/" + l.key);
        EXPECT_EQ(c.get_config_value(l.section, l.key), l.value);
    }
}

// A pointer to member lets one list of cases drive different getters that share this signature.
struct TableLookup {
    ConfigText (config::*get)(int, std::string_view) const;
    int id;
    const char* key;
    const char* value;
};

// The id is the integer in the row's own index entry: "fort_index,2" files the row under 2, and
// the entry stays readable in the row as "2". A later row with the same id does not merge with the
// earlier one, so fort 1 has "unlock" but has lost its "gold".
TEST_F(ConfigTest, TablesAreKeyedByTheIntegerOfTheirIdEntryAndALaterRowReplaces) {
    config& c = load();
    const TableLookup cases[] = {
        {&config::get_fort_list_value, 1, "unlock", "5"},
        {&config::get_fort_list_value, 1, "gold", "null"},  // replaced whole
        {&config::get_fort_list_value, 2, "gold", "200"},
        {&config::get_fort_list_value, 2, "fort_index", "2"},
        {&config::get_fort_list_value, 9, "gold", "null"},
        {&config::get_weapin_list_value, 3, "gold", "30"},
        {&config::get_surviving_list_value, 2, "gold", "22"},
        {&config::get_weapoom_fort_property_value, 4, "icon", "gun"},
        {&config::get_active_props_value, 1, "founction", "heal"},
        {&config::get_fort_props_value, 5, "prefab", "FortDiCi"},
        {&config::get_surviving_props_value, 6, "is_woman", "1"},
        {&config::get_surviving_props_value, 6, "hp", "null"},
    };
    for (const TableLookup& l : cases) {
        SCOPED_TRACE(std::to_string(l.id) + "/" + l.key);
        EXPECT_EQ((c.*l.get)(l.id, l.key), l.value);
    }
    // Five fort_data rows make two entries: two of them share id 1, one has id 2, and the rows
    // with no index or with "x" are left out.
    EXPECT_EQ(c.get_fort_list().size(), 2u);
    EXPECT_EQ(c.get_weapon_list().size(), 1u);
    EXPECT_EQ(c.get_property_list().at(7).at("gold"), "70");
    EXPECT_EQ(c.get_surviving_list().size(), 1u);
    EXPECT_EQ(c.get_weapoom_fort_property().size(), 1u);
}

// Upgrades 6, 2 and 4 in that order in the file; 2 comes again later with a new price.
TEST_F(ConfigTest, ThePropertyRowsFollowTheFileAndARepeatedIdKeepsItsFirstPlace) {
    config& c = load(R"(<configs>
        <config type="property_data" v0="property_index,6" v1="property_gold,60"
            v2="property_max,5" v3="property_icon,fort" v4="property_name,1406"/>
        <config type="property_data" v0="property_index,2" v1="property_gold,20"
            v2="property_max,5" v3="property_icon,speed" v4="property_name,1402"/>
        <config type="property_data" v0="property_index,4" v1="property_gold,40"
            v2="property_max,5" v3="property_icon,reload" v4="property_name,1404"/>
        <config type="property_data" v0="property_index,2" v1="property_gold,25"
            v2="property_max,5" v3="property_icon,speed" v4="property_name,1402"/>
    </configs>)");
    std::vector<int> ids;
    std::vector<int> prices;
    for (const property_row& row : property_rows(c)) {
        ids.push_back(row.id);
        prices.push_back(row.gold);
    }
    // The repeated id 2 takes the contents of its later row, hence price 25 instead of 20, but
    // stays second in the order.
    EXPECT_EQ(ids, (std::vector<int>{6, 2, 4}));
    EXPECT_EQ(prices, (std::vector<int>{60, 25, 40}));
    // Loading again must rebuild the order and not append to it, or the list would hold six ids.
    c.load_xml();
    EXPECT_EQ(c.get_property_order(), (std::vector<int>{6, 2, 4}));
}

TEST_F(ConfigTest, MalformedElementsAreLoggedAndTheRestLoads) {
    config& c = load();
    EXPECT_TRUE(log.contains("config/config.xml line 18: config #16 has no type"));
    EXPECT_TRUE(
        log.contains("config/config.xml line 19: config #17 (fort_data) has no fort_index"));
    EXPECT_TRUE(log.contains(
        "config/config.xml line 20: config #18 (fort_data) has fort_index \"x\", not an integer"));
    EXPECT_TRUE(log.contains("config/language.xml line 7: part #5 has no integer type"));
    EXPECT_TRUE(log.contains("config/language.xml line 8: part #6 has no integer type"));
    EXPECT_EQ(c.get_config_value("level_data", "level_num"), "20");
    EXPECT_EQ(c.get_language(8), "eight");
}

TEST_F(ConfigTest, ANumberReadFromAMissingValueFailsOnlyThatRead) {
    config& c = load();
    // The missing value arrives as the text "null", which is no integer. The exception belongs to
    // that one conversion, and the reads after it work as usual.
    EXPECT_THROW(to_int(c.get_config_value("level_data", "missing")), std::invalid_argument);
    EXPECT_EQ(to_int(c.get_config_value("level_data", "level_num")), 20);
    EXPECT_EQ(to_float(c.get_config_value("split", "speed")), 1.5f);
}

TEST_F(ConfigTest, LanguageLookupsByIdAndByText) {
    config& c = load();
    EXPECT_EQ(c.get_language(7), "seven");  // the first part of an id wins
    // The text form is converted to an id first: "7" finds the same part as 7, "100" is a valid id
    // without a part and gives "", and "seven" cannot be converted and throws. Unlike the tables,
    // a repeated id here keeps its first usable text.
    EXPECT_EQ(c.get_language("7"), "seven");
    EXPECT_EQ(c.get_language(9), "nine");  // the first part lacked the column
    EXPECT_EQ(c.get_language(100), "");
    EXPECT_EQ(c.get_language("100"), "");
    EXPECT_THROW(c.get_language("seven"), std::invalid_argument);
}

struct ColumnCase {
    const char* locale;
    const char* text7;
    const char* text8;
    const char* text9;
};

void PrintTo(const ColumnCase& c, std::ostream* out) {
    *out << c.locale;
}

class LanguageColumnTest : public ConfigTest, public ::testing::WithParamInterface<ColumnCase> {
protected:
    // GetParam() is static and its value is set before the fixture is constructed, so it can be
    // used here although the parameter base is not built yet.
    LanguageColumnTest() : ConfigTest(GetParam().locale) {}
};

TEST_P(LanguageColumnTest, TheDeviceLanguageChoosesTheColumn) {
    config& c = load();
    EXPECT_EQ(c.get_language(7), GetParam().text7);
    EXPECT_EQ(c.get_language(8), GetParam().text8);
    EXPECT_EQ(c.get_language(9), GetParam().text9);
}

// zh_CN reads v0, zh_TW reads v2, and German, which has no column, gets v1. A text lacking in the
// chosen column is not taken from another: part 8 has no v2, so it is empty under zh_TW. For id 9
// the choice of column also decides which of its two parts answers.
INSTANTIATE_TEST_SUITE_P(Locales, LanguageColumnTest,
                         ::testing::Values(ColumnCase{"zh_CN.UTF-8", "七", "八", "九"},
                                           ColumnCase{"zh_TW", "柒", "", "玖"},
                                           ColumnCase{"de_DE", "seven", "eight", "nine"}));

TEST_F(ConfigTest, AMissingConfigurationIsLoggedAndTheLanguageStillLoads) {
    // The two files load independently: without the configuration, section lookups miss and give
    // "null", but the texts are there.
    config& c = load(nullptr, kLanguage);
    EXPECT_TRUE(log.contains("脚本错误"));
    EXPECT_EQ(c.get_config_value("level_data", "level_num"), "null");
    EXPECT_EQ(c.get_language(8), "eight");
}

TEST_F(ConfigTest, AMissingLanguageIsLoggedAndEveryTextIsEmpty) {
    config& c = load(kConfig, nullptr);
    EXPECT_TRUE(log.contains("脚本错误"));
    // A missing text is empty, unlike a missing configuration value, which reads "null".
    EXPECT_EQ(c.get_language(7), "");
    EXPECT_EQ(c.get_config_value("level_data", "level_num"), "20");
}

TEST_F(ConfigTest, TextThatIsNotXmlCountsAsAMissingAsset) {
    config& c = load("<configs>\n<config type=\"a\"/>\n<config", kLanguage);
    EXPECT_TRUE(log.contains("脚本错误 config/config.xml line 3: not XML ("))
        << ::testing::PrintToString(log.lines());
    EXPECT_EQ(c.get_config_value("a", "a"), "null");
    EXPECT_EQ(c.get_language(8), "eight");
}

// What the game will not start from: text that is not XML, or XML that is not a configuration.
TEST(ConfigurationFault, NamesTheFileAndTheLine) {
    struct Case {
        std::string text;
        const char* fault;
    };
    const Case cases[] = {
        {"", "config/config.xml line 1: not XML ("},
        {std::string("\0\xff\xfe\x01\n<", 6), "config/config.xml line 2: not XML ("},
        {"<configs>\n  <config type=\"a\" v0=\"k,1\"/>\n  <config type=",
         "config/config.xml line 3: not XML ("},
        {"\n<root/>", "config/config.xml line 2: the root element is <root>, not <configs>"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> fault = config::configuration_fault(c.text);
        ASSERT_TRUE(fault) << c.fault;
        // rfind with position 0 tests for a prefix, so whatever the parser adds after the bracket
        // is left open.
        EXPECT_EQ(fault->rfind(c.fault, 0), 0u) << *fault;
    }
    EXPECT_FALSE(config::configuration_fault(kConfig));
}

TEST_F(ConfigTest, AssetsSetOnTheComponentAreNotLoadedFromTheResources) {
    assets_dir.write("config/config.xml", kConfig);
    engine::SceneObject& object = world.create_object("config");
    // The object is inactive while the component is added, so the config does not load until the
    // two texts are set; activating it starts the load. The file on disk says 20, so the 3 read
    // below can only come from the text set on the component.
    object.set_active(false);
    config& c = object.add_component<config>();
    c.m_xml_data = R"(<configs><config type="level_data" v0="level_num,3"/></configs>)";
    c.m_xml_language = R"(<root><part type="1" v1="one"/></root>)";
    object.set_active(true);
    EXPECT_EQ(c.get_config_value("level_data", "level_num"), "3");
    EXPECT_EQ(c.get_language(1), "one");
}

TEST_F(ConfigTest, GetTextAssetReadsTheFileAnewAtEveryCall) {
    config& c = load();
    // The name is given without its extension, and a file that does not exist gives an empty
    // optional instead of an empty text.
    EXPECT_FALSE(c.GetTextAsset("config/level9").has_value());
    assets_dir.write("config/level9.xml", "first");
    EXPECT_EQ(c.GetTextAsset("config/level9"), "first");
    assets_dir.write("config/level9.xml", "second");
    EXPECT_EQ(c.GetTextAsset("config/level9"), "second");
}

// A number a reader takes from a section: what is missing, is no number or is out of range is
// reported with the file, the line and the key, and the field keeps its own value.
TEST_F(ConfigTest, NumbersThatDoNotServeAreReportedWithWhereTheyAreAndTheFieldIsKept) {
    const char* xml = R"(<configs>
    <config type="level_data" v0="level_num,20"/>
    <config type="gun_test" v0="clip,0" v1="bullet,-5" v2="attack,nan" v3="speed,abc"
            v4="reload,0" v5="design_interval,0" v6="gold,-2147483648" v7="hp,12"
            v8="range,2.5"/>
</configs>)";
    config& c = load(xml);
    struct IntCase {
        const char* key;
        int least;
        int read;  // the field starts at 7
        const char* logged;
    };
    // An empty message stands for a read that must succeed in silence. The lowest int,
    // -2147483648, still parses, so it is refused for lying below 0 and not as text that is no
    // integer.
    const IntCase ints[] = {
        {"clip", 1, 7, "key clip: \"0\" is below 1; keeping 7"},
        {"bullet", 1, 7, "key bullet: \"-5\" is below 1; keeping 7"},
        {"attack", 0, 7, "key attack: \"nan\" is not an integer; keeping 7"},
        {"gold", 0, 7, "key gold: \"-2147483648\" is below 0; keeping 7"},
        {"missing", 0, 7, "key missing: is missing; keeping 7"},
        {"hp", 1, 12, ""},
    };
    for (const IntCase& t : ints) {
        SCOPED_TRACE(t.key);
        // Emptied for each case, so that a message from an earlier key cannot satisfy or spoil
        // this one.
        log.clear();
        int field = 7;
        // The bound itself is accepted: with a least of 1, a value of 1 would pass and the clip of
        // 0 does not. On refusal the field keeps the 7 it had before the call.
        c.read("gun_test", t.key, field, t.least);
        EXPECT_EQ(field, t.read);
        if (*t.logged) {
            EXPECT_TRUE(log.contains(std::string("脚本错误 config/config.xml line 3 "
                                                 "<config type=\"gun_test\">, ") +
                                     t.logged))
                << (log.lines().empty() ? "nothing logged" : log.lines()[0]);
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
    struct FloatCase {
        const char* key;
        bool above;
        float read;  // the field starts at 0.5
        const char* logged;
    };
    // The above flag shuts out the bound itself. The same 0 is refused for design_interval, where
    // the flag is set, and accepted for reload, where it is not and the field goes from 0.5 to 0.
    const FloatCase floats[] = {
        {"speed", false, 0.5f, "key speed: \"abc\" is not a number; keeping 0.5"},
        {"design_interval", true, 0.5f, "key design_interval: \"0\" is not above 0; keeping 0.5"},
        {"reload", false, 0.0f, ""},
        {"range", false, 2.5f, ""},
    };
    for (const FloatCase& t : floats) {
        SCOPED_TRACE(t.key);
        log.clear();
        float field = 0.5f;
        c.read("gun_test", t.key, field, 0.0f, t.above);
        EXPECT_EQ(field, t.read);
        EXPECT_EQ(log.lines().empty(), !*t.logged);
        if (*t.logged) {
            EXPECT_TRUE(log.contains(t.logged)) << log.lines()[0];
        }
    }
    log.clear();
    int field = 3;
    // With no such section there is no line to give, so the message says so in the line's place;
    // the key is still named.
    c.read("no_section", "hp", field, 1);
    EXPECT_EQ(field, 3);
    EXPECT_TRUE(log.contains("config/config.xml (no such element), key hp: is missing"));
}

TEST_F(ConfigTest, AParseFailureNamesTheFileTheLineAndTheKey) {
    config& c = load();
    // A try block is used because the whole message is compared, and EXPECT_THROW checks just the
    // type. FAIL() catches the case where nothing is thrown.
    try {
        to_int(c.get_fort_list_value(2, "gold_missing"));
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        // The key is missing, yet the row for fort 2 exists, so its line, 9, can be given. The
        // offending text is quoted as the "null" that a miss returns.
        EXPECT_EQ(std::string(e.what()),
                  "config/config.xml line 9 <config type=\"fort_data\">, key gold_missing: not an "
                  "integer: \"null\"");
    }
    try {
        to_float(c.get_config_value("split", "list"));
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()),
                  "config/config.xml line 3 <config type=\"split\">, key list: not a number: "
                  "\"a,b,c\"");
    }
}

}  // namespace
}  // namespace bulwark
