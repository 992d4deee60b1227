// The XML scene reader. Lenient by design: names of either language, unknown
// elements and attributes skipped, refused stores left to the scene
// library's error reporting. Counts from the file are trusted only within a
// budget tied to the document's size, and the node tree is walked without
// recursion, so hostile files cannot exhaust memory or the stack.
//
// The document is loaded whole first (a file that is not well-formed changes
// nothing), as a compact tree that keeps only the layer elements' texts; the
// walk then matches each distinct name once, not once per element.
#include <malloc.h>

#include <algorithm>
#include <bitset>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "../../gen1/src/bulk_access.h"
#include "platform/xml_tree.h"

#include "detail_code.h"
#include "keywords.h"
#include "xml_hooks.h"
#include "xml_values.h"
#include "xml_vocabulary.h"
#include "zqrxml.h"

namespace zqxml {

namespace {

using kxplat::xml::Tree;
using Node = Tree::Index;
constexpr Node kNoNode = Tree::kNone;
using Row = ZQR_XmlAttributeInfo;

constexpr int kMaxRows = 32;

// A text whose characters the scene's code page lacks was read with '?' in
// their place; the warning names the item.
void ReportUnheld(ZQR_HANDLE* h, int32_t i, const Row& r, std::string_view text, const std::string& bytes) {
    const int32_t type = zqGetHandleType(h);
    std::string message = zqFileItemLabel(h, i, zqFileItemName(type), false);
    message += std::string(" ") + r.englishName + " holds characters that Shift_JIS (CP932) has no code for (" +
               std::to_string(text.size()) + " bytes of UTF-8): it is read as \"" + bytes + "\".";
    zqFileReport(type, message.c_str());
}

// Forms an element's reader handles, as a bit set over the form codes.
using Forms = uint32_t;
constexpr Forms F(std::initializer_list<int32_t> forms) {
    Forms m = 0;
    for (int32_t f : forms) m |= 1u << f;
    return m;
}

struct Read {
    int64_t value[kMaxRows];
    bool has[kMaxRows] = {};
    std::optional<int64_t> Of(size_t row) const {
        return row < kMaxRows && has[row] ? std::optional<int64_t>(value[row]) : std::nullopt;
    }
};

ZQR_HANDLE Null() {
    ZQR_HANDLE h;
    zqInitHandle(&h, 0);
    return h;
}

// The scene library's setters, getters and list makers, each resolved once
// per item type and member (direct-mapped: a collision only costs a new
// resolution). Results, values and reports are those of the C calls they
// stand for; a type of 0 (no item) always takes the C call.
class Access {
public:
    int Set(int32_t type, ZQR_HANDLE* h, int32_t i, uint32_t member, int32_t function, void* value) {
        const size_t slot = Slot(type, member, function);
        ZQR_MEMBER_SETTER& s = setters_[slot];
        if (!setterFilled_[slot] || s.itemType != type || s.member != member || s.function != function) {
            zqResolveMemberSetter(type, member, function, &s);
            setterFilled_[slot] = true;
        }
        return zqSetResolvedMemberOfType(&s, h, i, value);
    }
    int GetHandle(int32_t type, ZQR_HANDLE* h, int32_t i, uint32_t member, ZQR_HANDLE* value) {
        const size_t slot = Slot(type, member, ZQ_GET_HANDLE);
        ZQR_MEMBER_GETTER& g = getters_[slot];
        if (!getterFilled_[slot] || g.itemType != type || g.member != member) {
            zqResolveMemberGetter(type, member, ZQ_GET_HANDLE, &g);
            getterFilled_[slot] = true;
        }
        return zqGetResolvedMember(&g, h, i, value);
    }
    // zqHasMember, which depends on the item type alone.
    bool Has(int32_t type, const ZQR_HANDLE* h, uint32_t member) {
        if (type <= 0) return zqHasMember(h, member) != 0;
        const size_t slot = Slot(type, member, 0);
        Known& k = has_[slot];
        if (!k.filled || k.type != type || k.member != member) k = Known{type, member, zqHasMember(h, member) != 0, true};
        return k.value;
    }
    int Create(ZQR_HANDLE* h, int32_t count, int32_t type) {
        const size_t slot = Slot(type, 0, 0);
        Maker& m = makers_[slot];
        if (!m.filled || m.maker.itemType != type) {
            zqResolveItemMaker(type, &m.maker);
            m.filled = true;
        }
        return zqCreateResolvedHandle(&m.maker, h, count);
    }

private:
    static constexpr size_t kSlots = 1024;
    static size_t Slot(int32_t type, uint32_t member, int32_t function) {
        const uint32_t key = (static_cast<uint32_t>(type) * 0x9E3779B1u) ^ (member * 0x85EBCA6Bu) ^
                             (static_cast<uint32_t>(function) * 0xC2B2AE35u);
        return (key >> 22) & (kSlots - 1);
    }
    struct Known {
        int32_t type;
        uint32_t member;
        bool value, filled;
    };
    struct Maker {
        ZQR_ITEM_MAKER maker;
        bool filled;
    };
    ZQR_MEMBER_SETTER setters_[kSlots] = {};
    bool setterFilled_[kSlots] = {};
    ZQR_MEMBER_GETTER getters_[kSlots] = {};
    bool getterFilled_[kSlots] = {};
    Known has_[kSlots] = {};
    Maker makers_[kSlots] = {};
};

class Reader {
public:
    Reader(const Tree& tree, size_t documentBytes, int32_t* rotationType)
        : tree_(tree),
          budget_(static_cast<int64_t>(documentBytes / 2) + 64),
          rotationType_(rotationType),
          matched_(tree.NameCount()),
          matches_(tree.NameCount()) {}

    // True when a scene element was read into *scene.
    bool ReadDocument(ZQR_HANDLE* scene);
    // 0, or why the document is refused although it loaded.
    int32_t Refused() const { return refused_; }

private:
    // A list that ends before its count: its last items would stand as created.
    void CheckFull(Node el, ZQR_HANDLE* list, int32_t read, int64_t count) {
        if (read >= count) return;
        const std::string text = std::string(tree_.NameText(tree_.Name(el))) + " holds " + std::to_string(read) +
                                 " of its " + std::to_string(count) + " items: the file is refused.";
        zqFileReport(zqGetHandleType(list), text.c_str());
        if (!refused_) refused_ = ZQRXML_ERR_SHORTLIST;
    }
    // What storing an element's attributes into items of one type takes: a
    // setter per row (by the row's form) and the rows whose default goes in
    // first, for one set of forms; found once.
    struct Plan {
        int32_t type;
        Forms forms;
        std::vector<ZQR_MEMBER_SETTER> setters;
        std::vector<uint8_t> defaults;
    };
    const Plan& PlanOf(int32_t element, int32_t type, Forms forms, ZQR_HANDLE* h);

