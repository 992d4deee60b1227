// The compact tree is filled by libxml2's SAX2 interface. The parser is set
// up as xmlReadMemory sets it up for the DOM, but for its size limits, which
// are lifted; only the callbacks differ, and they keep the few rules of
// libxml2's own tree builder that decide whether a document loads (its depth
// limit) and how its texts and names come out. Plain documents, which is what
// the scene writer makes, are read by a small parser of our own first; it
// hands anything else to libxml2.
#include "platform/xml_tree.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <new>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/read_open.h"
#include "xml_load.h"
#include "xml_tree_parsers.h"

namespace kxplat::xml {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

const char* C(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

// Name numbers by the parser's interned name pointers.
class PointerNames {
public:
    static constexpr uint32_t kMissing = 0xFFFFFFFFu;
    uint32_t Find(const void* key) const {
        if (slots_.empty()) return kMissing;
        for (size_t i = Hash(key) & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i].key == key) return slots_[i].value;
            if (!slots_[i].key) return kMissing;
        }
    }
    void Add(const void* key, uint32_t value) {
        if ((used_ + 1) * 2 > slots_.size()) Grow();
        Put(key, value);
        ++used_;
    }

private:
    struct Slot {
        const void* key = nullptr;
        uint32_t value = 0;
    };
    static size_t Hash(const void* key) {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) >> 3) * 0x9E3779B97F4A7C15ull >> 20);
    }
    void Put(const void* key, uint32_t value) {
        size_t i = Hash(key) & (slots_.size() - 1);
        while (slots_[i].key) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = Slot{key, value};
    }
    void Grow() {
        std::vector<Slot> old(slots_.empty() ? 64 : slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& s : old)
            if (s.key) Put(s.key, s.value);
    }
    std::vector<Slot> slots_;
    size_t used_ = 0;
};

char* PutVarint(char* at, uint32_t v) {
    while (v >= 0x80) {
        *at++ = static_cast<char>(v | 0x80);
        v >>= 7;
    }
    *at++ = static_cast<char>(v);
    return at;
}

// One packed attribute: name number, length, the characters.
char* PutAttribute(char* at, uint32_t name, const char* value, size_t length) {
    at = PutVarint(at, name);
    at = PutVarint(at, static_cast<uint32_t>(length));
    std::memcpy(at, value, length);
    return at + length;
}

// A whole file in memory, read straight into a region of its size.
class FileBytes {
public:
    bool Read(const std::string& path, std::string* error) {
        const int fd = OpenRegularFile(path);
        if (fd < 0) {
            if (error) *error = "cannot open " + path;
            return false;
        }
        struct stat info {};
        bool ok = ::fstat(fd, &info) == 0;
        // One byte beyond the size, so the read that meets the end has room;
        // a file that grows meanwhile is read to its end all the same.
        ok = ok && region_.Reserve(info.st_size > 0 ? static_cast<size_t>(info.st_size) + 1 : 65536);
        while (ok) {
            if (size_ == region_.Capacity() && !region_.Reserve(size_ * 2)) {
                ok = false;
                break;
            }
            const size_t piece = std::min(region_.Capacity() - size_, kPiece);
            const ssize_t n = ::read(fd, region_.Data() + size_, piece);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            size_ += static_cast<size_t>(n);
        }
        ::close(fd);
        if (!ok && error) *error = "cannot read " + path;
        return ok;
    }
    std::string_view View() const { return {region_.Data(), size_}; }
    void Release() {
        region_.Release();
        size_ = 0;
    }

private:
    static constexpr size_t kPiece = size_t{4} << 20;
    Tree::Region region_;
    size_t size_ = 0;
};

}  // namespace

struct TreeBuilder {
    enum Last : uint8_t { kNothing, kText, kOther };
    struct Open {
        Tree::Index node;
        Tree::Index last;    // the last child record, kNone before the first
        Tree::Index text;    // the kept text being joined, kNone when dropped
        size_t textLength;   // the joined text's length, kept or not
        Last lastKind;
        bool keep;
    };

    TreeBuilder(Tree& t, const std::function<bool(std::string_view)>& keep, xmlParserCtxtPtr c)
        : tree(t), keepText(keep), ctxt(c) {}

    Tree& tree;
    const std::function<bool(std::string_view)>& keepText;
    xmlParserCtxtPtr ctxt;
    std::vector<Open> open;
    std::vector<int8_t> keepByName;
    // The attribute names the last element of each name had, by position:
    // the next element of that name usually has the same ones.
    struct Seen {
        const xmlChar* local = nullptr;
        uint32_t name = 0;
    };
    static constexpr int kSeen = 8;
    std::vector<std::array<Seen, kSeen>> seen;
    PointerNames byPointer;
    std::unordered_map<std::string, uint32_t> byText;
    bool doctype = false;
    bool outOfMemory = false;

