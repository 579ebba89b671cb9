#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One element of an XmlDocument. A handle stays valid while its document lives (moving the
// document keeps it valid). A default-made handle, or one for an element that does not exist,
// is absent: it answers every question with "nothing" (empty name and text, no children, no
// attributes) rather than failing.
class XmlElement {
public:
    XmlElement() = default;

    bool present() const { return m_node != nullptr; }
    explicit operator bool() const { return present(); }

    std::string name() const;
    // The first child element with that name, or an absent element.
    XmlElement child(std::string_view name) const;
    // Child elements in document order; text, comments and the like are skipped.
    std::vector<XmlElement> children() const;
    std::vector<XmlElement> children(std::string_view name) const;
    std::optional<std::string> attribute(std::string_view name) const;
    std::string attribute_or(std::string_view name, std::string_view fallback) const;
    // The element's first text (or CDATA) content, entities decoded; empty when it has none.
    std::string text() const;

private:
    friend class XmlDocument;
    explicit XmlElement(void* node) : m_node(node) {}

    void* m_node = nullptr;
};

// A parsed XML document, read-only.
class XmlDocument {
public:
    // nullopt when the text is not well-formed XML or has no root element; then *error, when
    // given, says where and why ("line 12: not XML (...)"), for the caller's log line.
    static std::optional<XmlDocument> parse(std::string_view text, std::string* error = nullptr);

    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;

    XmlElement root() const;
    // The line (from 1) an element of this document starts on, for messages about it; 0 when
    // it cannot be told.
    int line_of(const XmlElement& element) const;

private:
    class Tree;
    explicit XmlDocument(std::unique_ptr<Tree> tree);

    std::unique_ptr<Tree> m_tree;
};

}  // namespace engine