    // Attributes of el for (h, i): forms outside `forms` are skipped.
    Read Attributes(Node el, ZQR_HANDLE* h, int32_t i, int32_t element, Forms forms);
    // Element children only (the tree keeps texts of the layer elements alone).
    Node FirstElement(Node el) const { return SkipTexts(tree_.FirstChild(el)); }
    Node NextElement(Node c) const { return SkipTexts(tree_.Next(c)); }
    Node SkipTexts(Node c) const {
        while (c != kNoNode && tree_.IsText(c)) c = tree_.Next(c);
        return c;
    }
    bool Is(Node n, int32_t element) {
        const uint32_t name = tree_.Name(n);
        if (!matched_[name]) {
            for (int32_t e = 0; e < kElementCount; ++e)
                matches_[name][static_cast<size_t>(e)] = zquXMLMatchElement(tree_.NameText(name), e);
            matched_[name] = true;
        }
        return matches_[name][static_cast<size_t>(element)];
    }
    // The row of an attribute name in an element's list, found once per name.
    int32_t RowOf(uint32_t name, int32_t element, std::span<const Row> rows) {
        std::vector<int32_t>& known = rows_[static_cast<size_t>(element)];
        if (known.empty()) known.assign(tree_.NameCount(), -2);
        if (known[name] == -2) known[name] = zquXMLFindAttributeRow(tree_.NameText(name), rows);
        return known[name];
    }

    // A count from the file, accepted only within the document's budget.
    bool Affordable(int64_t count) {
        if (count <= 0 || count > budget_) return false;
        budget_ -= count;
        return true;
    }
    // Links a new item or list; a member that already holds one keeps it and
    // the new one is dropped, so a repeated element cannot orphan memory.
    bool LinkNew(ZQR_HANDLE* parent, int32_t i, uint32_t member, ZQR_HANDLE* child) {
        const int32_t type = zqGetHandleType(parent);
        ZQR_HANDLE old = Null();
        if (access_.GetHandle(type, parent, i, member, &old) == 0 && !zqIsNullHandle(&old)) {
            zqDeleteHandle(child);
            return false;
        }
        if (access_.Set(type, parent, i, member, ZQ_SET_HANDLE, child) != 0) {
            zqDeleteHandle(child);
            return false;
        }
        return true;
    }
    // Creates one item of `type`, links it at (parent, i, member) and returns it.
    bool NewItem(ZQR_HANDLE* parent, int32_t i, uint32_t member, int32_t type, ZQR_HANDLE* out) {
        *out = Null();
        if (access_.Create(out, 1, type) != 0) {
            zqInitHandle(out, 0);
            return false;
        }
        return LinkNew(parent, i, member, out);
    }

    using ItemFn = void (Reader::*)(ZQR_HANDLE* list, int32_t k, Node el);
    // A list element; items are the children for which `isItem` holds.
    void ReadList(ZQR_HANDLE* parent, int32_t i, Node el, int32_t listElement, int32_t itemType, ItemFn item,
              std::initializer_list<int32_t> itemElements);
    void ReadKeyChannel(ZQR_HANDLE* parent, int32_t i, Node el, int32_t element, bool uidKeys = false);
    void FillKeys(ZQR_HANDLE* list, int32_t count, Node el, bool uidKeys);

    struct Slots {
        uint32_t member;
        int n;
        const int32_t* elements;
        ZQR_HANDLE lists[4];
        bool met[4];
    };
    // A component element of one of the groups; true when it was one.
    bool ReadChannelComponent(std::vector<Slots>& groups, Node el);
    void SetGroups(ZQR_HANDLE* parent, int32_t i, std::vector<Slots>& groups);
    static std::vector<Slots> Groups(std::initializer_list<std::pair<const int32_t*, int>> groups);

    void ReadScene(Node el, ZQR_HANDLE* scene);
    void CameraChange(ZQR_HANDLE* scene, Node el);
    // Reads an object element into a new object linked at (owner, member);
    // false when none could be made or linked.
    bool ReadObject(ZQR_HANDLE* owner, uint32_t member, Node el, ZQR_HANDLE* object);
    void ReadNodeArray(ZQR_HANDLE* object, Node el);
    // Reads one node element; *child and *sibling receive its link flags.
    void ReadNode(ZQR_HANDLE* node, Node el, bool* child, bool* sibling);
    void NodeItem(ZQR_HANDLE* node, int32_t element, int32_t type, Node el);
    void ReadMotion(ZQR_HANDLE* motion, Node el);

    void Simple(int32_t element, Forms forms, ZQR_HANDLE* list, int32_t k, Node el) {
        Attributes(el, list, k, element, forms);
    }
    void CustomShader(ZQR_HANDLE* l, int32_t k, Node el) { Simple(kCustomShader, F({kInt, kString}), l, k, el); }
    void TRSMotionLayer(ZQR_HANDLE* l, int32_t k, Node el);
    void MaterialCluster(ZQR_HANDLE* l, int32_t k, Node el) { Simple(kMaterialCluster, F({kInt, kEnum}), l, k, el); }
    void Material(ZQR_HANDLE* l, int32_t k, Node el);
    void Texture(ZQR_HANDLE* l, int32_t k, Node el);
    void Picture(ZQR_HANDLE* l, int32_t k, Node el);
    void Polygon(ZQR_HANDLE* l, int32_t k, Node el);
    void PolygonVertex(ZQR_HANDLE* l, int32_t k, Node el);
    void ModelVertex(ZQR_HANDLE* l, int32_t k, Node el);
    void Envelope(ZQR_HANDLE* l, int32_t k, Node el) { Simple(kEnvelope, F({kInt, kFloat}), l, k, el); }
    void Chain(ZQR_HANDLE* l, int32_t k, Node el) { Simple(kSIIKChain, F({kInt}), l, k, el); }
    void TangentVector(ZQR_HANDLE* l, int32_t k, Node el) {
        Simple(kTangentSpaceVector, F({kInt, kFloat3}), l, k, el);
    }
    void VectorItem(ZQR_HANDLE* l, int32_t k, Node el);
    void TRSMotion(ZQR_HANDLE* l, int32_t k, Node el);
    void QuaternionKey(ZQR_HANDLE* l, int32_t k, Node el) { Simple(kQuaternionKey, F({kFloat, kFloat4}), l, k, el); }
    void IDKey(ZQR_HANDLE* l, int32_t k, Node el) { Simple(kIDKey, F({kInt, kFloat}), l, k, el); }
    void ItemIDKey(ZQR_HANDLE* l, int32_t k, Node el) { Simple(kItemIDKey, F({kInt, kFloat}), l, k, el); }
    void MorphTarget(ZQR_HANDLE* l, int32_t k, Node el);
    void ShapeKey(ZQR_HANDLE* l, int32_t k, Node el);
    // The vector lists shared by morph targets and shape keys; true when el was one.
    bool ShapeList(ZQR_HANDLE* l, int32_t k, Node el);
    void MaterialMotion(ZQR_HANDLE* anim, Node el);
    void TextureMotion(ZQR_HANDLE* anim, Node el);
    void ModelMotion(ZQR_HANDLE* mm, Node el);
    void CameraMotion(ZQR_HANDLE* cm, Node el);
    void LightMotion(ZQR_HANDLE* lm, Node el);