    static void SetSourceBytes(Tree& t, size_t size) { t.sourceBytes_ = size; }

    static TreeBuilder& Of(void* ctx) {
        return *static_cast<TreeBuilder*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
    }

    uint32_t NameOfText(std::string text) {
        auto found = byText.find(text);
        if (found != byText.end()) return found->second;
        const uint32_t n = static_cast<uint32_t>(tree.names_.size());
        if (n >= Tree::kTextName) throw std::bad_alloc();
        tree.names_.push_back(text);
        byText.emplace(std::move(text), n);
        keepByName.push_back(-1);
        seen.emplace_back();
        return n;
    }

    // libxml2's tree builder names an element or attribute whose prefix is
    // not declared by "prefix:local", any other by its local name.
    uint32_t NameOf(const xmlChar* local, const xmlChar* prefix, const xmlChar* uri) {
        if (prefix && !uri) return NameOfText(std::string(C(prefix)) + ":" + C(local));
        uint32_t n = byPointer.Find(local);
        if (n != PointerNames::kMissing) return n;
        n = NameOfText(C(local));
        byPointer.Add(local, n);
        return n;
    }

    bool Keeps(uint32_t name) {
        int8_t& k = keepByName[name];
        if (k < 0) k = keepText && keepText(tree.names_[name]) ? 1 : 0;
        return k == 1;
    }

    Tree::Index NewRecord(uint32_t name, uint32_t data) {
        const Tree::Index i = tree.recordCount_;
        if (i == Tree::kNone) throw std::bad_alloc();
        const size_t need = (static_cast<size_t>(i) + 1) * sizeof(Tree::Record);
        if (need > tree.records_.Capacity() && !tree.records_.Reserve(need)) throw std::bad_alloc();
        ++tree.recordCount_;
        tree.Rec(i) = Tree::Record{name, Tree::kNone, data};
        return i;
    }

    // Room for `size` bytes of data at its end; offsets are 32 bits, and a
    // document of 2 GB at most keeps far below.
    uint32_t Reserve(size_t size) {
        const uint64_t end = tree.dataEnd_ + size;
        if (end > (uint64_t{1} << 32)) throw std::bad_alloc();
        if (end > tree.data_.Capacity() && !tree.data_.Reserve(static_cast<size_t>(end))) throw std::bad_alloc();
        const uint32_t at = static_cast<uint32_t>(tree.dataEnd_);
        tree.dataEnd_ = end;
        return at;
    }
    uint64_t Limit() const { return tree.data_.Capacity(); }
    char* Data(uint32_t offset) { return const_cast<char*>(tree.At(offset)); }

    void Link(Open& parent, Tree::Index child) {
        if (parent.last == Tree::kNone) tree.Rec(parent.node).name |= Tree::kHasChildren;
        else tree.Rec(parent.last).next = child;
        parent.last = child;
    }

    void StartElement(const xmlChar* local, const xmlChar* prefix, const xmlChar* uri, int nbAttributes,
                      int nbDefaulted, const xmlChar** attributes) {
        // The depth limit of libxml2's tree builder (nodePush), kept when
        // its size limits are lifted: deeper documents stay refused.
        if (open.size() > xmlParserMaxDepth) {
            ctxt->wellFormed = 0;
            xmlStopParser(ctxt);
            return;
        }
        const uint32_t name = NameOf(local, prefix, uri);
        // Attributes defaulted by a DTD are not added (no XML_PARSE_DTDATTR).
        if (nbDefaulted > 0) nbAttributes -= nbDefaulted;
        if (nbAttributes < 0) nbAttributes = 0;
        size_t bound = 5;
        for (int j = 0; j < nbAttributes; ++j) bound += 10 + static_cast<size_t>(attributes[5 * j + 4] - attributes[5 * j + 3]);
        const uint32_t data = Reserve(bound);
        char* out = PutVarint(Data(data), static_cast<uint32_t>(nbAttributes));
        for (int j = 0; j < nbAttributes; ++j) {
            const xmlChar** a = attributes + 5 * j;
            // An interned local name stands for one name unless an undeclared
            // prefix goes with it.
            const bool cached = j < kSeen && !(a[1] && !a[2]);
            uint32_t attrName;
            if (cached && seen[name][static_cast<size_t>(j)].local == a[0]) {
                attrName = seen[name][static_cast<size_t>(j)].name;
            } else {
                attrName = NameOf(a[0], a[1], a[2]);  // may add names, so `seen` may move
                if (cached) seen[name][static_cast<size_t>(j)] = Seen{a[0], attrName};
            }
            const char* value = C(a[3]);
            const size_t length = static_cast<size_t>(a[4] - a[3]);
            // Without entity substitution the parser hands every '&' of a
            // value over as "&#38;"; the DOM turns it back into '&'.
            if (!std::memchr(value, '&', length)) {
                out = PutAttribute(out, attrName, value, length);
                continue;
            }
            std::string decoded;
            for (size_t p = 0; p < length;) {
                if (value[p] == '&' && length - p >= 5 && std::memcmp(value + p, "&#38;", 5) == 0) {
                    decoded += '&';
                    p += 5;
                } else {
                    decoded += value[p++];
                }
            }
            out = PutAttribute(out, attrName, decoded.data(), decoded.size());
        }
        // Give back what the bound held in reserve.
        tree.dataEnd_ = data + static_cast<uint64_t>(out - Data(data));
        Begin(name, data);
    }

