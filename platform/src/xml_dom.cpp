/*
 * Wraps a libxml2 tree in Node handles and a Document that owns the memory. Nodes made by the
 * Create methods start out loose, remembered in loose_, until AppendChild links them into the
 * tree. Reset frees both the tree and what is still loose, and loading goes through it too, so
 * handles from before a load must not be used after it. Saving serialises to UTF-8 first and
 * converts to Shift_JIS only when asked.
 */
#include "platform/xml_dom.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include "platform/atomic_file.h"
#include "platform/codepage.h"
#include "xml_load.h"

namespace kxplat::xml {

namespace {

xmlNodePtr N(void* raw) { return static_cast<xmlNodePtr>(raw); }
xmlDocPtr D(void* raw) { return static_cast<xmlDocPtr>(raw); }
// Points into s, so it is good only while the string lives; a temporary passed in a call lasts
// until that full expression ends.
const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }
// libxml2 uses null for absent text; it becomes an empty string here.
std::string S(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

// A null handle and node types not listed here both give Other.
NodeKind Node::Kind() const {
    if (!raw_) return NodeKind::Other;
    switch (N(raw_)->type) {
        case XML_ELEMENT_NODE: return NodeKind::Element;
        case XML_ATTRIBUTE_NODE: return NodeKind::Attribute;
        case XML_TEXT_NODE: return NodeKind::Text;
        case XML_CDATA_SECTION_NODE: return NodeKind::CData;
        case XML_PI_NODE: return NodeKind::ProcessingInstruction;
        case XML_COMMENT_NODE: return NodeKind::Comment;
        case XML_DOCUMENT_NODE: return NodeKind::Document;
        default: return NodeKind::Other;
    }
}

// Unnamed kinds get the fixed names used by the DOM. For elements and attributes libxml2 holds the
// prefix of a declared namespace apart from name, so it is not part of the result.
std::string Node::Name() const {
    if (!raw_) return "";
    switch (Kind()) {
        case NodeKind::Text: return "#text";
        case NodeKind::CData: return "#cdata-section";
        case NodeKind::Comment: return "#comment";
        case NodeKind::Document: return "#document";
        default: return S(N(raw_)->name);
    }
}

// Elements and documents give an empty string: their text sits in child text nodes and is not
// gathered here.
std::string Node::Value() const {
    if (!raw_) return "";
    xmlNodePtr n = N(raw_);
    switch (Kind()) {
        case NodeKind::Text:
        case NodeKind::CData:
        case NodeKind::Comment:
        case NodeKind::ProcessingInstruction: return S(n->content);
        case NodeKind::Attribute: {
            // An attribute has no content field of its own; its value lies in child nodes.
            // xmlNodeGetContent joins them into a new string that the caller must free.
            xmlChar* v = xmlNodeGetContent(n);
            std::string out = S(v);
            xmlFree(v);
            return out;
        }
        default: return "";
    }
}

// libxml2 stores an attribute's value as child nodes; they are hidden here and in FirstChild, and
// Value gives their text.
std::vector<Node> Node::Children() const {
    std::vector<Node> out;
    if (!raw_ || Kind() == NodeKind::Attribute) return out;
    for (xmlNodePtr c = N(raw_)->children; c; c = c->next) out.emplace_back(c);
    return out;
}

std::vector<Node> Node::Attributes() const {
    std::vector<Node> out;
    // Only an element has the properties field. Other node types are different or shorter structs,
    // so reading it from them would give unrelated memory.
    if (!raw_ || Kind() != NodeKind::Element) return out;
    for (xmlAttrPtr a = N(raw_)->properties; a; a = a->next) out.emplace_back(a);
    return out;
}

// The name must match exactly, case included. nullopt means the attribute is absent, while an
// empty one gives an empty string.
std::optional<std::string> Node::Attribute(std::string_view name) const {
    for (const Node& a : Attributes())
        if (a.Name() == name) return a.Value();
    return std::nullopt;
}

Node Node::FirstChild() const {
    return raw_ && Kind() != NodeKind::Attribute ? Node(N(raw_)->children) : Node();
}
// On an attribute this gives the element's next attribute. The last sibling gives a null Node.
Node Node::NextSibling() const { return raw_ ? Node(N(raw_)->next) : Node(); }
// The root element's parent is the document node, whose own parent is null.
Node Node::Parent() const { return raw_ ? Node(N(raw_)->parent) : Node(); }

Document::Document() {
    detail::InitOnce();
    doc_ = xmlNewDoc(BAD_CAST "1.0");
}

Document::~Document() { Reset(nullptr); }

// Takes ownership of doc, which may be null but must not be the current document, since that one
// is freed first.
void Document::Reset(void* doc) {
    // A loose node still without a parent heads a subtree of its own; the
    // others went into one that is freed with it or with the document.
    std::vector<xmlNodePtr> orphans;
    for (void* n : loose_)
        if (!N(n)->parent) orphans.push_back(N(n));
    loose_.clear();
    if (doc_) xmlFreeDoc(D(doc_));
    for (xmlNodePtr n : orphans) xmlFreeNode(n);
    doc_ = doc;
}

// Records a new node so that it is freed even if it is never appended. A failed creation passes
// through as a null Node and is not recorded.
Node Document::Track(void* node) {
    if (node) loose_.insert(node);
    return Node(node);
}

Node Document::CreateElement(std::string_view name) {
    return Track(xmlNewDocNode(D(doc_), nullptr, X(std::string(name)), nullptr));
}

// The text is taken by length and needs no terminating NUL. It is plain text: '&' and '<' are
// escaped when saving.
Node Document::CreateTextNode(std::string_view text) {
    return Track(
        xmlNewDocTextLen(D(doc_), reinterpret_cast<const xmlChar*>(text.data()), static_cast<int>(text.size())));
}

Node Document::CreateProcessingInstruction(std::string_view target, std::string_view data) {
    return Track(xmlNewDocPI(D(doc_), X(std::string(target)), X(std::string(data))));
}

// On success the tree owns the child and it leaves loose_; on failure it stays loose and can still
// be appended elsewhere.
bool Document::AppendChild(Node parent, Node child) {
    if (!doc_ || !parent || !child) return false;
    // Only a node of this document that is not in a tree yet can be appended;
    // a text node may be merged into the text before it (and freed).
    if (N(child.Raw())->parent || N(child.Raw())->doc != D(doc_)) return false;
    if (parent.Kind() == NodeKind::Document) {
        if (child.Kind() == NodeKind::Element) {
            if (xmlDocGetRootElement(D(doc_))) return false;  // one root only
            // The root goes after top-level nodes already there, so a processing instruction
            // appended earlier stays in front of it.
            xmlDocSetRootElement(D(doc_), N(child.Raw()));
            loose_.erase(child.Raw());
            return true;
        }
        if (!xmlAddChild(reinterpret_cast<xmlNodePtr>(doc_), N(child.Raw()))) return false;
        loose_.erase(child.Raw());
        return true;
    }
    if (parent.Kind() != NodeKind::Element) return false;
    if (!xmlAddChild(N(parent.Raw()), N(child.Raw()))) return false;
    // Uses the pointer only as a key, since a merged text node is already freed. Left in the set,
    // it would make Reset read freed memory.
    loose_.erase(child.Raw());
    return true;
}

// Replaces the value if the attribute exists. The value is plain text, so "&amp;" is not decoded.
bool Document::SetAttribute(Node element, std::string_view name, std::string_view value) {
    if (!element || element.Kind() != NodeKind::Element) return false;
    return xmlSetProp(N(element.Raw()), X(std::string(name)), X(std::string(value))) != nullptr;
}

Node Document::DocumentNode() const { return Node(doc_); }
Node Document::Root() const { return doc_ ? Node(xmlDocGetRootElement(D(doc_))) : Node(); }

// Writes *out only on success. An encoding name that is not recognised as Shift_JIS gives UTF-8.
bool Document::SaveToString(std::string* out, std::string* error, std::string_view encoding) const {
    if (!doc_) {
        SetError(error, "no document");
        return false;
    }
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer) {
        SetError(error, "out of memory");
        return false;
    }
    // The declaration is left out because the one built below names the final encoding.
    xmlSaveCtxtPtr ctx = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL);
    bool ok = ctx && xmlSaveDoc(ctx, D(doc_)) >= 0;
    // xmlSaveClose flushes the output into the buffer and frees the context. It stands left of &&
    // so that it runs even after a failed save, and it must come before the buffer is read.
    if (ctx) ok = xmlSaveClose(ctx) >= 0 && ok;
    std::string body(reinterpret_cast<const char*>(xmlBufferContent(buffer)), static_cast<size_t>(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    if (!ok) {
        SetError(error, "the document could not be serialised");
        return false;
    }
    const bool sjis = detail::IsShiftJisName(std::string(encoding));
    std::string text = "<?xml version=\"1.0\" encoding=\"" + std::string(sjis ? "Shift_JIS" : "UTF-8") + "\"?>\n";
    if (sjis) {
        std::optional<std::string> converted = Utf8ToCp932Xml(body);
        if (!converted) {
            SetError(error, "the document text is not valid UTF-8");
            return false;
        }
        text += *converted;
    } else {
        text += body;
    }
    *out = std::move(text);
    return true;
}

// The whole text is built before the file is touched, so a document that cannot be serialised
// leaves the old file alone.
bool Document::Save(const std::string& path, std::string* error, std::string_view encoding) const {
    std::string text;
    if (!SaveToString(&text, error, encoding)) return false;
    return WriteFileAtomic(path, text.data(), text.size(), error);
}

// The old document is dropped before parsing. After a failure there is none: Root gives a null
// Node, AppendChild refuses and SaveToString reports "no document".
bool Document::LoadFromMemory(std::string_view bytes, std::string* error) {
    detail::InitOnce();
    Reset(nullptr);
    detail::Prepared input;
    if (!detail::Prepare(bytes, &input, error)) return false;
    detail::QuietErrors quiet;
    xmlDocPtr doc = xmlReadMemory(input.bytes.data(), static_cast<int>(input.bytes.size()), nullptr, input.encoding,
                                  detail::kParseOptions);
    if (!doc) {
        SetError(error, detail::LastErrorText());
        return false;
    }
    if (doc->intSubset || doc->extSubset) {
        // The document has not been handed to Reset yet, so it must be freed here.
        xmlFreeDoc(doc);
        SetError(error, "documents with a DOCTYPE are not accepted");
        return false;
    }
    Reset(doc);
    return true;
}

// A read failure also drops the old document, so it ends in the same state as a parse failure.
bool Document::Load(const std::string& path, std::string* error) {
    std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path, error);
    if (!bytes) {
        Reset(nullptr);
        return false;
    }
    return LoadFromMemory(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error);
}

}  // namespace kxplat::xml
