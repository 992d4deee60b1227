// A read-only XML document far smaller than the DOM of xml_dom.h, for big
// files read once from start to end: every element with its name and its
// attributes in document order, and the text children only of the elements
// the caller names. A document loads here exactly when it loads in
// Document::LoadFromMemory, but for libxml2's limits of 10,000,000 bytes on
// the input and on one text, which the tree lifts (scene files pass them),
// and the elements, attributes and kept texts are the ones that DOM holds
// (texts joined the same way, names of undeclared prefixes spelt
// "prefix:name" the same way): a plain document as the scene writer makes
// it (either vocabulary) is read by a parser of our own that gives up on
// anything else, every other document goes through the DOM's parser set-up.
//
// An element costs a 12-byte record and its attributes packed one after the
// other (name number, length, value), so the tree is a fraction of the file.
// Records and data each live in one region of huge pages that grows.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kxplat::xml {

class Tree {
public:
    using Index = uint32_t;
    static constexpr Index kNone = 0xFFFFFFFFu;

    struct Attribute {
        uint32_t name;  // a name number, see NameText
        std::string_view value;
    };

    // The attributes of one element, in document order.
    class Attributes {
    public:
        bool Next(Attribute* out) {
            if (left_ == 0) return false;
            --left_;
            out->name = Varint(&at_);
            const uint32_t size = Varint(&at_);
            out->value = std::string_view(at_, size);
            at_ += size;
            return true;
        }

    private:
        friend class Tree;
        explicit Attributes(const char* at) : at_(at) { left_ = Varint(&at_); }
        const char* at_;
        uint32_t left_;
    };

    Tree();
    ~Tree();
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    // Takes the document's bytes (released as soon as they are no longer
    // needed). keepText is asked once per element name whether the texts of
    // such elements are kept. False, with `error` set, when the document does
    // not load; the tree is then empty.
    bool Load(std::string bytes, const std::function<bool(std::string_view name)>& keepText,
              std::string* error = nullptr);
    // The same from a file, read whole into memory first.
    bool LoadFile(const std::string& path, const std::function<bool(std::string_view name)>& keepText,
                  std::string* error = nullptr);
    void Clear();

    // The document element; kNone when nothing is loaded.
    Index Root() const { return root_; }
    // Children are elements and kept texts, in document order.
    Index FirstChild(Index node) const { return Rec(node).name & kHasChildren ? node + 1 : kNone; }
    Index Next(Index node) const { return Rec(node).next; }
    bool IsText(Index node) const { return (Rec(node).name & ~kHasChildren) == kTextName; }

    uint32_t Name(Index element) const { return Rec(element).name & ~kHasChildren; }
    Attributes AttributesOf(Index element) const { return Attributes(At(Rec(element).data)); }
    // A text's characters, as the DOM's text node holds them.
    std::string_view Text(Index text) const {
        const char* at = At(Rec(text).data);
        uint32_t size;
        std::memcpy(&size, at, sizeof size);
        return std::string_view(at + sizeof size, size);
    }

    // Every distinct name gets one number, the first seen 0.
    size_t NameCount() const { return names_.size(); }
    std::string_view NameText(uint32_t name) const { return names_[name]; }

    // The size of the document as given (before any conversion).
    size_t SourceBytes() const { return sourceBytes_; }
    // Bytes held, for measurements.
    size_t Footprint() const;

    // Anonymous memory that grows in place or moves whole, in huge pages
    // where the kernel gives them: one fault per 2 MB instead of per 4 KB.
    class Region {
    public:
        Region() = default;
        ~Region();
        Region(const Region&) = delete;
        Region& operator=(const Region&) = delete;
        char* Data() const { return data_; }
        size_t Capacity() const { return capacity_; }
        // Room for at least `size` bytes; false when the memory is refused.
        bool Reserve(size_t size);
        void Release();

    private:
        char* data_ = nullptr;
        size_t capacity_ = 0;
    };

private:
    friend struct TreeBuilder;
    static constexpr uint32_t kHasChildren = 0x80000000u;
    static constexpr uint32_t kTextName = 0x7FFFFFFFu;

    struct Record {
        uint32_t name;  // kHasChildren | name number, or kTextName
        Index next;     // next sibling, kNone for the last
        uint32_t data;  // where the attributes or the text are
    };

    static uint32_t Varint(const char** at) {
        const auto* p = reinterpret_cast<const unsigned char*>(*at);
        uint32_t v = *p & 0x7F;
        for (int shift = 7; *p++ & 0x80; shift += 7) v |= static_cast<uint32_t>(*p & 0x7F) << shift;
        *at = reinterpret_cast<const char*>(p);
        return v;
    }

    const Record& Rec(Index i) const { return reinterpret_cast<const Record*>(records_.Data())[i]; }
    Record& Rec(Index i) { return reinterpret_cast<Record*>(records_.Data())[i]; }
    const char* At(uint32_t offset) const { return data_.Data() + offset; }

    Region records_;
    Region data_;
    uint32_t recordCount_ = 0;
    uint64_t dataEnd_ = 0;  // offset of the next free byte
    std::vector<std::string> names_;
    Index root_ = kNone;
    size_t sourceBytes_ = 0;
};

}  // namespace kxplat::xml