    const Tree& tree_;
    Access access_;
    // The locale cannot change during a read.
    const bool dot_ = DecimalPointIsDot();
    int64_t budget_;
    int32_t* rotationType_;
    std::vector<bool> matched_;
    std::vector<std::bitset<kElementCount>> matches_;
    std::vector<int32_t> rows_[kElementCount];
    std::vector<Plan> plans_[kElementCount];
    int32_t refused_ = 0;
};

// The setter a row's form stores with; 0 when the form stores nothing.
int32_t SetterOf(int32_t form) {
    switch (form) {
    case kBool:
    case kBoolPair: return ZQ_SET_BOOL;
    case kInt:
    case kEnum:
    case kMappedEnum: return ZQ_SET_SINT32;
    case kUInt: return ZQ_SET_UINT32;
    case kFloat:
    case kFloatPair:
    case kFloatQuad: return ZQ_SET_FLOAT;
    case kFloat2:
    case kFloat3:
    case kFloat4: return ZQ_SET_FLOATX;
    default: return 0;
    }
}

const Reader::Plan& Reader::PlanOf(int32_t element, int32_t type, Forms forms, ZQR_HANDLE* h) {
    for (const Plan& p : plans_[static_cast<size_t>(element)])
        if (p.type == type && p.forms == forms) return p;
    const std::span<const Row> rows = zquXMLGetAttributeList(element);
    Plan p;
    p.type = type;
    p.forms = forms;
    p.setters.resize(rows.size());
    for (size_t k = 0; k < rows.size(); ++k) {
        const Row& r = rows[k];
        const int32_t function = SetterOf(r.form);
        if (function) zqResolveMemberSetter(type, r.memberId, function, &p.setters[k]);
        if (function && r.hasDefault && (forms & (1u << r.form)) && access_.Has(type, h, r.memberId))
            p.defaults.push_back(static_cast<uint8_t>(k));
    }
    return plans_[static_cast<size_t>(element)].emplace_back(std::move(p));
}

Read Reader::Attributes(Node el, ZQR_HANDLE* h, int32_t i, int32_t element, Forms forms) {
    Read out;
    const std::span<const Row> rows = zquXMLGetAttributeList(element);
    const int32_t type = h ? zqGetHandleType(h) : 0;
    const Plan* plan = h ? &PlanOf(element, type, forms, h) : nullptr;
    // The setter of the row's own form (every row of a pair has its pair's form).
    auto set = [&](size_t k, auto value) { zqSetResolvedMemberOfType(&plan->setters[k], h, i, &value); };
    // An attribute left out held its default, which need not be the value the
    // library gives a new item (a light's intensity, a camera's aspect).
    if (plan) {
        for (const uint8_t k : plan->defaults) {
            const Row& r = rows[k];
            switch (SetterOf(r.form)) {
            case ZQ_SET_BOOL:
            case ZQ_SET_SINT32: set(k, r.defaultInt); break;
            case ZQ_SET_FLOAT: set(k, r.defaultFloat); break;
            case ZQ_SET_FLOATX: zqSetResolvedMemberOfType(&plan->setters[k], h, i, const_cast<float*>(r.compare)); break;
            default: break;
            }
        }
    }
    // Rotation and quaternion are both read whatever the rotation type: files
    // of the earlier rule hold only one of them, which reads the same.
    Tree::Attribute attr;
    for (Tree::Attributes it = tree_.AttributesOf(el); it.Next(&attr);) {
        const int32_t k = RowOf(attr.name, element, rows);
        if (k < 0) continue;
        const Row& r = rows[static_cast<size_t>(k)];
        if (!(forms & (1u << r.form))) continue;
        const std::string_view text = attr.value;
        auto record = [&](int64_t v) {
            out.value[k] = v;
            out.has[k] = true;
        };
        switch (r.form) {
        case kBool:
            set(static_cast<size_t>(k), int32_t{text == "true" ? 1 : 0});
            break;
        case kBoolPair:
            if (static_cast<size_t>(k) + 1 < rows.size()) {
                BoolPair pair = zquXMLParseBoolPair(text);
                set(static_cast<size_t>(k), pair.first);
                access_.Set(type, h, i, rows[static_cast<size_t>(k) + 1].memberId, ZQ_SET_BOOL, &pair.second);
            }
            break;
        case kHasLink:
            record(zquXMLIsTrueAttribute(text));
            break;
        case kInt:
        case kUInt:
        case kCount:
        case kCount3:
        case kCount4: {
            const std::optional<int64_t> v = ParseInteger(text);
            if (!v) break;
            record(*v);
            // Counts are links in the scene: the list made for them carries the number.
            if (r.form == kInt) {
                const int64_t c = std::clamp<int64_t>(*v, INT32_MIN, INT32_MAX);
                set(static_cast<size_t>(k), static_cast<int32_t>(c));
            } else if (r.form == kUInt) {
                const int64_t c = std::clamp<int64_t>(*v, INT32_MIN, UINT32_MAX);
                set(static_cast<size_t>(k), static_cast<uint32_t>(c));
            }
            break;
        }
        case kFloat: {
            float v = 0;
            if (ParseFloats(text, &v, 1, dot_) == 1) set(static_cast<size_t>(k), v);
            break;
        }
        case kFloat2:
        case kFloat3:
        case kFloat4: {
            float v[4] = {0, 0, 0, 0};
            const int n = r.form == kFloat2 ? 2 : r.form == kFloat3 ? 3 : 4;
            // A text short of numbers leaves the member as it was.
            if (ParseFloats(text, v, n, dot_) == n) zqSetResolvedMemberOfType(&plan->setters[static_cast<size_t>(k)], h, i, v);
            break;
        }
        case kFloatPair:
        case kFloatQuad: {
            const int n = r.form == kFloatPair ? 2 : 4;
            if (static_cast<size_t>(k + n) > rows.size()) break;
            float v[4] = {0, 0, 0, 0};
            if (ParseFloats(text, v, n, dot_) != n) break;
            for (int c = 0; c < n; ++c) set(static_cast<size_t>(k + c), v[c]);
            break;
        }
        case kString: {
            std::string bytes = zquXMLWideToText(text);
            // Written elsewhere, the document may name characters scene
            // texts (CP932) have no code for; each becomes '?', said once.
            if (std::count(bytes.begin(), bytes.end(), '?') != std::count(text.begin(), text.end(), '?'))
                ReportUnheld(h, i, r, text, bytes);
            zqSetString(h, i, r.memberId, bytes.c_str());
            break;
        }
        case kEnum: {
            const int32_t row = zquXMLLookupRow(r.enumTable, text);
            if (row >= 0) set(static_cast<size_t>(k), row);
            if (element == kMatrix && r.memberId == ZQM_ROTATIONTYPE) *rotationType_ = row;
            break;
        }
        case kMappedEnum: {
            const int32_t row = zquXMLLookupRow(r.enumTable, text);
            if (row >= 0) set(static_cast<size_t>(k), zquXMLRowValue(r, row));
            break;
        }
        case kLinkType:
        case kLinkType3:
        case kLinkType4:
            // The item follows from the child element; only the value is kept.
            if (std::optional<int32_t> v = zquXMLLookupMappedEnum(r, text)) record(*v);
            break;
        default:
            break;
        }
    }
    return out;
}

bool Reader::ReadDocument(ZQR_HANDLE* scene) {
    bool found = false;
    const Node top = tree_.Root();
    if (top != kNoNode && Is(top, kXml)) {
        for (Node child = FirstElement(top); child != kNoNode; child = NextElement(child)) {
            if (!Is(child, kScene)) continue;
            ZQR_HANDLE next = Null();
            if (zqCreateHandle(&next, 1, ZQM_SCENE) != 0) continue;
            ReadScene(child, &next);
            // A later scene replaces an earlier one instead of leaking it.
            if (found) zqDeleteHandle(scene);
            *scene = next;
            found = true;
        }
    }
    return found;
}

void Reader::ReadScene(Node el, ZQR_HANDLE* scene) {
    Attributes(el, scene, 0, kScene, F({kString, kCount, kEnum}));
    ZQR_HANDLE previous = Null();
    for (Node c = FirstElement(el); c != kNoNode; c = NextElement(c)) {
        if (Is(c, kFrame)) {
            // Every attribute named like a row is a float here.
            Tree::Attribute attr;
            for (Tree::Attributes it = tree_.AttributesOf(c); it.Next(&attr);) {
                const std::span<const Row> rows = zquXMLGetAttributeList(kFrame);
                const int32_t k = RowOf(attr.name, kFrame, rows);
                float v = 0;
                if (k >= 0 && ParseFloats(attr.value, &v, 1, dot_) == 1)
                    zqSetValueFloat(scene, 0, rows[static_cast<size_t>(k)].memberId, v);
            }
        } else if (Is(c, kCoordinates)) {
            Attributes(c, scene, 0, kCoordinates, F({kFloat3, kEnum}));
        } else if (Is(c, kCameraChange)) {
            CameraChange(scene, c);
        } else if (Is(c, kObject)) {
            ZQR_HANDLE object = Null();
            const bool first = zqIsNullHandle(&previous);
            if (ReadObject(first ? scene : &previous, first ? ZQM_OBJECT : ZQM_NEXT, c, &object)) previous = object;
        }
    }
}

// The camera changes are written, so they are read too.
void Reader::CameraChange(ZQR_HANDLE* scene, Node el) {
    ReadList(scene, 0, el, kCameraChange, ZQM_ITEMIDKEY, &Reader::ItemIDKey, {kItemIDKey});
}

void Reader::ReadList(ZQR_HANDLE* parent, int32_t i, Node el, int32_t listElement, int32_t itemType, ItemFn item,
                  std::initializer_list<int32_t> itemElements) {
    const Read r = Attributes(el, parent, i, listElement, F({kCount}));
    const std::optional<int64_t> count = r.Of(0);
    if (!count || !Affordable(*count)) return;
    ZQR_HANDLE list = Null();
    if (access_.Create(&list, static_cast<int32_t>(*count), itemType) != 0) {
        zqInitHandle(&list, 0);
        return;
    }
    if (!LinkNew(parent, i, zquXMLGetAttributeList(listElement)[0].memberId, &list)) return;
    int32_t k = 0;
    for (Node c = FirstElement(el); c != kNoNode; c = NextElement(c)) {
        if (k >= *count) break;  // the list has no room for more
        bool isItem = false;
        for (int32_t e : itemElements) isItem = isItem || Is(c, e);
        if (!isItem) continue;
        (this->*item)(&list, k++, c);
    }
    CheckFull(el, &list, k, *count);
}

void Reader::FillKeys(ZQR_HANDLE* list, int32_t count, Node el, bool uidKeys) {
    int32_t k = 0;
    for (Node c = FirstElement(el); c != kNoNode; c = NextElement(c)) {
        if (k >= count) break;
        if (!uidKeys && Is(c, kFloatKey)) {
            Attributes(c, list, k++, kFloatKey, F({kFloat}));
        } else if (!uidKeys && Is(c, kTypicalFloatKey)) {
            Attributes(c, list, k++, kTypicalFloatKey, F({kFloat, kFloat3, kMappedEnum}));
        } else if (uidKeys && Is(c, kUIDKey)) {
            Attributes(c, list, k++, kUIDKey, F({kUInt, kFloat}));
        } else if (uidKeys && Is(c, kTypicalUIDKey)) {
            Attributes(c, list, k++, kTypicalUIDKey, F({kUInt, kFloat, kMappedEnum}));
        }
    }
    CheckFull(el, list, k, count);
}

void Reader::ReadKeyChannel(ZQR_HANDLE* parent, int32_t i, Node el, int32_t element, bool uidKeys) {
    const Read r = Attributes(el, parent, i, element, F({kCount, kLinkType}));
    const std::optional<int64_t> count = r.Of(0);
    const int64_t type = r.Of(1).value_or(0);
    const bool usable = uidKeys ? (type == ZQM_UIDKEY || type == ZQM_TUIDKEY)
                                : (type == ZQM_FLOATKEY || type == ZQM_TFLOATKEY);
    if (!count || !usable || !Affordable(*count)) return;
    ZQR_HANDLE list = Null();
    if (access_.Create(&list, static_cast<int32_t>(*count), static_cast<int32_t>(type)) != 0) return;
    if (!LinkNew(parent, i, zquXMLGetAttributeList(element)[0].memberId, &list)) return;
    FillKeys(&list, static_cast<int32_t>(*count), el, uidKeys);
}

std::vector<Reader::Slots> Reader::Groups(std::initializer_list<std::pair<const int32_t*, int>> groups) {
    std::vector<Slots> out;
    for (const auto& [elements, n] : groups) {
        Slots s{zquXMLGetAttributeList(elements[0])[0].memberId, n, elements, {}, {}};
        for (auto& l : s.lists) zqInitHandle(&l, 0);
        out.push_back(s);
    }
    return out;
}

bool Reader::ReadChannelComponent(std::vector<Slots>& groups, Node el) {
    for (Slots& g : groups) {
        for (int k = 0; k < g.n; ++k) {
            if (!Is(el, g.elements[k])) continue;
            g.met[k] = true;
            const Read r = Attributes(el, nullptr, 0, g.elements[k], F({kCount3, kCount4, kLinkType3, kLinkType4}));
            const std::optional<int64_t> count = r.Of(0);
            const int64_t type = r.Of(1).value_or(0);
            if (!zqIsNullHandle(&g.lists[k])) zqDeleteHandle(&g.lists[k]);  // a repeated component
            if (count && (type == ZQM_FLOATKEY || type == ZQM_TFLOATKEY) && Affordable(*count) &&
                access_.Create(&g.lists[k], static_cast<int32_t>(*count), static_cast<int32_t>(type)) == 0) {
                FillKeys(&g.lists[k], static_cast<int32_t>(*count), el, false);
            } else {
                zqInitHandle(&g.lists[k], 0);
            }
            return true;
        }
    }
    return false;
}

// The groups are set on the item being read, (parent, i): a TRS motion that is
// not the first of its list gets its own channels.
void Reader::SetGroups(ZQR_HANDLE* parent, int32_t i, std::vector<Slots>& groups) {
    for (Slots& g : groups) {
        if (std::none_of(g.met, g.met + g.n, [](bool m) { return m; })) continue;
        ZQR_HANDLE old[4];
        for (auto& h : old) zqInitHandle(&h, 0);
        bool occupied = false;
        if (zqGetHandleX(parent, i, g.member, old) == 0)
            for (int k = 0; k < g.n; ++k) occupied = occupied || !zqIsNullHandle(&old[k]);
        if (occupied || zqSetHandleX(parent, i, g.member, g.lists) != 0) {
            for (int k = 0; k < g.n; ++k)
                if (!zqIsNullHandle(&g.lists[k])) zqDeleteHandle(&g.lists[k]);
        }
    }
}

// The object's own attributes, its ID among them, are read before it joins
// the chain. An ID set on a linked object renumbers every link of the chain
// that named the old one: that costs a walk of the whole chain per object,
// and when the ID the object was created with already belongs to an earlier
// object (the counters restart with the library), it renames that object's
// links as well. Alone, the object is renumbered by itself, and the link then
// records the IDs the file gave.
bool Reader::ReadObject(ZQR_HANDLE* owner, uint32_t member, Node el, ZQR_HANDLE* object) {
    *object = Null();
    if (zqCreateHandle(object, 1, ZQM_OBJECT) != 0) {
        zqInitHandle(object, 0);
        return false;
    }
    Attributes(el, object, 0, kObject, F({kInt, kString, kCount, kEnum}));
    if (!LinkNew(owner, 0, member, object)) return false;
    for (Node c = FirstElement(el); c != kNoNode; c = NextElement(c)) {
        if (Is(c, kNodeArray)) ReadNodeArray(object, c);
        if (Is(c, kMaterialClusterArray))
            ReadList(object, 0, c, kMaterialClusterArray, ZQM_MATERIALCLUSTER, &Reader::MaterialCluster, {kMaterialCluster});
        if (Is(c, kMaterialArray)) ReadList(object, 0, c, kMaterialArray, ZQM_MATERIAL, &Reader::Material, {kMaterial});
        if (Is(c, kPictureArray)) ReadList(object, 0, c, kPictureArray, ZQM_PICTURE, &Reader::Picture, {kPicture});
        if (Is(c, kCustomShaderArray))
            ReadList(object, 0, c, kCustomShaderArray, ZQM_CUSTOMSHADER, &Reader::CustomShader, {kCustomShader});
        if (Is(c, kTRSMotionLayerArray))
            ReadList(object, 0, c, kTRSMotionLayerArray, ZQM_TRSMOTIONLAYER, &Reader::TRSMotionLayer, {kTRSMotionLayer});
    }
    return true;
}

void Reader::ReadNodeArray(ZQR_HANDLE* object, Node el) {
    Attributes(el, object, 0, kNodeArray, F({kCount}));
    Node cursor = FirstElement(el);
    if (cursor == kNoNode || !Is(cursor, kNode)) return;
    auto nextElement = [&]() -> Node {
        if (cursor != kNoNode) cursor = NextElement(cursor);
        return cursor;
    };

    // Each frame stands for one node whose child and sibling subtrees follow
    // it in the array. A node is linked as soon as its own element is read and
    // before its subtree: a sibling takes its parent from its elder sibling at
    // the moment it is linked, and the link records the ID the element gave.
    struct Frame {
        ZQR_HANDLE node;
        bool child, sibling;
        int stage;
    };
    std::vector<Frame> stack;
    ZQR_HANDLE root = Null();
    if (zqCreateHandle(&root, 1, ZQM_NODE) != 0) return;
    Frame f{root, false, false, 0};
    ReadNode(&f.node, cursor, &f.child, &f.sibling);
    if (!LinkNew(object, 0, ZQM_NODE, &f.node)) return;
    stack.push_back(f);
    // Links name nodes by ID: a second node with an ID would be found as the
    // first (a node its own child, a walk that never ends).
    std::unordered_set<int32_t> ids;
    auto firstWithId = [&](ZQR_HANDLE* node) {
        int32_t id = 0;
        zqGetValueSint32(node, 0, ZQM_ID, &id);
        if (ids.insert(id).second) return true;
        zqFileReportNode(node, kNodeIdTwice);
        refused_ = ZQRXML_ERR_DUPLICATEID;
        return false;
    };
    firstWithId(&f.node);
    while (!stack.empty()) {
        Frame& fr = stack.back();
        if (fr.stage >= 2) {
            stack.pop_back();
            continue;
        }
        const bool follow = fr.stage == 0 ? fr.child : fr.sibling;
        const uint32_t member = fr.stage == 0 ? ZQM_CHILD : ZQM_SIBLING;
        ++fr.stage;
        if (!follow) continue;
        const Node next = nextElement();
        if (next == kNoNode) continue;
        ZQR_HANDLE owner = fr.node;
        Frame nf{Null(), false, false, 0};
        if (zqCreateHandle(&nf.node, 1, ZQM_NODE) != 0) continue;
        ReadNode(&nf.node, next, &nf.child, &nf.sibling);
        if (!firstWithId(&nf.node)) {
            zqDeleteHandle(&nf.node);
            return;
        }
        if (zqSetHandle(&owner, 0, member, &nf.node) != 0) {
            zqDeleteHandle(&nf.node);
            continue;
        }
        stack.push_back(nf);
    }
}

void Reader::ReadNode(ZQR_HANDLE* node, Node el, bool* child, bool* sibling) {
    const Read r = Attributes(el, node, 0, kNode, F({kBool, kInt, kString, kLinkType, kEnum, kHasLink}));
    *child = r.Of(5).value_or(0) == 1;
    *sibling = r.Of(6).value_or(0) == 1;
    static constexpr struct {
        int32_t element, type;
    } kItems[] = {{kModel, 0x4000},        {kInstanceModel, 0x11000}, {kBone, 0x12000},   {kSIChainRoot, 0x29000},
                  {kSIIKBone, 0x31000},    {kSIIKEffector, 0x32000},  {kCamera, 0x13000}, {kLight, 0x15000}};
    for (Node c = FirstElement(el); c != kNoNode; c = NextElement(c)) {
        if (Is(c, kMatrix)) {
            Attributes(c, node, 0, kMatrix, F({kFloat3, kFloat4, kEnum}));
        } else if (Is(c, kInitMatrix)) {
            Attributes(c, node, 0, kInitMatrix, F({kFloat3, kFloat4}));
        } else if (Is(c, kPivot)) {
            Attributes(c, node, 0, kPivot, F({kFloat3}));
        } else if (Is(c, kParentInherit)) {
            Attributes(c, node, 0, kParentInherit, F({kBool}));
        } else if (Is(c, kMotion)) {
            ZQR_HANDLE motion = Null();
            if (NewItem(node, 0, ZQM_MOTION, ZQM_MOTION, &motion)) ReadMotion(&motion, c);
        } else {
            for (const auto& it : kItems) {
                if (!Is(c, it.element)) continue;
                NodeItem(node, it.element, it.type, c);
                break;
            }
        }
    }
}

void Reader::NodeItem(ZQR_HANDLE* node, int32_t element, int32_t type, Node el) {
    ZQR_HANDLE item = Null();
    if (!NewItem(node, 0, ZQM_ITEM, type, &item)) return;
    switch (element) {
    case kModel:
        Attributes(el, &item, 0, kModel, F({kInt}));
        for (Node c = FirstElement(el); c != kNoNode; c = NextElement(c)) {
            if (Is(c, kPolygonArray)) ReadList(&item, 0, c, kPolygonArray, ZQM_POLYGON, &Reader::Polygon, {kPolygon});
            if (Is(c, kVertexArray)) ReadList(&item, 0, c, kVertexArray, ZQM_VERTEX, &Reader::ModelVertex, {kModelVertex});
            const std::initializer_list<int32_t> leaves = {kVector, kColor, kTexCoordinate};
            if (Is(c, kVertexNormal)) ReadList(&item, 0, c, kVertexNormal, ZQM_IDXF3D, &Reader::VectorItem, leaves);
            if (Is(c, kPolygonNormal)) ReadList(&item, 0, c, kPolygonNormal, ZQM_IDXF3D, &Reader::VectorItem, leaves);
            if (Is(c, kVertexDiffuse)) ReadList(&item, 0, c, kVertexDiffuse, ZQM_IDXF4D, &Reader::VectorItem, leaves);
            if (Is(c, kVertexSpecular)) ReadList(&item, 0, c, kVertexSpecular, ZQM_IDXF4D, &Reader::VectorItem, leaves);
            if (Is(c, kModelUV)) ReadList(&item, 0, c, kModelUV, ZQM_IDXF2D, &Reader::VectorItem, leaves);
            if (Is(c, kModelTangentSpace))
                ReadList(&item, 0, c, kModelTangentSpace, ZQM_TANGENTSPACE, &Reader::TangentVector, {kTangentSpaceVector});
        }
        break;
    case kInstanceModel: Attributes(el, &item, 0, element, F({kInt, kString})); break;
    case kBone:
    case kSIIKEffector: Attributes(el, &item, 0, element, F({kInt})); break;
    case kSIChainRoot:
        Attributes(el, &item, 0, element, F({kBool, kInt}));
        for (Node c = FirstElement(el); c != kNoNode; c = NextElement(c))
            if (Is(c, kSIIKChainArray)) ReadList(&item, 0, c, kSIIKChainArray, ZQM_SICHAIN, &Reader::Chain, {kSIIKChain});
        break;
    case kSIIKBone: Attributes(el, &item, 0, element, F({kInt, kFloat, kFloat3})); break;
    case kCamera: Attributes(el, &item, 0, element, F({kInt, kFloat, kFloat3, kEnum})); break;
    case kLight:
        Attributes(el, &item, 0, element, F({kInt, kFloat, kFloat3, kFloat4, kFloatPair, kEnum, kMappedEnum}));
        break;
    default: break;
    }
}

void Reader::ReadMotion(ZQR_HANDLE* motion, Node el) {
    // The motion's RotationType is stored but leaves the matrices' rule alone.
    const int32_t keep = *rotationType_;
    Attributes(el, motion, 0, kMotion, F({kLinkType, kEnum}));
    *rotationType_ = keep;
    for (Node c = FirstElement(el); c != kNoNode; c = NextElement(c)) {
        if (Is(c, kTRSMotionArray)) {
            ReadList(motion, 0, c, kTRSMotionArray, ZQM_TRSMOTION, &Reader::TRSMotion, {kTRSMotion});
        } else if (Is(c, kDisplayAnimation)) {
            ReadKeyChannel(motion, 0, c, kDisplayAnimation);
        } else if (Is(c, kNodeUserFloatMotion)) {
            ReadKeyChannel(motion, 0, c, kNodeUserFloatMotion);
        } else if (Is(c, kNodeUserUIDMotion)) {
            ReadKeyChannel(motion, 0, c, kNodeUserUIDMotion, true);
        } else if (Is(c, kModelMotion)) {
            ZQR_HANDLE item = Null();
            if (NewItem(motion, 0, ZQM_ITEM, ZQM_MODELMOT, &item)) ModelMotion(&item, c);
        } else if (Is(c, kCameraMotion)) {
            ZQR_HANDLE item = Null();
            if (NewItem(motion, 0, ZQM_ITEM, ZQM_CAMERAMOT, &item)) CameraMotion(&item, c);
        } else if (Is(c, kLightMotion)) {
            ZQR_HANDLE item = Null();
            if (NewItem(motion, 0, ZQM_ITEM, ZQM_LIGHTMOT, &item)) LightMotion(&item, c);
        }
    }
}

void Reader::TRSMotion(ZQR_HANDLE* l, int32_t k, Node el) {
    Attributes(el, l, k, kTRSMotion, F({kInt}));
    static constexpr int32_t kT[] = {kXTranslation, kYTranslation, kZTranslation};
    static constexpr int32_t kR[] = {kXRotation, kYRotation, kZRotation};
    static constexpr int32_t kS[] = {kXScale, kYScale, kZScale};
    std::vector<Slots> groups = Groups({{kT, 3}, {kR, 3}, {kS, 3}});
    for (Node c = FirstElement(el); c != kNoNode; c = NextElement(c)) {
        if (ReadChannelComponent(groups, c)) continue;
        if (Is(c, kQuaternion)) ReadList(l, k, c, kQuaternion, ZQM_QUATERNIONKEY, &Reader::QuaternionKey, {kQuaternionKey});
    }
    SetGroups(l, k, groups);
}

void Reader::ModelMotion(ZQR_HANDLE* mm, Node el) {
    for (Node c = FirstElement(el); c != kNoNode; c = NextElement(c)) {
        if (Is(c, kShapeMotion)) ReadList(mm, 0, c, kShapeMotion, ZQM_SHAPEKEY, &Reader::ShapeKey, {kShapeKey});
        else if (Is(c, kMorphTargetArray))
            ReadList(mm, 0, c, kMorphTargetArray, ZQM_MORPHTARGET, &Reader::MorphTarget, {kMorphTarget});
    }
}

bool Reader::ShapeList(ZQR_HANDLE* l, int32_t k, Node el) {
    static constexpr struct {
        int32_t element;
        int32_t itemType;
    } kLists[] = {{kMorphVertex, ZQM_IDXF3D},   {kMorphNormal, ZQM_IDXF3D}, {kMorphDiffuse, ZQM_IDXF4D},
                  {kMorphSpecular, ZQM_IDXF4D}, {kMorphUV, ZQM_IDXF2D}};
    for (const auto& s : kLists) {
        if (!Is(el, s.element)) continue;
        ReadList(l, k, el, s.element, s.itemType, &Reader::VectorItem, {kVector, kColor, kTexCoordinate});
        return true;
    }
    if (Is(el, kMorphTangentSpace)) {
        ReadList(l, k, el, kMorphTangentSpace, ZQM_TANGENTSPACE, &Reader::TangentVector, {kTangentSpaceVector});
        return true;
    }
    return false;
}

void Reader::ShapeKey(ZQR_HANDLE* l, int32_t k, Node el) {
    Attributes(el, l, k, kShapeKey, F({kBool, kFloat}));
    for (Node c = FirstElement(el); c != kNoNode; c = NextElement(c)) ShapeList(l, k, c);
}

// The morph target's ID is read like every other item's.
void Reader::MorphTarget(ZQR_HANDLE* l, int32_t k, Node el) {
    Attributes(el, l, k, kMorphTarget, F({kBool, kInt, kFloat, kString}));
    for (Node c = FirstElement(el); c != kNoNode; c = NextElement(c)) {
        if (ShapeList(l, k, c)) continue;
        if (Is(c, kWeightMotion)) ReadKeyChannel(l, k, c, kWeightMotion);
    }
}

void Reader::VectorItem(ZQR_HANDLE* l, int32_t k, Node el) {
    if (Is(el, kVector)) Attributes(el, l, k, kVector, F({kInt, kFloat3}));
    if (Is(el, kColor)) Attributes(el, l, k, kColor, F({kInt, kFloat4}));
    if (Is(el, kTexCoordinate)) Attributes(el, l, k, kTexCoordinate, F({kInt, kFloat2}));
}

void Reader::TRSMotionLayer(ZQR_HANDLE* l, int32_t k, Node el) {
    Attributes(el, l, k, kTRSMotionLayer, F({kInt, kFloat, kString}));
    for (Node c = FirstElement(el); c != kNoNode; c = NextElement(c))
        if (Is(c, kWeightKey)) ReadKeyChannel(l, k, c, kWeightKey);
}

void Reader::Material(ZQR_HANDLE* l, int32_t k, Node el) {
    Attributes(el, l, k, kMaterial, F({kBool, kInt, kFloat, kFloat3, kFloat4, kString, kMappedEnum}));
    for (Node c = FirstElement(el); c != kNoNode; c = NextElement(c)) {
        if (Is(c, kTextureArray)) ReadList(l, k, c, kTextureArray, ZQM_TEXTURE, &Reader::Texture, {kTexture});
        if (Is(c, kMaterialMotion)) {
            ZQR_HANDLE anim = Null();
            if (NewItem(l, k, ZQM_MATANI, ZQM_MATANI, &anim)) MaterialMotion(&anim, c);
        }
    }
}

// BlendRate is a Float row; it is read so the texture's blend survives.
void Reader::Texture(ZQR_HANDLE* l, int32_t k, Node el) {
    Attributes(el, l, k, kTexture, F({kBoolPair, kInt, kFloat, kFloatPair, kFloatQuad, kString, kEnum, kMappedEnum}));
    for (Node c = FirstElement(el); c != kNoNode; c = NextElement(c)) {
        if (!Is(c, kTextureMotion)) continue;
        ZQR_HANDLE anim = Null();
        if (NewItem(l, k, ZQM_TEXANI, ZQM_TEXANI, &anim)) TextureMotion(&anim, c);
    }
}

void Reader::Picture(ZQR_HANDLE* l, int32_t k, Node el) {
    Attributes(el, l, k, kPicture, F({kInt, kString, kEnum}));
    for (Node c = FirstElement(el); c != kNoNode; c = NextElement(c))
        if (Is(c, kPictureSize)) Attributes(c, l, k, kPictureSize, F({kInt}));
}

void Reader::Polygon(ZQR_HANDLE* l, int32_t k, Node el) {
    Attributes(el, l, k, kPolygon, F({kInt, kEnum}));
    for (Node c = FirstElement(el); c != kNoNode; c = NextElement(c))
        if (Is(c, kPolygonVertexArray))
            ReadList(l, k, c, kPolygonVertexArray, ZQM_POLYVTX, &Reader::PolygonVertex, {kPolygonVertex});
}

void Reader::PolygonVertex(ZQR_HANDLE* l, int32_t k, Node el) {
    Attributes(el, l, k, kPolygonVertex, F({kInt}));
    for (Node c = FirstElement(el); c != kNoNode; c = NextElement(c)) {
        const bool uv = Is(c, kUVLayer);
        if (!uv && !Is(c, kTangentSpaceLayer)) continue;
        const int32_t element = uv ? kUVLayer : kTangentSpaceLayer;
        const Read r = Attributes(c, l, k, element, F({kCount}));
        const std::optional<int64_t> count = r.Of(0);
        if (!count || !Affordable(*count)) continue;
        ZQR_HANDLE list = Null();
        const uint32_t member = uv ? ZQM_UVLAYER : ZQM_TANGENTSPACELAYER;
        if (access_.Create(&list, static_cast<int32_t>(*count), static_cast<int32_t>(member)) != 0) continue;
        if (!LinkNew(l, k, member, &list)) continue;
        const int32_t listType = zqGetHandleType(&list);
        const uint32_t entry = uv ? ZQM_IDXF2D : ZQM_TANGENTSPACE;
        for (Node t = tree_.FirstChild(c); t != kNoNode; t = tree_.Next(t)) {
            if (!tree_.IsText(t)) continue;
            ReadIntList(static_cast<int32_t>(*count), tree_.Text(t), [&](int32_t e, int32_t v) {
                access_.Set(listType, &list, e, entry, ZQ_SET_SINT32, &v);
            });
        }
    }
}

void Reader::ModelVertex(ZQR_HANDLE* l, int32_t k, Node el) {
    Attributes(el, l, k, kModelVertex, F({kInt, kFloat3}));
    for (Node c = FirstElement(el); c != kNoNode; c = NextElement(c))
        if (Is(c, kEnvelopeArray)) ReadList(l, k, c, kEnvelopeArray, ZQM_ENVWEIGHT, &Reader::Envelope, {kEnvelope});
}

void Reader::MaterialMotion(ZQR_HANDLE* anim, Node el) {
    static constexpr int32_t kD[] = {kDiffuseR, kDiffuseG, kDiffuseB};
    static constexpr int32_t kS[] = {kSpecularR, kSpecularG, kSpecularB};
    static constexpr int32_t kA[] = {kAmbientR, kAmbientG, kAmbientB};
    std::vector<Slots> groups = Groups({{kD, 3}, {kS, 3}, {kA, 3}});
    for (Node c = FirstElement(el); c != kNoNode; c = NextElement(c)) {
        if (ReadChannelComponent(groups, c)) continue;
        if (Is(c, kTransparency)) ReadKeyChannel(anim, 0, c, kTransparency);
    }
    SetGroups(anim, 0, groups);
}

void Reader::TextureMotion(ZQR_HANDLE* anim, Node el) {
    for (Node c = FirstElement(el); c != kNoNode; c = NextElement(c)) {
        if (Is(c, kUOffset)) ReadKeyChannel(anim, 0, c, kUOffset);
        else if (Is(c, kVOffset)) ReadKeyChannel(anim, 0, c, kVOffset);
        else if (Is(c, kPictureChange)) ReadList(anim, 0, c, kPictureChange, ZQM_IDKEY, &Reader::IDKey, {kIDKey});
        else if (Is(c, kBlendRatio)) ReadKeyChannel(anim, 0, c, kBlendRatio);
    }
}

void Reader::CameraMotion(ZQR_HANDLE* cm, Node el) {
    static constexpr int32_t kT[] = {kCameraTargetX, kCameraTargetY, kCameraTargetZ};
    static constexpr int32_t kU[] = {kUpTargetX, kUpTargetY, kUpTargetZ};
    std::vector<Slots> groups = Groups({{kT, 3}, {kU, 3}});
    for (Node c = FirstElement(el); c != kNoNode; c = NextElement(c)) {
        if (ReadChannelComponent(groups, c)) continue;
        for (int32_t e : {kRoll, kAngle, kNearZ, kFarZ})
            if (Is(c, e)) ReadKeyChannel(cm, 0, c, e);
    }
    SetGroups(cm, 0, groups);
}

void Reader::LightMotion(ZQR_HANDLE* lm, Node el) {
    static constexpr int32_t kC[] = {kColorR, kColorG, kColorB, kColorA};
    static constexpr int32_t kT[] = {kLightTargetX, kLightTargetY, kLightTargetZ};
    std::vector<Slots> groups = Groups({{kC, 4}, {kT, 3}});
    for (Node c = FirstElement(el); c != kNoNode; c = NextElement(c)) {
        if (ReadChannelComponent(groups, c)) continue;
        for (int32_t e : {kOuterAngle, kInnerAngle, kOuterRange, kInnerRange, kNearRangeStart, kNearRangeEnd,
                          kFarRangeStart, kFarRangeEnd, kIntensity})
            if (Is(c, e)) ReadKeyChannel(lm, 0, c, e);
    }
    SetGroups(lm, 0, groups);
}

}  // namespace

namespace {

// Only the layer elements' texts are read.
bool KeepText(std::string_view name) {
    return zquXMLMatchElement(name, kUVLayer) || zquXMLMatchElement(name, kTangentSpaceLayer);
}

// The walk over a loaded tree, which is freed before the call returns.
int32_t ReadTree(Tree& tree, ZQR_HANDLE* scene, int32_t* rotationType) {
    int32_t result = ZQRXML_ERR_NOTLOADED;
    {
        // Its caches are too big for a caller's stack.
        auto reader = std::make_unique<Reader>(tree, tree.SourceBytes(), rotationType);
        ZQR_HANDLE out = Null();
        // A document without a scene is not a scene file.
        if (reader->ReadDocument(&out)) {
            if (reader->Refused()) {
                zqDeleteHandle(&out);
                result = reader->Refused();
            } else {
                *scene = out;
                result = ZQRXML_SUCCESS;
            }
        }
    }
    tree.Clear();
    // The tree and the parser's buffers were one big transient heap.
    malloc_trim(0);
    return result;
}

}  // namespace

int32_t zquXMLReadSceneBytes(std::string bytes, ZQR_HANDLE* scene, int32_t* rotationType) {
    if (!zquXMLCanMakeDocument()) return ZQRXML_ERR_NODOCUMENT;
    Tree tree;
    if (!tree.Load(std::move(bytes), KeepText)) {
        malloc_trim(0);
        return ZQRXML_ERR_NOTLOADED;
    }
    return ReadTree(tree, scene, rotationType);
}

int32_t zquXMLReadSceneBytes(std::string_view bytes, ZQR_HANDLE* scene) {
    int32_t rotationType = 0;
    return zquXMLReadSceneBytes(std::string(bytes), scene, &rotationType);
}

int32_t zquXMLReadSceneFile(const std::string& path, ZQR_HANDLE* scene, int32_t* rotationType) {
    if (!zquXMLCanMakeDocument()) return ZQRXML_ERR_NODOCUMENT;
    Tree tree;
    if (!tree.LoadFile(path, KeepText)) {
        malloc_trim(0);
        return ZQRXML_ERR_NOTLOADED;
    }
    return ReadTree(tree, scene, rotationType);
}

}  // namespace zqxml