    // An element whose attributes are plain text (no reference among them).
    struct PlainAttribute {
        uint32_t name;
        const char* value;
        uint32_t length;
    };
    void StartPlain(uint32_t name, const PlainAttribute* attributes, size_t count) {
        size_t bound = 5;
        for (size_t j = 0; j < count; ++j) bound += 10 + attributes[j].length;
        const uint32_t data = Reserve(bound);
        char* out = PutVarint(Data(data), static_cast<uint32_t>(count));
        for (size_t j = 0; j < count; ++j)
            out = PutAttribute(out, attributes[j].name, attributes[j].value, attributes[j].length);
        tree.dataEnd_ = data + static_cast<uint64_t>(out - Data(data));
        Begin(name, data);
    }

    // The element's record, linked under the open element, becomes the open one.
    void Begin(uint32_t name, uint32_t data) {
        const Tree::Index node = NewRecord(name, data);
        if (open.empty()) {
            if (tree.root_ == Tree::kNone) tree.root_ = node;
        } else {
            Link(open.back(), node);
            open.back().lastKind = kOther;
        }
        open.push_back(Open{node, Tree::kNone, Tree::kNone, 0, kNothing, Keeps(name)});
    }

    void EndElement() {
        if (!open.empty()) open.pop_back();
    }

    // Texts are a 32-bit length and the characters; a text being joined
    // stays at the end of the data, moved with room to spare when it must.
    void AppendText(Tree::Index text, const xmlChar* ch, size_t length) {
        Tree::Record& r = tree.Rec(text);
        uint32_t size;
        std::memcpy(&size, Data(r.data), sizeof size);
        const uint64_t end = static_cast<uint64_t>(r.data) + sizeof size + size;
        if (end == tree.dataEnd_) {
            std::memcpy(Data(Reserve(length)), ch, length);
        } else {
            const size_t whole = size + length;
            const uint32_t moved = Reserve(sizeof size + 2 * whole);
            std::memcpy(Data(moved) + sizeof size, Data(r.data) + sizeof size, size);
            std::memcpy(Data(moved) + sizeof size + size, ch, length);
            tree.dataEnd_ = static_cast<uint64_t>(moved) + sizeof size + whole;
            r.data = moved;
        }
        size += static_cast<uint32_t>(length);
        std::memcpy(Data(r.data), &size, sizeof size);
    }

    void Characters(const xmlChar* ch, int len) {
        if (open.empty()) return;  // outside the document element
        Open& c = open.back();
        const size_t length = static_cast<size_t>(len);
        if (c.lastKind == kText) {
            // libxml2's tree builder refuses to join a text node beyond its
            // limit: it stops building and the parse ends there.
            if (ctxt && c.textLength + length > XML_MAX_TEXT_LENGTH && !(ctxt->options & XML_PARSE_HUGE)) {
                ctxt->errNo = XML_ERR_NO_MEMORY;
                ctxt->instate = XML_PARSER_EOF;
                ctxt->disableSAX = 1;
                return;
            }
            c.textLength += length;
            if (c.text != Tree::kNone) AppendText(c.text, ch, length);
            return;
        }
        c.lastKind = kText;
        c.textLength = length;
        c.text = Tree::kNone;
        if (!c.keep) return;
        const uint32_t size = static_cast<uint32_t>(length);
        const uint32_t data = Reserve(sizeof size + length);
        std::memcpy(Data(data), &size, sizeof size);
        std::memcpy(Data(data) + sizeof size, ch, length);
        const Tree::Index text = NewRecord(Tree::kTextName, data);
        Link(c, text);
        c.text = text;
    }

    // Comments, processing instructions and CDATA sections end a text run.
    void OtherNode() {
        if (!open.empty()) open.back().lastKind = kOther;
    }

    void Fail() {
        outOfMemory = true;
        ctxt->wellFormed = 0;
        xmlStopParser(ctxt);
    }

    // No exception may cross libxml2's frames.
    template <typename F>
    static void Guard(void* ctx, F&& body) {
        TreeBuilder& b = Of(ctx);
        try {
            body(b);
        } catch (const std::bad_alloc&) {
            b.Fail();
        }
    }

