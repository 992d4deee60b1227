// The small XML document model the scene files use, over libxml2. Names and
// values are UTF-8 here; callers convert scene bytes at their own boundary.
// Loading is synchronous and never validates, reaches the network or expands
// entities; documents with a DOCTYPE are refused. White-space text nodes and
// attribute order are kept as they stand.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kxplat::xml {

enum class NodeKind { Element, Attribute, Text, CData, ProcessingInstruction, Comment, Document, Other };

class Node {
public:
    Node() = default;
    explicit Node(void* raw) : raw_(raw) {}
    explicit operator bool() const { return raw_ != nullptr; }
    bool operator==(const Node& other) const { return raw_ == other.raw_; }

    NodeKind Kind() const;
    // Element, attribute and PI target names; "#text", "#comment" ... otherwise.
    std::string Name() const;
    // Text of text, CDATA, comment, PI and attribute nodes; "" for elements.
    std::string Value() const;
    std::vector<Node> Children() const;
    // Attribute nodes in document order.
    std::vector<Node> Attributes() const;
    std::optional<std::string> Attribute(std::string_view name) const;
    Node FirstChild() const;
    Node NextSibling() const;
    Node Parent() const;
    void* Raw() const { return raw_; }

private:
    void* raw_ = nullptr;
};

class Document {
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Nodes made here belong to the document: those never appended are freed
    // with it.
    Node CreateElement(std::string_view name);
    Node CreateTextNode(std::string_view text);
    Node CreateProcessingInstruction(std::string_view target, std::string_view data);
    // Appends `child` (made by this document) to `parent`, or to the document
    // itself when `parent` is the document node; the first element appended to
    // the document becomes its root. False when the child cannot go there.
    bool AppendChild(Node parent, Node child);
    // Replaces the value of an existing attribute in place, else adds it last.
    bool SetAttribute(Node element, std::string_view name, std::string_view value);

    Node DocumentNode() const;
    Node Root() const;

    // Serialises with the declaration of `encoding`: "Shift_JIS" (written as
    // CP932) or "UTF-8". The file is replaced only when complete.
    bool Save(const std::string& path, std::string* error = nullptr, std::string_view encoding = "Shift_JIS") const;
    bool SaveToString(std::string* out, std::string* error = nullptr, std::string_view encoding = "Shift_JIS") const;
    // Replaces the document with the one read; on failure the document is empty.
    bool Load(const std::string& path, std::string* error = nullptr);
    bool LoadFromMemory(std::string_view bytes, std::string* error = nullptr);

private:
    void Reset(void* doc);
    Node Track(void* node);

    void* doc_ = nullptr;
    std::unordered_set<void*> loose_;  // created and not yet appended
};

}  // namespace kxplat::xml
