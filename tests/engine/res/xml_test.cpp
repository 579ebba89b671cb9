/*
 * Checks XmlDocument::parse() and the XmlElement handles that walk its result. Most tests read the
 * same sample text, in which elements are mixed with comments, text and CDATA. A handle that finds
 * nothing is itself a usable, empty handle, so lookups can be chained without a check at each
 * step. Text that doesn't parse gives no document but a message with a line number, and a parsed
 * document can tell the line of an element.
 */
#include "engine/res/xml.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The first part has an empty v1 and no v2, and repeated part and value elements stand beside
// text. The tests rely on these details, so a change here changes their expected values.
const char* kLevel = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <!-- a comment between elements -->
  <level1 name="first">
    <part type="wait" v0="1.5" v1="" time_delayed="2">
      <value v="a"/>
      text between
      <value v="b"/>
    </part>
    <part type="spawn" v0="zombie">fast &amp; loud</part>
    <note><![CDATA[<raw> & kept]]></note>
  </level1>
  <level2/>
</root>)";

std::vector<std::string> names(const std::vector<XmlElement>& elements) {
    std::vector<std::string> result;
    for (const XmlElement& e : elements) {
        result.push_back(e.name());
    }
    return result;
}

// The first part holds text between its two value elements, and the root a comment before level1.
// Neither shows up in children(), which would otherwise shift the indices used here.
TEST(XmlDocument, ElementsComeInDocumentOrderWithoutTextOrComments) {
    auto document = XmlDocument::parse(kLevel);
    ASSERT_TRUE(document.has_value());
    XmlElement root = document->root();
    EXPECT_EQ(root.name(), "root");
    EXPECT_EQ(names(root.children()), (std::vector<std::string>{"level1", "level2"}));
    XmlElement level = root.child("level1");
    EXPECT_EQ(names(level.children()), (std::vector<std::string>{"part", "part", "note"}));
    auto parts = level.children("part");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1].attribute("type"), "spawn");
    // child() is the first of its name.
    EXPECT_EQ(level.child("part").attribute("type"), "wait");
    auto values = parts[0].children("value");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].attribute("v"), "a");
    EXPECT_EQ(values[1].attribute("v"), "b");
}

// v1="" is present, so attribute_or() returns the empty text; the fallback stands in for an absent
// attribute such as v2.
TEST(XmlDocument, AttributesTellPresentButEmptyFromAbsent) {
    auto document = XmlDocument::parse(kLevel);
    ASSERT_TRUE(document.has_value());
    XmlElement part = document->root().child("level1").child("part");
    EXPECT_EQ(part.attribute("v0"), "1.5");
    EXPECT_EQ(part.attribute("v1"), "");
    EXPECT_EQ(part.attribute("v2"), std::nullopt);
    EXPECT_EQ(part.attribute_or("v1", "fallback"), "");
    EXPECT_EQ(part.attribute_or("v2", "fallback"), "fallback");
}

// &amp; is decoded once to &, while the CDATA section keeps its < and & as they are. An element
// without content has empty text.
TEST(XmlDocument, TextDecodesEntitiesAndCdata) {
    auto document = XmlDocument::parse(kLevel);
    ASSERT_TRUE(document.has_value());
    XmlElement level = document->root().child("level1");
    EXPECT_EQ(level.children("part")[1].text(), "fast & loud");
    EXPECT_EQ(level.child("note").text(), "<raw> & kept");
    EXPECT_EQ(document->root().child("level2").text(), "");
}

// Three ways to an absent element: a default handle, a child that isn't there, and a child asked
// of such a child.
TEST(XmlDocument, AbsentElementsAnswerNothing) {
    auto document = XmlDocument::parse(kLevel);
    ASSERT_TRUE(document.has_value());
    for (XmlElement absent : {XmlElement(), document->root().child("level3"),
                              document->root().child("level3").child("part")}) {
        EXPECT_FALSE(absent.present());
        EXPECT_FALSE(absent);
        EXPECT_EQ(absent.name(), "");
        EXPECT_EQ(absent.text(), "");
        EXPECT_TRUE(absent.children().empty());
        EXPECT_TRUE(absent.children("part").empty());
        EXPECT_EQ(absent.attribute("type"), std::nullopt);
        EXPECT_EQ(absent.attribute_or("type", "x"), "x");
    }
}

// The document moves into the vector and the optional it came from is emptied. The handle taken
// before must still read its node, so nodes have to stay at their address when a document moves.
TEST(XmlDocument, HandlesStayValidWhenTheDocumentMoves) {
    auto parsed = XmlDocument::parse(kLevel);
    ASSERT_TRUE(parsed.has_value());
    XmlElement part = parsed->root().child("level1").child("part");
    std::vector<XmlDocument> kept;
    kept.push_back(std::move(*parsed));
    parsed.reset();
    EXPECT_EQ(part.attribute("time_delayed"), "2");
    EXPECT_EQ(part.child("value").attribute("v"), "a");
}

// The three bytes before <root> are the UTF-8 byte order mark, which must not count as text before
// the root. The attribute's bytes come back unchanged.
TEST(XmlDocument, KeepsUtf8AndAcceptsAByteOrderMark) {
    auto document = XmlDocument::parse("\xef\xbb\xbf<root><part v0=\"\xe9\x87\x91\"/></root>");
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->root().child("part").attribute("v0"), "\xe9\x87\x91");
}

// The reason names the line where the text stops being XML, for a message a person can follow
// to the spot.
TEST(XmlDocument, TextThatDoesNotParseIsMissingWithTheLineAndAReason) {
    struct Case {
        const char* text;
        int line;
    };
    const Case bad[] = {{"", 1},
                        {"   ", 1},
                        {"not xml", 1},
                        {"<root>\n<a/>\n", 2},
                        {"<root>\n\n</part>", 3},
                        {"<root>\n<a b=\"1></root>", 2},
                        {"<?xml version=\"1.0\"?>", 1}};
    for (const Case& c : bad) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(XmlDocument::parse(c.text, &error).has_value());
        // rfind() with position 0 looks at the start alone, so this is a test for the prefix; the
        // wording after the bracket is left open.
        EXPECT_EQ(error.rfind("line " + std::to_string(c.line) + ": not XML (", 0), 0u) << error;
        EXPECT_EQ(error.find("offset"), std::string::npos) << error;
    }
}

TEST(XmlDocument, ElementsTellTheLineTheyStartOn) {
    auto document = XmlDocument::parse(
        "<?xml version=\"1.0\"?>\n<root>\n  <a/><b/>\n\n  <c\n x=\"1\"/>\n</root>");
    ASSERT_TRUE(document.has_value());
    const XmlElement root = document->root();
    EXPECT_EQ(document->line_of(root), 2);
    EXPECT_EQ(document->line_of(root.child("a")), 3);
    EXPECT_EQ(document->line_of(root.child("b")), 3);
    EXPECT_EQ(document->line_of(root.child("c")), 5);
}

}  // namespace
}  // namespace engine