    static void OnStart(void* ctx, const xmlChar* local, const xmlChar* prefix, const xmlChar* uri, int, const xmlChar**,
                        int nbAttributes, int nbDefaulted, const xmlChar** attributes) {
        Guard(ctx, [&](TreeBuilder& b) { b.StartElement(local, prefix, uri, nbAttributes, nbDefaulted, attributes); });
    }
    static void OnEnd(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) { Of(ctx).EndElement(); }
    static void OnCharacters(void* ctx, const xmlChar* ch, int len) {
        Guard(ctx, [&](TreeBuilder& b) { b.Characters(ch, len); });
    }
    static void OnCData(void* ctx, const xmlChar*, int) { Of(ctx).OtherNode(); }
    static void OnComment(void* ctx, const xmlChar*) { Of(ctx).OtherNode(); }
    static void OnInstruction(void* ctx, const xmlChar*, const xmlChar*) { Of(ctx).OtherNode(); }
    static void OnReference(void* ctx, const xmlChar*) { Of(ctx).OtherNode(); }
    // A DOCTYPE is refused: nothing after it is read.
    static void OnDoctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
        TreeBuilder& b = Of(ctx);
        b.doctype = true;
        xmlStopParser(b.ctxt);
    }
};

namespace {

// The documents the scene writer makes are read without libxml2: ASCII
// texts, ASCII names and values (names and values of any XML name or
// character too in a document converted from Shift_JIS: the Japanese
// vocabulary), declared Shift_JIS or UTF-8, elements with attributes in
// double quotes, and texts, with the five predefined and numeric character
// references but no other reference, comment, instruction, CDATA section,
// namespace, carriage return or tab or line feed inside a value. Such a
// document is well-formed exactly when this grammar says so, and libxml2
// would read it to the same tree. On anything else, or near any of
// libxml2's limits, Run gives up and the document goes to libxml2, whose
// verdict and messages then stand.
class PlainParser {
public:
    // `utf8`: the bytes are UTF-8 of XML characters only, whose characters
    // beyond ASCII may stand in names and attribute values.
    PlainParser(TreeBuilder& builder, std::string_view bytes, bool utf8)
        : b_(builder), at_(bytes.data()), end_(bytes.data() + bytes.size()),
          valueChar_(utf8 ? kValueChar | kUtf8 : kValueChar), utf8_(utf8) {
        slots_.resize(256);
    }

    // False when the document is not plain; the tree then holds a part.
    bool Run() {
        if (!Declaration()) return false;
        SkipSpaces();
        if (at_ == end_ || *at_ != '<') return false;
        while (at_ < end_) {
            if (*at_ == '<') {
                if (end_ - at_ < 2) return false;
                if (!(at_[1] == '/' ? EndTag() : StartTag())) return false;
                // The document element has ended: only white space may follow.
                if (open_.empty()) {
                    SkipSpaces();
                    return at_ == end_;
                }
            } else if (!Text()) {
                return false;
            }
        }
        return false;  // an element left open
    }

private:
    // Limits far inside libxml2's, so that none of its refusals is missed.
    static constexpr size_t kMaxDepth = 200;
    static constexpr size_t kMaxToken = 1'000'000;
    static constexpr size_t kMaxName = 1000;
    static constexpr size_t kMaxAttributes = 64;
    static constexpr size_t kMaxNames = 10'000;

    enum : uint8_t { kNameStart = 1, kNameChar = 2, kSpace = 4, kTextChar = 8, kValueChar = 16, kUtf8 = 32 };
    static const std::array<uint8_t, 256>& Classes() {
        static const std::array<uint8_t, 256> table = [] {
            std::array<uint8_t, 256> t{};
            for (int c = 0x20; c < 0x7F; ++c) t[static_cast<size_t>(c)] |= kTextChar | kValueChar;
            t['<'] = t['&'] = 0;
            t['"'] = kTextChar;
            t[']'] = kValueChar;  // in a text only when "]]>" does not follow
            t['\t'] = t['\n'] = kTextChar | kSpace;
            t[' '] |= kSpace;
            for (int c = 0x80; c < 0x100; ++c) t[static_cast<size_t>(c)] = kUtf8;
            for (int c = 'a'; c <= 'z'; ++c) t[static_cast<size_t>(c)] |= kNameStart | kNameChar;
            for (int c = 'A'; c <= 'Z'; ++c) t[static_cast<size_t>(c)] |= kNameStart | kNameChar;
            t['_'] |= kNameStart | kNameChar;
            for (int c = '0'; c <= '9'; ++c) t[static_cast<size_t>(c)] |= kNameChar;
            t['-'] |= kNameChar;
            t['.'] |= kNameChar;
            return t;
        }();
        return table;
    }
    static bool Is(char c, uint8_t cls) { return Classes()[static_cast<unsigned char>(c)] & cls; }

