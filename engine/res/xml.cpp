/*
 * Wraps a pugixml tree so that callers handle elements and strings instead of pugixml types. parse
 * builds the tree together with a table of line starts; root gives the top element, from which
 * child and children lead on. An element holds a bare pointer into the tree, so it must not be
 * used after its document is gone; moving the document keeps it usable, as the nodes stay where
 * they are.
 */
#include "engine/res/xml.h"

#include <pugixml.hpp>

#include <algorithm>

namespace engine {
namespace {

pugi::xml_node node_of(void* handle) {
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(handle));
}

void* handle_of(pugi::xml_node node) {
    return node.internal_object();
}

bool is_element_named(pugi::xml_node node, std::string_view name) {
    return node.type() == pugi::node_element && name == node.name();
}

}  // namespace

std::string XmlElement::name() const {
    return node_of(m_node).name();
}

XmlElement XmlElement::child(std::string_view name) const {
    for (pugi::xml_node node : node_of(m_node).children()) {
        if (is_element_named(node, name)) {
            return XmlElement(handle_of(node));
        }
    }
    return {};
}

std::vector<XmlElement> XmlElement::children() const {
    std::vector<XmlElement> result;
    for (pugi::xml_node node : node_of(m_node).children()) {
        if (node.type() == pugi::node_element) {
            result.push_back(XmlElement(handle_of(node)));
        }
    }
    return result;
}

std::vector<XmlElement> XmlElement::children(std::string_view name) const {
    std::vector<XmlElement> result;
    for (pugi::xml_node node : node_of(m_node).children()) {
        if (is_element_named(node, name)) {
            result.push_back(XmlElement(handle_of(node)));
        }
    }
    return result;
}

// An attribute that is present but empty gives an empty string, so attribute_or uses its fallback
// just when the attribute is absent.
std::optional<std::string> XmlElement::attribute(std::string_view name) const {
    for (pugi::xml_attribute attribute : node_of(m_node).attributes()) {
        if (name == attribute.name()) {
            return std::string(attribute.value());
        }
    }
    return std::nullopt;
}

std::string XmlElement::attribute_or(std::string_view name, std::string_view fallback) const {
    return attribute(name).value_or(std::string(fallback));
}

std::string XmlElement::text() const {
    // pugixml returns the first piece of text directly inside the element; further pieces, split
    // off by a child element, are left out, and none gives an empty string.
    return node_of(m_node).text().get();
}

class XmlDocument::Tree {
public:
    pugi::xml_document document;
    // Where each line after the first starts, to turn a node's offset into its line.
    std::vector<std::size_t> line_starts;
};

XmlDocument::XmlDocument(std::unique_ptr<Tree> tree) : m_tree(std::move(tree)) {}
// Defaulted here because unique_ptr needs the complete Tree to delete it.
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

std::optional<XmlDocument> XmlDocument::parse(std::string_view text, std::string* error) {
    auto tree = std::make_unique<Tree>();
    // load_buffer works on its own copy, so text need not outlive the call.
    pugi::xml_parse_result result = tree->document.load_buffer(text.data(), text.size());
    if (!result) {
        if (error) {
            const auto before = text.substr(
                0, std::min<std::size_t>(static_cast<std::size_t>(result.offset), text.size()));
            const auto line = std::count(before.begin(), before.end(), '\n') + 1;
            *error = "line " + std::to_string(line) + ": not XML (" + result.description() + ")";
        }
        return std::nullopt;
    }
    for (std::size_t at = text.find('\n'); at != std::string_view::npos;
         at = text.find('\n', at + 1)) {
        tree->line_starts.push_back(at + 1);
    }
    return XmlDocument(std::move(tree));
}

int XmlDocument::line_of(const XmlElement& element) const {
    const std::ptrdiff_t offset = node_of(element.m_node).offset_debug();
    if (!m_tree || offset < 0) {
        return 0;
    }
    const auto& starts = m_tree->line_starts;
    const auto after =
        std::upper_bound(starts.begin(), starts.end(), static_cast<std::size_t>(offset));
    return static_cast<int>(after - starts.begin()) + 1;
}

XmlElement XmlDocument::root() const {
    return m_tree ? XmlElement(handle_of(m_tree->document.document_element())) : XmlElement();
}

}  // namespace engine