    bool Take(std::string_view s) {
        if (static_cast<size_t>(end_ - at_) < s.size() || !SameBytes(at_, s.data(), s.size())) return false;
        at_ += s.size();
        return true;
    }
    void SkipSpaces() {
        while (at_ < end_ && Is(*at_, kSpace)) ++at_;
    }

    bool Declaration() {
        if (!Take("<?xml version=\"1.0\" encoding=\"")) return false;
        const char* name = at_;
        while (at_ < end_ && (Is(*at_, kNameChar))) ++at_;
        const std::string encoding(name, static_cast<size_t>(at_ - name));
        if (encoding != "UTF-8" && !detail::IsShiftJisName(encoding)) return false;
        if (!Take("\"")) return false;
        SkipSpaces();
        return Take("?>");
    }

    // A name's number; a name that is not plain, or one name too many, is
    // not plain.
    bool Name(uint32_t* number, std::string_view* text) {
        const char* start = at_;
        if (at_ == end_) return false;
        if (!Is(*at_, kNameStart) && !(utf8_ && Is(*at_, kUtf8) && WideNameChar(true))) return false;
        uint32_t hash = 2166136261u;
        for (;;) {
            if (at_ < end_ && Is(*at_, kNameChar)) {
                ++at_;
            } else if (at_ < end_ && utf8_ && Is(*at_, kUtf8)) {
                const char* c = at_;
                if (!WideNameChar(false)) break;
                for (; c < at_; ++c) hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
                continue;
            } else {
                break;
            }
            hash = (hash ^ static_cast<unsigned char>(at_[-1])) * 16777619u;
        }
        const size_t length = static_cast<size_t>(at_ - start);
        // Names from "xml" on are libxml2's to judge.
        if (length > kMaxName || (length >= 3 && (start[0] | 0x20) == 'x' && (start[1] | 0x20) == 'm' &&
                                  (start[2] | 0x20) == 'l'))
            return false;
        *text = std::string_view(start, length);
        const size_t mask = slots_.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (!s.used) {
                if (b_.tree.NameCount() >= kMaxNames) return false;
                s = Slot{hash, b_.NameOfText(std::string(*text)), true};
                *number = s.name;
                if (++used_ * 2 > slots_.size()) Grow();
                return true;
            }
            if (s.hash == hash && b_.tree.NameText(s.name) == *text) {
                *number = s.name;
                return true;
            }
        }
    }
    // The UTF-8 character at at_, taken when XML 1.0 (fifth edition, as
    // libxml2 reads it) lets it start a name or stand in one.
    bool WideNameChar(bool start) {
        uint32_t c;
        const char* next = at_;
        if (!DecodeUtf8(&next, &c)) return false;
        const bool startChar = (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
                               (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
                               (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
                               (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
                               (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
                               (c >= 0x10000 && c <= 0xEFFFF);
        const bool nameChar = startChar || c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
        if (!(start ? startChar : nameChar)) return false;
        at_ = next;
        return true;
    }
    bool DecodeUtf8(const char** at, uint32_t* out) const {
        const auto* p = reinterpret_cast<const unsigned char*>(*at);
        const auto* end = reinterpret_cast<const unsigned char*>(end_);
        const unsigned lead = *p;
        const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        if (more < 0 || lead >= 0xF8 || end - p <= more) return false;
        uint32_t c = lead & (0x3F >> more);
        for (int k = 1; k <= more; ++k) {
            if ((p[k] & 0xC0) != 0x80) return false;
            c = c << 6 | (p[k] & 0x3F);
        }
        static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (c < kLeast[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        *out = c;
        *at = reinterpret_cast<const char*>(p + more + 1);
        return true;
    }

    // A predefined or character reference at at_ ('&'), appended to `out`
    // as the character it stands for; any other is libxml2's.
    bool Reference(std::string* out) {
        const char* p = at_ + 1;
        const size_t left = static_cast<size_t>(end_ - p);
        static constexpr struct {
            std::string_view name;
            char c;
        } kPredefined[] = {{"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}};
        for (const auto& e : kPredefined) {
            if (left >= e.name.size() && std::memcmp(p, e.name.data(), e.name.size()) == 0) {
                *out += e.c;
                at_ = p + e.name.size();
                return true;
            }
        }
        if (left < 3 || *p++ != '#') return false;
        const bool hex = *p == 'x';
        if (hex) ++p;
        uint32_t c = 0;
        const char* digits = p;
        for (; p < end_ && p - digits <= 8; ++p) {
            const char d = *p;
            if (d >= '0' && d <= '9') c = c * (hex ? 16 : 10) + static_cast<uint32_t>(d - '0');
            else if (hex && (d | 0x20) >= 'a' && (d | 0x20) <= 'f') c = c * 16 + static_cast<uint32_t>((d | 0x20) - 'a' + 10);
            else break;
        }
        // Long runs of digits are libxml2's to judge.
        if (p == digits || p - digits > 8 || p == end_ || *p != ';') return false;
        // Only XML characters may be referred to.
        if (!(c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
              (c >= 0x10000 && c <= 0x10FFFF)))
            return false;
        char utf8[4];
        size_t n;
        if (c < 0x80) {
            utf8[0] = static_cast<char>(c);
            n = 1;
        } else if (c < 0x800) {
            utf8[0] = static_cast<char>(0xC0 | c >> 6);
            utf8[1] = static_cast<char>(0x80 | (c & 0x3F));
            n = 2;
        } else if (c < 0x10000) {
            utf8[0] = static_cast<char>(0xE0 | c >> 12);
            utf8[1] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
            utf8[2] = static_cast<char>(0x80 | (c & 0x3F));
            n = 3;
        } else {
            utf8[0] = static_cast<char>(0xF0 | c >> 18);
            utf8[1] = static_cast<char>(0x80 | (c >> 12 & 0x3F));
            utf8[2] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
            utf8[3] = static_cast<char>(0x80 | (c & 0x3F));
            n = 4;
        }
        out->append(utf8, n);
        at_ = p + 1;
        return true;
    }

    void Grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        const size_t mask = slots_.size() - 1;
        for (const Slot& s : old) {
            if (!s.used) continue;
            size_t i = s.hash & mask;
            while (slots_[i].used) i = (i + 1) & mask;
            slots_[i] = s;
        }
    }

    // Takes the name `number` when it stands here whole; a cheap guess
    // before the look-up, since siblings and their attributes repeat.
    bool Predicted(uint32_t number, std::string_view* text) {
        if (number == kNoGuess) return false;
        const std::string_view n = b_.tree.NameText(number);
        if (static_cast<size_t>(end_ - at_) <= n.size() || !SameBytes(at_, n.data(), n.size()) ||
            Is(at_[n.size()], kNameChar | kUtf8))
            return false;
        *text = std::string_view(at_, n.size());
        at_ += n.size();
        return true;
    }
    // Names are short: words at a time, the last one overlapping.
    static bool SameBytes(const char* a, const char* b, size_t n) {
        if (n < 8) return std::memcmp(a, b, n) == 0;
        uint64_t x, y, differ = 0;
        for (size_t i = 0; i + 8 < n; i += 8) {
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            differ |= x ^ y;
        }
        std::memcpy(&x, a + n - 8, 8);
        std::memcpy(&y, b + n - 8, 8);
        return (differ | (x ^ y)) == 0;
    }
    // The guess kept for name number `name` at place `j` of `places`; the
    // look-ups in between add names but never move these.
    static uint32_t& Guess(std::vector<uint32_t>& guesses, size_t places, uint32_t name, size_t j) {
        const size_t at = static_cast<size_t>(name) * places + j;
        if (at >= guesses.size()) guesses.resize((static_cast<size_t>(name) + 1) * places, kNoGuess);
        return guesses[at];
    }

    bool StartTag() {
        const char* tagStart = at_++;
        uint32_t name;
        std::string_view text;
        // The element that came last under a parent of the same name.
        uint32_t* childGuess = open_.empty() ? nullptr : &Guess(childGuesses_, 1, open_.back(), 0);
        if (childGuess && Predicted(*childGuess, &text)) {
            name = *childGuess;
        } else {
            if (!Name(&name, &text)) return false;
            if (childGuess) *childGuess = name;
        }
        attributes_.clear();
        decoded_.clear();
        scratch_.clear();
        for (;;) {
            const char* before = at_;
            SkipSpaces();
            if (at_ == end_) return false;
            if (*at_ == '>' || *at_ == '/') break;
            // Attributes are set apart by white space.
            if (at_ == before || attributes_.size() == kMaxAttributes) return false;
            uint32_t attributeName;
            std::string_view attributeText;
            const size_t j = attributes_.size();
            uint32_t* guess = j < kGuessedAttributes ? &Guess(attributeGuesses_, kGuessedAttributes, name, j) : nullptr;
            if (guess && Predicted(*guess, &attributeText)) {
                attributeName = *guess;
            } else {
                if (!Name(&attributeName, &attributeText)) return false;
                if (guess) *guess = attributeName;
            }
            for (const TreeBuilder::PlainAttribute& a : attributes_)
                if (a.name == attributeName) return false;  // defined twice
            SkipSpaces();
            if (!Take("=")) return false;
            SkipSpaces();
            if (!Take("\"")) return false;
            const char* value = at_;
            while (at_ < end_ && Is(*at_, valueChar_)) ++at_;
            if (at_ < end_ && *at_ == '&') {
                // Decoded into the scratch text; pointed at once it stops moving.
                const size_t from = scratch_.size();
                scratch_.append(value, static_cast<size_t>(at_ - value));
                while (at_ < end_ && *at_ == '&') {
                    if (!Reference(&scratch_)) return false;
                    const char* run = at_;
                    while (at_ < end_ && Is(*at_, valueChar_)) ++at_;
                    scratch_.append(run, static_cast<size_t>(at_ - run));
                }
                if (at_ == end_ || *at_ != '"' || static_cast<size_t>(at_ - tagStart) > kMaxToken) return false;
                decoded_.push_back({attributes_.size(), from});
                attributes_.push_back({attributeName, nullptr, static_cast<uint32_t>(scratch_.size() - from)});
                ++at_;
                continue;
            }
            if (at_ == end_ || *at_ != '"') return false;
            attributes_.push_back({attributeName, value, static_cast<uint32_t>(at_ - value)});
            ++at_;
        }
        for (const Decoded& d : decoded_) attributes_[d.attribute].value = scratch_.data() + d.from;
        const bool empty = *at_ == '/';
        if (empty && !Take("/>")) return false;
        if (!empty) ++at_;
        if (static_cast<size_t>(at_ - tagStart) > kMaxToken || open_.size() >= kMaxDepth) return false;
        b_.StartPlain(name, attributes_.data(), attributes_.size());
        if (empty) b_.EndElement();
        else open_.push_back(name);
        return true;
    }

    bool EndTag() {
        if (open_.empty()) return false;
        at_ += 2;
        if (!Take(b_.tree.NameText(open_.back()))) return false;
        // The whole name: "</ab>" does not close <a>.
        if (at_ < end_ && Is(*at_, kNameChar | kUtf8)) return false;
        SkipSpaces();
        if (!Take(">")) return false;
        open_.pop_back();
        b_.EndElement();
        return true;
    }

    // Characters up to the next markup; only inside the document element.
    bool Text() {
        if (open_.empty()) return false;
        const char* start = at_;
        const char* run = at_;
        bool decoded = false;
        for (;;) {
            while (at_ < end_) {
                const char c = *at_;
                if (Is(c, kTextChar)) {
                    ++at_;
                } else if (c == ']') {
                    if (end_ - at_ >= 3 && at_[1] == ']' && at_[2] == '>') return false;
                    ++at_;
                } else {
                    break;
                }
            }
            if (at_ == end_ || *at_ != '&') break;
            // libxml2 hands the pieces over one by one and joins them; one text it is.
            if (!decoded) scratch_.clear();
            decoded = true;
            scratch_.append(run, static_cast<size_t>(at_ - run));
            if (!Reference(&scratch_)) return false;
            run = at_;
        }
        if (at_ == end_ || *at_ != '<') return false;
        if (static_cast<size_t>(at_ - start) > kMaxToken) return false;
        if (decoded) {
            scratch_.append(run, static_cast<size_t>(at_ - run));
            b_.Characters(reinterpret_cast<const xmlChar*>(scratch_.data()), static_cast<int>(scratch_.size()));
        } else {
            b_.Characters(reinterpret_cast<const xmlChar*>(start), static_cast<int>(at_ - start));
        }
        return true;
    }

    struct Slot {
        uint32_t hash = 0;
        uint32_t name = 0;
        bool used = false;
    };
    TreeBuilder& b_;
    const char* at_;
    const char* end_;
    const uint8_t valueChar_;  // the classes a value's bytes may have
    const bool utf8_;
    struct Decoded {
        size_t attribute;  // place in attributes_
        size_t from;       // offset of its value in scratch_
    };
    std::vector<Decoded> decoded_;
    std::string scratch_;  // decoded values of one tag, or one decoded text
    std::vector<Slot> slots_;
    size_t used_ = 0;
    std::vector<TreeBuilder::PlainAttribute> attributes_;
    std::vector<uint32_t> open_;  // name numbers of the open elements
    static constexpr uint32_t kNoGuess = 0xFFFFFFFFu;
    static constexpr size_t kGuessedAttributes = 8;
    std::vector<uint32_t> childGuesses_;      // by parent name
    std::vector<uint32_t> attributeGuesses_;  // by element name and place
};

}  // namespace

Tree::Tree() = default;
Tree::~Tree() = default;

Tree::Region::~Region() { Release(); }

void Tree::Region::Release() {
    detail::UnmapBig(data_, capacity_);
    data_ = nullptr;
    capacity_ = 0;
}

bool Tree::Region::Reserve(size_t size) {
    if (size <= capacity_) return true;
    size_t capacity = capacity_ ? capacity_ : kHugePage;
    while (capacity < size) capacity *= 2;
    void* p = data_ ? detail::RemapBig(data_, capacity_, &capacity) : detail::MapBig(&capacity);
    if (!p) return false;
    data_ = static_cast<char*>(p);
    capacity_ = capacity;
    return true;
}

void Tree::Clear() {
    records_.Release();
    data_.Release();
    detail::DropSpare();
    std::vector<std::string>().swap(names_);
    recordCount_ = 0;
    dataEnd_ = 0;
    root_ = kNone;
    sourceBytes_ = 0;
}

size_t Tree::Footprint() const {
    size_t names = 0;
    for (const std::string& n : names_) names += n.size() + sizeof n;
    return recordCount_ * sizeof(Record) + dataEnd_ + names;
}

namespace {

// Parses `raw` into the tree; `release` is called once the parser holds its
// own copy, so the caller's bytes need not live through the parse.
bool Parse(Tree& tree, std::string_view raw, const std::function<void()>& release,
           const std::function<bool(std::string_view)>& keepText, std::string* error,
           detail::TreeParser parser = detail::TreeParser::kEither) {
    detail::InitOnce();
    detail::Prepared input;
    if (!detail::Prepare(raw, &input, error)) return false;
    if (!input.converted.empty()) release();
    if (parser != detail::TreeParser::kLibxml2) {
        bool plain = false;
        try {
            TreeBuilder builder(tree, keepText, nullptr);
            // Text converted from Shift_JIS is UTF-8 of XML characters only;
            // other bytes from 0x80 on are the plain parser's to refuse.
            plain = PlainParser(builder, input.bytes, !input.converted.empty()).Run();
        } catch (const std::bad_alloc&) {
            plain = false;  // libxml2 gives its own verdict
        }
        if (plain) {
            release();
            return true;
        }
        tree.Clear();
    }
    if (parser == detail::TreeParser::kPlain) {
        if (error) *error = "not a plain document";
        return false;
    }

    detail::QuietErrors quiet;
    // As xmlReadMemory: a memory context (which copies the bytes), the
    // options, the forced encoding, then the document.
    xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(input.bytes.data(), static_cast<int>(input.bytes.size()));
    release();
    std::string().swap(input.converted);
    if (!ctxt) {
        if (error) *error = detail::LastErrorText();
        return false;
    }
    TreeBuilder builder(tree, keepText, ctxt);
    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = TreeBuilder::OnStart;
    sax.endElementNs = TreeBuilder::OnEnd;
    sax.characters = TreeBuilder::OnCharacters;
    sax.ignorableWhitespace = TreeBuilder::OnCharacters;
    sax.cdataBlock = TreeBuilder::OnCData;
    sax.comment = TreeBuilder::OnComment;
    sax.processingInstruction = TreeBuilder::OnInstruction;
    sax.reference = TreeBuilder::OnReference;
    sax.internalSubset = TreeBuilder::OnDoctype;
    *ctxt->sax = sax;
    ctxt->userData = ctxt;
    ctxt->_private = &builder;
    // Documents the scene writer makes pass 10,000,000 bytes, libxml2's
    // default limit on what it looks at from memory and on one text; the
    // parse stops at any DOCTYPE, so no entity is ever expanded here.
    xmlCtxtUseOptions(ctxt, detail::kParseOptions | XML_PARSE_HUGE);
    if (input.encoding) {
        xmlFree(const_cast<xmlChar*>(ctxt->encoding));
        ctxt->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>(input.encoding));
        if (xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(input.encoding))
            xmlSwitchToEncoding(ctxt, handler);
    }
    xmlParseDocument(ctxt);
    const bool loaded = ctxt->wellFormed && !builder.doctype && !builder.outOfMemory;
    if (!loaded && error) {
        *error = builder.doctype ? "documents with a DOCTYPE are not accepted"
                 : builder.outOfMemory ? "out of memory"
                                       : detail::LastErrorText();
    }
    xmlFreeParserCtxt(ctxt);
    // libxml2's buffers go back to the system; the tree's stay.
    detail::DropSpare();
    return loaded;
}

}  // namespace

bool Tree::Load(std::string bytes, const std::function<bool(std::string_view)>& keepText, std::string* error) {
    return detail::LoadTreeWith(*this, std::move(bytes), keepText, detail::TreeParser::kEither, error);
}

bool detail::LoadTreeWith(Tree& tree, std::string bytes, const std::function<bool(std::string_view)>& keepText,
                          TreeParser parser, std::string* error) {
    tree.Clear();
    const size_t size = bytes.size();
    const bool loaded = Parse(tree, bytes, [&] { std::string().swap(bytes); }, keepText, error, parser);
    if (!loaded) tree.Clear();
    else TreeBuilder::SetSourceBytes(tree, size);
    return loaded;
}

bool Tree::LoadFile(const std::string& path, const std::function<bool(std::string_view)>& keepText,
                    std::string* error) {
    Clear();
    FileBytes file;
    if (!file.Read(path, error)) return false;
    const size_t size = file.View().size();
    const bool loaded = Parse(*this, file.View(), [&] { file.Release(); }, keepText, error);
    if (!loaded) Clear();
    else sourceBytes_ = size;
    return loaded;
}

}  // namespace kxplat::xml
