/*
 * Turns a scene reached through ZQR_HANDLE queries into XML elements on a StreamWriter.
 * WriteSceneDocument creates a Writer, whose Build adds the root, the head and then the scene,
 * going down through objects, nodes, items and motions. Attribute tables drive the work:
 * WriteAttributes walks an element's rows, sets the attributes and hands values it read back in a
 * results array, from which callers choose the child elements. A tag needs its attributes before
 * it is appended, because appending moves it away and leaves a Node for the children. Failures
 * collect in the scene's error slot, in refused_ and in the global gTextRefused, and Build merges
 * them into one code.
 */
#include "xml_writer.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "detail_code.h"
#include "keywords.h"
#include "text_bytes.h"
#include "xml_values.h"
#include "zqrxml.h"

namespace zqxml {

namespace {

using kxplat::xml::StreamWriter;
using Node = StreamWriter::Node;
using Tag = StreamWriter::Tag;
using Row = ZQR_XmlAttributeInfo;

// Size of the results arrays that WriteAttributes fills by row index without a bounds check, so no
// element written through them may have more attribute rows than this.
constexpr int kMaxRows = 32;

// NaN never equals; -0 is not the default 0, which would read back as +0.
bool SameFloat(float a, float b) { return a == b && std::signbit(a) == std::signbit(b); }

// Compares the first n components only, with SameFloat's strictness: a component of -0 against 0,
// or a NaN, makes the whole vector count as different, so it gets written.
bool VectorIsAt(const float* v, const float* compare, int n) {
    for (int k = 0; k < n; ++k)
        if (!SameFloat(v[k], compare[k])) return false;
    return true;
}

// Any form other than kFloat2 and kFloat3 counts as four components, so call it only for the three
// vector forms.
int VectorSize(int32_t form) { return form == kFloat2 ? 2 : form == kFloat3 ? 3 : 4; }

// Picks the attribute name for the language in use. A row without a name in that language is
// skipped and reported as false, which is not an error.
bool SetNamed(Tag& tag, const Row& row, std::string_view text) {
    const char* name = NameOf(row, JapaneseNames());
    if (!name) return false;
    tag.Set(name, text);
    return true;
}

// Decimal text of an integer, in a buffer of the caller's.
template <typename T>
std::string_view Decimal(T v, char (&buffer)[24]) {
    // to_chars writes no terminator, so the length comes from its end pointer: for -15 it is 3. 24
    // bytes hold any 64-bit integer, which needs at most 20 characters. The view points into the
    // buffer and is stale once the buffer is written again.
    return std::string_view(buffer, static_cast<size_t>(std::to_chars(buffer, buffer + sizeof buffer, v).ptr - buffer));
}

// A scene text the document cannot carry fails the whole write: a '?' in
// its place would read back as another text.
int32_t gTextRefused = 0;

// Records the refusal and reports it, but does not stop the traversal. The attribute is left out,
// writing goes on so that further bad texts are reported in the same run, and Build turns the flag
// into the returned code.
void RefuseText(ZQR_HANDLE* h, int32_t i, const Row& r, std::string_view bytes, const std::string& why) {
    gTextRefused = ZQRXML_ERR_TEXT;
    const int32_t type = zqGetHandleType(h);
    std::string message = zqFileItemLabel(h, i, zqFileItemName(type), false);
    message += std::string(" ") + r.englishName + " \"" + zqFilePrintable(bytes) + "\" holds " + why +
               ", which an XML scene file cannot hold: the write fails. Binary (.zqb) scene files keep it.";
    zqFileReport(type, message.c_str());
}

}  // namespace

// Reads each named row's member from element i of h and sets it on the tag, by the row's form.
// results, errorSlot and rotationType may each be null. results is indexed by table row and filled
// for boolean links, integers and enums, while other forms leave 0. Rows consumed as the tail of a
// pair or quad get no entry, so callers must not read those. Returns how many attributes this call
// added, which lets a caller drop an element that ended up with none.
int WriteAttributes(Tag& tag, ZQR_HANDLE* h, int32_t i, int32_t element, int32_t* results, int32_t* errorSlot,
                    int32_t* rotationType) {
    const std::span<const Row> rows = zquXMLGetAttributeList(element);
    const size_t before = tag.Count();
    char number[24];
    // Shared by the float forms, which format at most four values into it at once. A form with
    // more components would need a larger buffer.
    char floats[4 * 64 + 4];
    // Keeps the first failure only and packs the member into the high half: member 0x12 with code
    // 3 gives 0x120003. Only single floats and strings report here; the other forms go on with
    // whatever value they hold after the read.
    auto slot = [&](uint32_t member, int code) {
        if (errorSlot && *errorSlot == 0 && code != 0)
            *errorSlot = static_cast<int32_t>((member << 16) | static_cast<uint32_t>(code));
    };
    for (size_t k = 0; k < rows.size(); ++k) {
        const Row& r = rows[k];
        if (results) results[k] = 0;
        if (!r.englishName) continue;
        const bool omitDefaults = !WriteAll();
        switch (r.form) {
        case kBool:
            zquXMLWriteBoolAttribute(h, i, tag, &r);
            break;
        case kBoolPair:
            // The pair is written from its first row, with the helper reaching the second through
            // the row pointer. The size check makes sure that a second row exists.
            if (k + 1 < rows.size()) zquXMLWriteBoolPairAttribute(h, i, tag, &r);
            // Steps over the second row, which would otherwise be written again as an attribute of
            // its own.
            ++k;
            break;
        case kHasLink: {
            zquXMLWriteHasLinkAttribute(h, i, tag, &r);
            ZQR_HANDLE linked;
            zqInitHandle(&linked, 0);
            // The result is 1 only if the link could be read and is not null, so callers can test
            // it as a plain flag.
            if (results) results[k] = zqGetHandle(h, i, r.memberId, &linked) == 0 && !zqIsNullHandle(&linked);
            break;
        }
        case kInt:
        case kCount: {
            int32_t v = 0;
            zqGetValueSint32(h, i, r.memberId, &v);
            // The value is stored before the default check, because callers need counts and types
            // even when the attribute itself is omitted.
            if (results) results[k] = v;
            if (omitDefaults && r.hasDefault && v == r.defaultInt) break;
            SetNamed(tag, r, Decimal(v, number));
            break;
        }
        case kUInt: {
            uint32_t v = 0xFFFFFFFFu;
            zqGetValueUint32(h, i, r.memberId, &v);
            if (results) results[k] = static_cast<int32_t>(v);
            // Defaults are stored as signed integers, so the comparison is made on the signed bit
            // pattern: 4294967295 matches a default of -1.
            if (omitDefaults && r.hasDefault && static_cast<int32_t>(v) == r.defaultInt) break;
            SetNamed(tag, r, Decimal(v, number));
            break;
        }
        case kFloat: {
            float v = 0.0f;
            slot(r.memberId, zqGetValueFloat(h, i, r.memberId, &v));
            if (omitDefaults && r.hasDefault && SameFloat(v, r.defaultFloat)) break;
            SetNamed(tag, r, std::string_view(floats, FormatFloats(&v, 1, floats)));
            break;
        }
        case kFloat2:
        case kFloat3:
        case kFloat4: {
            float v[4] = {0, 0, 0, 0};
            const int n = VectorSize(r.form);
            zqGetFloatX(h, i, r.memberId, v);
            if (omitDefaults && r.hasDefault && VectorIsAt(v, r.compare, n)) break;
            SetNamed(tag, r, std::string_view(floats, FormatFloats(v, n, floats)));
            break;
        }
        case kFloatPair:
        case kFloatQuad: {
            const size_t n = r.form == kFloatPair ? 2 : 4;
            // A group cut short by the end of the table is not written. Moving k to the end stops
            // the row loop.
            if (k + n > rows.size()) {
                k = rows.size();
                break;
            }
            float v[4] = {0, 0, 0, 0};
            bool atDefault = true;
            for (size_t c = 0; c < n; ++c) {
                zqGetValueFloat(h, i, rows[k + c].memberId, &v[c]);
                // The group is at its default only if all its rows have a default and match it.
                // One differing component causes the whole group to be written, because the
                // attribute holds all the values together.
                atDefault = atDefault && rows[k + c].hasDefault && SameFloat(v[c], rows[k + c].defaultFloat);
            }
            if (!(omitDefaults && atDefault))
                SetNamed(tag, r, std::string_view(floats, FormatFloats(v, static_cast<int>(n), floats)));
            // The loop's own increment adds the last step: a quad at row 4 leaves k at 7, and the
            // next row handled is 8.
            k += n - 1;
            break;
        }
        case kString: {
            int32_t length = 0;
            int rc = zqGetNbString(h, i, r.memberId, &length);
            if (rc == 0 && length >= 1) {
                // One byte more than the reported length, all zero, so the text is terminated even
                // if the getter fills exactly length bytes.
                std::string bytes(static_cast<size_t>(length) + 1, '\0');
                rc = zqGetString(h, i, r.memberId, bytes.data());
                // Cuts the buffer at the first zero byte, dropping the terminator and any unused
                // tail: a buffer of "abc" and two zero bytes becomes 3 long. Text that is empty
                // after this gets no attribute.
                bytes.resize(std::char_traits<char>::length(bytes.c_str()));
                if (rc == 0 && !bytes.empty()) {
                    std::string why;
                    // The conversion yields nothing when the text cannot be carried, and then why
                    // holds the reason for the message. The attribute is set from the converted
                    // text, never from the raw bytes.
                    if (std::optional<std::string> text = zquXMLTextToVariant(bytes, &why))
                        SetNamed(tag, r, *text);
                    else
                        RefuseText(h, i, r, bytes, why);
                }
            }
            // Takes the code of whichever call failed, the length query or the read. A refused
            // text is not passed here, since RefuseText records it separately.
            slot(r.memberId, rc);
            break;
        }
        case kEnum: {
            const int32_t v = zquXMLWriteEnumAttribute(h, i, tag, &r);
            if (results) results[k] = v;
            // Hands the rotation type of a Matrix element to the caller. Each Matrix overwrites
            // the previous value, so after a scene with several nodes the last one written
            // remains.
            if (element == kMatrix && rotationType && r.memberId == ZQM_ROTATIONTYPE) *rotationType = v;
            break;
        }
        case kMappedEnum: {
            const int32_t v = zquXMLWriteMappedEnumAttribute(h, i, tag, &r);
            if (results) results[k] = v;
            break;
        }
        case kLinkType: {
            const int32_t v = zquXMLWriteLinkTypeAttribute(h, i, tag, &r);
            if (results) results[k] = v;
            break;
        }
        default:  // channel forms are written by the channel groups
            break;
        }
    }
    return static_cast<int>(tag.Count() - before);
}

namespace {

// Walks the scene and appends the elements for one document. Most methods take a handle and an
// index, and the pair (list, k) of an outer list serves as (h, i) for anything nested in that
// item. The methods also write the indentation: Depth gives the tab count for an element's
// children, and one tab less goes before its closing tag. Use one Writer per document, since
// refused_ is not reset.
class Writer {
public:
    Writer(StreamWriter& out, int32_t* rotationType) : out_(out), rotationType_(rotationType) {}

    int32_t Build(ZQR_HANDLE* scene, const std::string& version, const std::string& date, const std::string& tool);

private:
    Tag zquXMLCreateElement(int32_t element) {
        const ZQR_XmlElementInfo* e = zquXMLGetElementInfo(element);
        return out_.NewTag(NameOf(*e, JapaneseNames()));
    }
    void zquXMLAppendIndent(Node el, int tabs) {
        // A line feed and up to the deepest element's tabs.
        static const std::string kIndent = "\n" + std::string(64, '\t');
        // A negative depth is treated as 0 and gives a bare line feed.
        const size_t n = static_cast<size_t>(tabs < 0 ? 0 : tabs);
        // The shared string holds the line feed and 64 tabs, 65 characters. Depth 3 takes its
        // first 4 characters, and depth 65 is the first that needs a string of its own.
        if (n + 1 <= kIndent.size()) {
            out_.AppendText(el, std::string_view(kIndent).substr(0, n + 1));
        } else {
            // Built one tab too long on purpose, since the first character is then replaced by the
            // line feed.
            std::string text(n + 1, '\t');
            text[0] = '\n';
            out_.AppendText(el, text);
        }
    }
    static int Depth(int32_t element) { return zquXMLGetElementInfo(element)->depth; }
    Node Append(Node parent, Tag&& child) { return out_.Append(parent, std::move(child)); }
    // Creates the element, writes its attributes and appends it.
    Node Simple(Node parent, int32_t element, ZQR_HANDLE* h, int32_t i, int32_t* results = nullptr) {
        int32_t local[kMaxRows];
        Tag tag = zquXMLCreateElement(element);
        WriteAttributes(tag, h, i, element, results ? results : local, nullptr, rotationType_);
        return Append(parent, std::move(tag));
    }
    static ZQR_HANDLE Link(ZQR_HANDLE* h, int32_t i, uint32_t member) {
        ZQR_HANDLE out;
        zqInitHandle(&out, 0);
        // Clears the handle again after a failed read, so that nothing the call may have stored in
        // it reaches the caller. Callers can therefore treat a failed link and an absent one
        // alike, as a null handle.
        if (zqGetHandle(h, i, member, &out) != 0) zqInitHandle(&out, 0);
        return out;
    }
    static bool HasLink(ZQR_HANDLE* h, int32_t i, uint32_t member) {
        ZQR_HANDLE l = Link(h, i, member);
        return !zqIsNullHandle(&l);
    }
    // A count that cannot be read is 0, so the child element that depends on it is left out and
    // the write does not fail.
    static int32_t Count(ZQR_HANDLE* h, int32_t i, uint32_t member) {
        int32_t n = 0;
        if (zqGetValueSint32(h, i, member, &n) != 0) return 0;
        return n;
    }
    // Tells whether any of the first n channels has keys; it is a flag, not a sum. Counts of 0, 5
    // and 0 give 1. n must not exceed 4.
    static int32_t CountAny(ZQR_HANDLE* h, int32_t i, uint32_t member, int n) {
        int32_t counts[4] = {0, 0, 0, 0};
        if (zqGetSint32X(h, i, member, counts) != 0) return 0;
        int32_t any = 0;
        for (int k = 0; k < n; ++k)
            if (counts[k] > 0) any = 1;
        return any;
    }

    using ItemFn = void (Writer::*)(Node parent, ZQR_HANDLE* list, int32_t k);
    // A list element: `num` from (h, i), one item per element of the list.
    void List(Node parent, int32_t element, ZQR_HANDLE* h, int32_t i, ItemFn item, bool emptyOutdent = false);
    void SimpleItem(int32_t element, Node parent, ZQR_HANDLE* list, int32_t k) { Simple(parent, element, list, k); }
    // Like List, but the kind of key element depends on the link type, so the table must have the
    // count in row 0 and the link type in row 1.
    void KeyList(Node parent, int32_t element, ZQR_HANDLE* h, int32_t i, bool uidKeys = false);
    void FillKeys(Node el, ZQR_HANDLE* list, int32_t count, int32_t type, int d, bool uidKeys);
    // Writes a group of per-axis or per-colour elements that share one member, and returns whether
    // any was appended. Callers use that to decide on the indentation after the group.
    bool Channels(Node parent, const int32_t* elements, int n, ZQR_HANDLE* h, int32_t i);

    void WriteScene(Node root, ZQR_HANDLE* scene, int32_t* code);
    void Object(Node parent, ZQR_HANDLE* object);
    void NodeArray(Node parent, ZQR_HANDLE* object);
    void NodeItem(Node parent, ZQR_HANDLE* node);
    void Model(Node parent, ZQR_HANDLE* model);
    void Motion(Node parent, ZQR_HANDLE* motion);
    void ModelMotion(Node parent, ZQR_HANDLE* mm);
    void CameraMotion(Node parent, ZQR_HANDLE* cm);
    void LightMotion(Node parent, ZQR_HANDLE* lm);

    void Polygon(Node parent, ZQR_HANDLE* list, int32_t k);
    void PolygonVertex(Node parent, ZQR_HANDLE* list, int32_t k);
    void ModelVertex(Node parent, ZQR_HANDLE* list, int32_t k);
    void TRSMotion(Node parent, ZQR_HANDLE* list, int32_t k);
    void MorphTarget(Node parent, ZQR_HANDLE* list, int32_t k);
    void ShapeKey(Node parent, ZQR_HANDLE* list, int32_t k);
    void Material(Node parent, ZQR_HANDLE* list, int32_t k);
    void MaterialCluster(Node parent, ZQR_HANDLE* list, int32_t k);
    void Texture(Node parent, ZQR_HANDLE* list, int32_t k);
    void Picture(Node parent, ZQR_HANDLE* list, int32_t k);
    void TRSMotionLayer(Node parent, ZQR_HANDLE* list, int32_t k);
    void CustomShader(Node parent, ZQR_HANDLE* list, int32_t k) { SimpleItem(kCustomShader, parent, list, k); }
    void Envelope(Node parent, ZQR_HANDLE* list, int32_t k) { SimpleItem(kEnvelope, parent, list, k); }
    void Chain(Node parent, ZQR_HANDLE* list, int32_t k) { SimpleItem(kSIIKChain, parent, list, k); }
    void VectorItem(Node parent, ZQR_HANDLE* list, int32_t k) { SimpleItem(kVector, parent, list, k); }
    void ColorItem(Node parent, ZQR_HANDLE* list, int32_t k) { SimpleItem(kColor, parent, list, k); }
    void TexCoordItem(Node parent, ZQR_HANDLE* list, int32_t k) { SimpleItem(kTexCoordinate, parent, list, k); }
    void TangentItem(Node parent, ZQR_HANDLE* list, int32_t k) { SimpleItem(kTangentSpaceVector, parent, list, k); }
    void QuaternionKey(Node parent, ZQR_HANDLE* list, int32_t k) { SimpleItem(kQuaternionKey, parent, list, k); }
    void IDKey(Node parent, ZQR_HANDLE* list, int32_t k) { SimpleItem(kIDKey, parent, list, k); }
    // The vector lists of morph targets and shape keys (the same elements in both).
    void ShapeLists(Node el, ZQR_HANDLE* list, int32_t k, bool morph);

    StreamWriter& out_;
    int32_t* rotationType_;
    // Set by NodeArray when a node is reached twice. It does not stop the elements still to be
    // written, and Build looks at it after the traversal.
    int32_t refused_ = 0;  // a refusal found below the scene element
};

void Writer::List(Node parent, int32_t element, ZQR_HANDLE* h, int32_t i, ItemFn item, bool emptyOutdent) {
    int32_t results[kMaxRows];
    Node el = Simple(parent, element, h, i, results);
    // The count comes from the attribute pass, so the loop runs exactly as often as the num value
    // read for this element.
    const int32_t count = results[0];
    const int d = Depth(element);
    // An empty list still gets its element and a line of indentation. emptyOutdent puts that line
    // at the closing tag's depth and not at the children's.
    if (count <= 0) {
        zquXMLAppendIndent(el, emptyOutdent ? d - 1 : d);
        return;
    }
    ZQR_HANDLE list = Link(h, i, zquXMLGetAttributeList(element)[0].memberId);
    for (int32_t k = 0; k < count; ++k) {
        zquXMLAppendIndent(el, d);
        (this->*item)(el, &list, k);
    }
    // The closing tag stands one tab left of the items.
    zquXMLAppendIndent(el, d - 1);
}

void Writer::FillKeys(Node el, ZQR_HANDLE* list, int32_t count, int32_t type, int d, bool uidKeys) {
    // UID keys are accepted only when the caller asks for them. Any type that matches nothing
    // leaves -1, and the element then gets no key children.
    int32_t keyElement = -1;
    if (type == ZQM_FLOATKEY) keyElement = kFloatKey;
    if (type == ZQM_TFLOATKEY) keyElement = kTypicalFloatKey;
    if (uidKeys && type == ZQM_UIDKEY) keyElement = kUIDKey;
    if (uidKeys && type == ZQM_TUIDKEY) keyElement = kTypicalUIDKey;
    if (keyElement < 0 || count <= 0) {
        zquXMLAppendIndent(el, d);
        return;
    }
    for (int32_t k = 0; k < count; ++k) {
        zquXMLAppendIndent(el, d);
        Simple(el, keyElement, list, k);
    }
    zquXMLAppendIndent(el, d - 1);
}

void Writer::KeyList(Node parent, int32_t element, ZQR_HANDLE* h, int32_t i, bool uidKeys) {
    int32_t results[kMaxRows];
    Node el = Simple(parent, element, h, i, results);
    ZQR_HANDLE list = Link(h, i, zquXMLGetAttributeList(element)[0].memberId);
    FillKeys(el, &list, results[0], results[1], Depth(element), uidKeys);
}

bool Writer::Channels(Node parent, const int32_t* elements, int n, ZQR_HANDLE* h, int32_t i) {
    // The rows of the first element stand for the whole group, so all elements of a group must
    // have the same table layout: the count in row 0 and the link type in row 1.
    const std::span<const Row> rows = zquXMLGetAttributeList(elements[0]);
    const uint32_t member = rows[0].memberId;
    int32_t counts[4] = {0, 0, 0, 0};
    zqGetSint32X(h, i, member, counts);
    // All n tags are prepared before any is appended, because the link types are set on the whole
    // group in a single call. A tag whose channel turns out empty is simply destroyed with the
    // array.
    std::optional<Tag> els[4];
    Tag* tags[4] = {nullptr, nullptr, nullptr, nullptr};
    char number[24];
    for (int k = 0; k < n; ++k) {
        els[k].emplace(zquXMLCreateElement(elements[k]));
        tags[k] = &*els[k];
        // The channel counts have no default: every channel element carries its own.
        SetNamed(*els[k], rows[0], Decimal(counts[k], number));
    }
    // Every channel has the same default link type, repeated here to fit the four-entry interface.
    const int32_t defaults[4] = {rows[1].defaultInt, rows[1].defaultInt, rows[1].defaultInt, rows[1].defaultInt};
    int32_t types[4] = {0, 0, 0, 0};
    zquXMLWriteLinkTypeXAttribute(h, i, tags, n, &rows[1], defaults, types);
    ZQR_HANDLE lists[4];
    for (auto& l : lists) zqInitHandle(&l, 0);
    zqGetHandleX(h, i, member, lists);
    bool any = false;
    for (int k = 0; k < n; ++k) {
        // Only channels with keys reach the document. Counts of 3, 0 and 2 append the first and
        // third elements, and the result is true.
        if (counts[k] == 0) continue;  // the element is dropped
        const Node el = Append(parent, std::move(*els[k]));
        FillKeys(el, &lists[k], counts[k], types[k], Depth(elements[k]), false);
        any = true;
    }
    return any;
}

int32_t Writer::Build(ZQR_HANDLE* scene, const std::string& version, const std::string& date,
                      const std::string& tool) {
    // The flag is global and outlives the Writer. Without this reset, a text refused in one write
    // would make the next one fail too.
    gTextRefused = 0;
    const Node root = Append(StreamWriter::kDocument, zquXMLCreateElement(kXml));
    if (root == StreamWriter::kNoNode) return ZQR_ERR_SYSTEM;
    zquXMLAppendIndent(root, 1);
    Tag head = zquXMLCreateElement(kHead);
    const ZQR_XmlHeadNames& names = zquXMLHeadNames(JapaneseNames());
    // The head's texts are refused like the scene's (the tool name is the caller's).
    const std::pair<const char*, const std::string*> texts[] = {
        {names.version, &version}, {names.date, &date}, {names.tool, &tool}};
    // All three texts are checked even after one is refused, so that a single run reports every
    // bad one.
    for (const auto& [name, text] : texts) {
        std::string why;
        if (std::optional<std::string> carried = zquXMLTextToVariant(*text, &why)) {
            head.Set(name, *carried);
            continue;
        }
        gTextRefused = ZQRXML_ERR_TEXT;
        const std::string message = std::string("The head's ") + name + " \"" + zqFilePrintable(*text) + "\" holds " +
                                    why + ", which an XML scene file cannot hold: the write fails.";
        zqFileReport(0, message.c_str());
    }
    Append(root, std::move(head));
    zquXMLAppendIndent(root, 1);
    int32_t code = 0;
    WriteScene(root, scene, &code);
    // The first failure in this order wins: the scene's own attributes, then a repeated node, then
    // a refused text. On any of them the output already contains part of a document, which the
    // caller must not use as a finished file.
    if (code == 0) code = refused_;
    if (code == 0) code = gTextRefused;
    if (code == 0) zquXMLAppendIndent(root, 0);
    return code;
}

void Writer::WriteScene(Node root, ZQR_HANDLE* scene, int32_t* code) {
    int32_t results[kMaxRows];
    Tag tag = zquXMLCreateElement(kScene);
    WriteAttributes(tag, scene, 0, kScene, results, code);
    // Stops before the scene element is appended, so a failed read of a scene attribute leaves a
    // document with only its head.
    if (*code) return;
    const Node el = Append(root, std::move(tag));
    const int d = Depth(kScene);
    zquXMLAppendIndent(el, d);

    Tag frame = zquXMLCreateElement(kFrame);
    // A slot of its own keeps a failed frame read from failing the scene. The Frame element is
    // just left out.
    int32_t frameSlot = 0;
    WriteAttributes(frame, scene, 0, kFrame, nullptr, &frameSlot);
    float start = 0, end = 0, rate = 0;
    zqGetValueFloat(scene, 0, ZQM_STARTFRAME, &start);
    zqGetValueFloat(scene, 0, ZQM_ENDFRAME, &end);
    zqGetValueFloat(scene, 0, ZQM_FRAMERATE, &rate);
    // Three zeros count as no frame data. One nonzero value, such as an end frame of 60, is enough
    // for the element.
    if ((start != 0 || end != 0 || rate != 0) && frameSlot == 0) {
        Append(el, std::move(frame));
        zquXMLAppendIndent(el, d);
    }

    int32_t type = 0;
    float base[4] = {0, 0, 0, 0};
    zqGetValueSint32(scene, 0, ZQM_COORDINATESTYPE, &type);
    zqGetFloatX(scene, 0, ZQM_COORDINATESBASE, base);
    // The element is left out for type 0 with a zero base. Only the first three base components
    // are looked at.
    if (type != 0 || base[0] != 0 || base[1] != 0 || base[2] != 0) {
        Simple(el, kCoordinates, scene, 0);
        zquXMLAppendIndent(el, d);
    }

    // The indexes into results are row positions in the scene's attribute table. Inserting or
    // moving a row there shifts them and would silently test another value.
    if (results[9] > 0) {  // nbCameraChange
        zquXMLAppendIndent(el, d);
        int32_t cc[kMaxRows];
        Node change = Simple(el, kCameraChange, scene, 0, cc);
        ZQR_HANDLE keys = Link(scene, 0, ZQM_CAMERACHANGE);
        for (int32_t k = 0; k < cc[0]; ++k) {
            // The first key gets no indentation of its own. The line is added only between keys.
            if (k) zquXMLAppendIndent(change, Depth(kCameraChange));
            Simple(change, kItemIDKey, &keys, k);
        }
        zquXMLAppendIndent(change, Depth(kCameraChange) - 1);
    }

    const int32_t objects = results[6];  // nbObject
    ZQR_HANDLE object = Link(scene, 0, ZQM_OBJECT);
    // Objects form a chain through ZQM_NEXT. Both the count and the null check bound the walk, so
    // it ends at whichever comes first.
    for (int32_t k = 0; k < objects && !zqIsNullHandle(&object); ++k) {
        Object(el, &object);
        // With three objects the lines after them are indented d, d and d - 1, the last one
        // leading to the scene's closing tag.
        zquXMLAppendIndent(el, k + 1 == objects ? d - 1 : d);
        object = Link(&object, 0, ZQM_NEXT);
    }
}

// Writes the object's sections in a fixed order, and a section without entries is left out
// entirely. The r indexes follow the attribute table, as in WriteScene.
void Writer::Object(Node parent, ZQR_HANDLE* object) {
    int32_t r[kMaxRows];
    Node el = Simple(parent, kObject, object, 0, r);
    const int d = Depth(kObject);
    // rows: 2 nbNode, 10 nbMaterialCluster, 11 nbMaterial, 12 nbCustomShader, 13 nbPicture, 14 nbTRSMotionLayer
    if (r[2] > 0) {
        zquXMLAppendIndent(el, d);
        NodeArray(el, object);
    }
    if (r[10] > 0) {
        zquXMLAppendIndent(el, d);
        List(el, kMaterialClusterArray, object, 0, &Writer::MaterialCluster);
    }
    if (r[11] > 0) {
        zquXMLAppendIndent(el, d);
        List(el, kMaterialArray, object, 0, &Writer::Material);
    }
    if (r[13] > 0) {
        zquXMLAppendIndent(el, d);
        List(el, kPictureArray, object, 0, &Writer::Picture);
    }
    if (Count(object, 0, ZQM_CUSTOMSHADER) > 0) {
        zquXMLAppendIndent(el, d);
        List(el, kCustomShaderArray, object, 0, &Writer::CustomShader);
    }
    if (Count(object, 0, ZQM_TRSMOTIONLAYER) > 0) {
        zquXMLAppendIndent(el, d);
        List(el, kTRSMotionLayerArray, object, 0, &Writer::TRSMotionLayer);
    }
    zquXMLAppendIndent(el, d - 1);
}

// Writes the tree as a flat run of Node elements under one array, whatever their depth in the
// hierarchy. The order of the run is therefore part of the result.
void Writer::NodeArray(Node parent, ZQR_HANDLE* object) {
    Node el = Simple(parent, kNodeArray, object, 0);
    const int d = Depth(kNodeArray);
    zquXMLAppendIndent(el, d);
    // Depth first with an explicit stack: a node, its child subtree, then its
    // sibling subtree. Long sibling chains must not deepen the C stack.
    std::vector<ZQR_HANDLE> stack;
    ZQR_HANDLE first = Link(object, 0, ZQM_NODE);
    if (!zqIsNullHandle(&first)) stack.push_back(first);
    bool firstNode = true;
    // Trees are linked by ID: with repeated IDs a link leads back to a node
    // already written and the node it meant would be lost, so the export fails.
    std::unordered_set<const void*> written;
    while (!stack.empty()) {
        ZQR_HANDLE node = stack.back();
        stack.pop_back();
        // Identity is the object pointer in the handle. Besides catching repeated IDs, the check
        // guarantees that the loop ends when links form a cycle.
        if (!written.insert(node.object).second) {
            zqFileReportNode(&node, kNodeReachedTwice);
            refused_ = ZQRXML_ERR_DUPLICATEID;
            return;
        }
        // Indentation goes between nodes only. The line before the first node was written ahead of
        // the loop.
        if (!firstNode) zquXMLAppendIndent(el, d);
        firstNode = false;
        NodeItem(el, &node);
        ZQR_HANDLE sibling = Link(&node, 0, ZQM_SIBLING);
        ZQR_HANDLE child = Link(&node, 0, ZQM_CHILD);
        // The sibling is pushed first so that the child comes off the stack first. If A has child
        // B and sibling C, and B has child D, the order is A, B, D, C.
        if (!zqIsNullHandle(&sibling)) stack.push_back(sibling);
        if (!zqIsNullHandle(&child)) stack.push_back(child);
    }
    zquXMLAppendIndent(el, d - 1);
}

void Writer::NodeItem(Node parent, ZQR_HANDLE* node) {
    int32_t r[kMaxRows];
    Node el = Simple(parent, kNode, node, 0, r);
    const int d = Depth(kNode);
    zquXMLAppendIndent(el, d);
    Simple(el, kMatrix, node, 0);
    zquXMLAppendIndent(el, d);

    // InitMatrix and Pivot appear when a value differs, whatever the switches.
    // Euler angles and quaternion are both kept, whatever the rotation type:
    // the scene holds both, and dropping one lost it on the way back.
    float t[4] = {0, 0, 0, 0}, rot[4] = {0, 0, 0, 0}, q[4] = {0, 0, 0, 1}, s[4] = {1, 1, 1, 0};
    zqGetFloatX(node, 0, ZQM_INITTRANSLATION, t);
    zqGetFloatX(node, 0, ZQM_INITROTATION, rot);
    zqGetFloatX(node, 0, ZQM_INITQUATERNION, q);
    zqGetFloatX(node, 0, ZQM_INITSCALE, s);
    const float zero[4] = {0, 0, 0, 0}, unitQ[4] = {0, 0, 0, 1}, one[4] = {1, 1, 1, 0};
    if (!VectorIsAt(t, zero, 3) || !VectorIsAt(rot, zero, 3) || !VectorIsAt(q, unitQ, 4) || !VectorIsAt(s, one, 3)) {
        Simple(el, kInitMatrix, node, 0);
        zquXMLAppendIndent(el, d);
    }
    bool pivot = false;
    // One pivot vector that differs from zero in its first three components is enough to write the
    // Pivot element.
    for (uint32_t m : {ZQM_ROTATIONPIVOT, ZQM_SCALEPIVOT, ZQM_PIVOTPOSITION, ZQM_PIVOTROTATION}) {
        float v[4] = {0, 0, 0, 0};
        zqGetFloatX(node, 0, m, v);
        pivot = pivot || !VectorIsAt(v, zero, 3);
    }
    if (pivot) {
        Simple(el, kPivot, node, 0);
        zquXMLAppendIndent(el, d);
    }
    Tag inherit = zquXMLCreateElement(kParentInherit);
    // The tag is filled before it is known whether it will be used. With no attribute set it is
    // never appended, so an empty ParentInherit does not appear.
    if (WriteAttributes(inherit, node, 0, kParentInherit, nullptr) > 0) {
        Append(el, std::move(inherit));
        zquXMLAppendIndent(el, d);
    }

    ZQR_HANDLE item = Link(node, 0, ZQM_ITEM);
    bool itemWritten = true;
    // The type read with the node's attributes selects the element for the item. A type not listed
    // writes no item and clears itemWritten, which changes only the whitespace below.
    switch (r[2]) {  // ItemType
    case 0x4000: Model(el, &item); break;
    case 0x11000: Simple(el, kInstanceModel, &item, 0); break;
    case 0x12000: Simple(el, kBone, &item, 0); break;
    case 0x13000: Simple(el, kCamera, &item, 0); break;
    case 0x15000: Simple(el, kLight, &item, 0); break;
    case 0x29000: {
        Node root = Simple(el, kSIChainRoot, &item, 0);
        if (Count(&item, 0, ZQM_SICHAIN) > 0) {
            zquXMLAppendIndent(root, Depth(kSIChainRoot));
            List(root, kSIIKChainArray, &item, 0, &Writer::Chain);
        }
        break;
    }
    case 0x31000: Simple(el, kSIIKBone, &item, 0); break;
    case 0x32000: Simple(el, kSIIKEffector, &item, 0); break;
    default: itemWritten = false; break;
    }
    ZQR_HANDLE motion;
    zqInitHandle(&motion, 0);
    if (zqGetHandle(node, 0, ZQM_MOTION, &motion) == 0 && !zqIsNullHandle(&motion)) {
        // Separates the motion from the item before it. Without an item, the indentation already
        // written after the previous element serves.
        if (itemWritten) zquXMLAppendIndent(el, d);
        Motion(el, &motion);
    }
    if (!itemWritten) {
        // These two lines add whitespace only: a node without an item gets one extra indentation
        // line for a child link and one for a sibling link.
        if (r[5]) zquXMLAppendIndent(el, d);  // ChildNode
        if (r[6]) zquXMLAppendIndent(el, d);  // SiblingNode
    }
    zquXMLAppendIndent(el, d - 1);
}

// The polygon and vertex arrays are written even when empty, while the other vector lists appear
// only if they have entries.
void Writer::Model(Node parent, ZQR_HANDLE* model) {
    Node el = Simple(parent, kModel, model, 0);
    const int d = Depth(kModel);
    zquXMLAppendIndent(el, d);
    List(el, kPolygonArray, model, 0, &Writer::Polygon);
    zquXMLAppendIndent(el, d);
    List(el, kVertexArray, model, 0, &Writer::ModelVertex);
    zquXMLAppendIndent(el, d);
    struct VectorList {
        int32_t element;
        uint32_t member;
        ItemFn item;
    };
    const VectorList lists[] = {
        {kVertexNormal, ZQM_NORMAL, &Writer::VectorItem},     {kPolygonNormal, ZQM_POLYNORMAL, &Writer::VectorItem},
        {kVertexDiffuse, ZQM_DIFFUSE, &Writer::ColorItem},    {kVertexSpecular, ZQM_SPECULAR, &Writer::ColorItem},
        {kModelUV, ZQM_IDXF2D, &Writer::TexCoordItem},        {kModelTangentSpace, ZQM_TANGENTSPACE, &Writer::TangentItem}};
    for (const VectorList& l : lists) {
        if (Count(model, 0, l.member) <= 0) continue;
        List(el, l.element, model, 0, l.item);
        // The tangent space list is last in the table, so the line after it is already at the
        // depth of the model's closing tag. It must stay last if the table grows.
        zquXMLAppendIndent(el, l.element == kModelTangentSpace ? d - 1 : d);
    }
}

// The polygon's vertices are read from the same (list, k) pair as the polygon itself, and List
// follows the link from there.
void Writer::Polygon(Node parent, ZQR_HANDLE* list, int32_t k) {
    Node el = Simple(parent, kPolygon, list, k);
    zquXMLAppendIndent(el, Depth(kPolygon));
    List(el, kPolygonVertexArray, list, k, &Writer::PolygonVertex);
    zquXMLAppendIndent(el, Depth(kPolygon) - 1);
}

void Writer::PolygonVertex(Node parent, ZQR_HANDLE* list, int32_t k) {
    Node el = Simple(parent, kPolygonVertex, list, k);
    const int d = Depth(kPolygonVertex);
    zquXMLAppendIndent(el, d);
    // In each layer, member gives both the count and the list of entries, and entryMember is what
    // is read from an entry.
    const struct {
        int32_t element;
        uint32_t member;
        uint32_t entryMember;
    } layers[] = {{kUVLayer, ZQM_UVLAYER, ZQM_IDXF2D}, {kTangentSpaceLayer, ZQM_TANGENTSPACELAYER, ZQM_TANGENTSPACE}};
    for (const auto& l : layers) {
        const int32_t n = Count(list, k, l.member);
        if (n <= 0) continue;
        Node layer = Simple(el, l.element, list, k);
        ZQR_HANDLE entries = Link(list, k, l.member);
        // Entries become text in the layer element, not child elements. The last argument is true
        // while another entry follows: for three entries it is true, true, false.
        for (int32_t j = 0; j < n; ++j) zquXMLWriteIntText(&entries, j, out_, layer, l.entryMember, j + 1 < n);
        zquXMLAppendIndent(el, d - 1);
    }
}

void Writer::ModelVertex(Node parent, ZQR_HANDLE* list, int32_t k) {
    Node el = Simple(parent, kModelVertex, list, k);
    const int d = Depth(kModelVertex);
    const int32_t n = Count(list, k, ZQM_ENVWEIGHT);
    if (n > 0) {
        Node env = Simple(el, kEnvelopeArray, list, k);
        ZQR_HANDLE weights = Link(list, k, ZQM_ENVWEIGHT);
        zquXMLAppendIndent(env, Depth(kEnvelopeArray));
        // The envelopes follow one another without indentation between them. That is why this loop
        // is written out and List is not used.
        for (int32_t j = 0; j < n; ++j) Envelope(env, &weights, j);
        zquXMLAppendIndent(env, Depth(kEnvelopeArray) - 1);
        zquXMLAppendIndent(el, d);
    }
    zquXMLAppendIndent(el, d - 1);
}

// Writes the transform motions first, then the key lists on the node itself, then the motion
// specific to the item. A type not in the switch ends with the first two.
void Writer::Motion(Node parent, ZQR_HANDLE* motion) {
    int32_t r[kMaxRows];
    Node el = Simple(parent, kMotion, motion, 0, r);
    const int d = Depth(kMotion);
    zquXMLAppendIndent(el, d);
    if (Count(motion, 0, ZQM_TRSMOTION) > 0) {
        zquXMLAppendIndent(el, d);
        List(el, kTRSMotionArray, motion, 0, &Writer::TRSMotion);
    }
    const struct {
        int32_t element;
        uint32_t member;
    } keyLists[] = {{kDisplayAnimation, ZQM_DISPLAY},
                    {kNodeUserFloatMotion, ZQM_NODEUSER_FLOAT},
                    {kNodeUserUIDMotion, ZQM_NODEUSER_UID}};
    for (const auto& l : keyLists) {
        if (Count(motion, 0, l.member) <= 0) continue;
        zquXMLAppendIndent(el, d);
        // Only the user UID motion may hold UID keys. For the other lists such a type would give
        // an element without keys.
        KeyList(el, l.element, motion, 0, l.element == kNodeUserUIDMotion);
    }
    ZQR_HANDLE item = Link(motion, 0, ZQM_ITEM);
    switch (r[1]) {  // ItemType
    case 0x21000: zquXMLAppendIndent(el, d); ModelMotion(el, &item); break;
    case 0x25000: zquXMLAppendIndent(el, d); CameraMotion(el, &item); break;
    case 0x26000: zquXMLAppendIndent(el, d); LightMotion(el, &item); break;
    default: break;
    }
    zquXMLAppendIndent(el, d - 1);
}

// Translation, rotation, quaternion and scale are independent: each one is written if it has keys,
// so Euler and quaternion rotation can appear together.
void Writer::TRSMotion(Node parent, ZQR_HANDLE* list, int32_t k) {
    Node el = Simple(parent, kTRSMotion, list, k);
    const int d = Depth(kTRSMotion);
    zquXMLAppendIndent(el, d);
    static constexpr int32_t kT[] = {kXTranslation, kYTranslation, kZTranslation};
    static constexpr int32_t kR[] = {kXRotation, kYRotation, kZRotation};
    static constexpr int32_t kS[] = {kXScale, kYScale, kZScale};
    if (Channels(el, kT, 3, list, k)) zquXMLAppendIndent(el, d - 1);
    if (Channels(el, kR, 3, list, k)) zquXMLAppendIndent(el, d - 1);
    if (Count(list, k, ZQM_QUATERNION) > 0) {
        List(el, kQuaternion, list, k, &Writer::QuaternionKey);
        zquXMLAppendIndent(el, d - 1);
    }
    if (Channels(el, kS, 3, list, k)) zquXMLAppendIndent(el, d - 1);
}

// The element has no attributes and is appended even if neither list has entries.
void Writer::ModelMotion(Node parent, ZQR_HANDLE* mm) {
    const Node el = Append(parent, zquXMLCreateElement(kModelMotion));
    const int d = Depth(kModelMotion);
    if (Count(mm, 0, ZQM_MORPHTARGET) > 0) {
        zquXMLAppendIndent(el, d);
        List(el, kMorphTargetArray, mm, 0, &Writer::MorphTarget);
    }
    if (Count(mm, 0, ZQM_SHAPEKEY) > 0) {
        zquXMLAppendIndent(el, d);
        List(el, kShapeMotion, mm, 0, &Writer::ShapeKey);
    }
    zquXMLAppendIndent(el, d - 1);
}

void Writer::ShapeLists(Node el, ZQR_HANDLE* list, int32_t k, bool morph) {
    const int d = Depth(morph ? kMorphTarget : kShapeKey);
    // Morph targets and shape keys store these lists under the same members and differ only in
    // element names, so one table with two name columns serves both.
    const struct {
        int32_t morphElement, shapeElement;
        uint32_t member;
        ItemFn item;
    } lists[] = {{kMorphVertex, kShapeVertex, ZQM_VERTEX, &Writer::VectorItem},
                 {kMorphNormal, kShapeNormal, ZQM_NORMAL, &Writer::VectorItem},
                 {kMorphDiffuse, kShapeDiffuse, ZQM_DIFFUSE, &Writer::ColorItem},
                 {kMorphSpecular, kShapeSpecular, ZQM_SPECULAR, &Writer::ColorItem},
                 {kMorphUV, kShapeUV, ZQM_IDXF2D, &Writer::TexCoordItem},
                 {kMorphTangentSpace, kShapeTangentSpace, ZQM_TANGENTSPACE, &Writer::TangentItem}};
    for (const auto& l : lists) {
        if (Count(list, k, l.member) <= 0) continue;
        zquXMLAppendIndent(el, d);
        List(el, morph ? l.morphElement : l.shapeElement, list, k, l.item, true);
    }
}

void Writer::MorphTarget(Node parent, ZQR_HANDLE* list, int32_t k) {
    Node el = Simple(parent, kMorphTarget, list, k);
    const int d = Depth(kMorphTarget);
    ShapeLists(el, list, k, true);
    // ZQM_ENVWEIGHT depends on its owner: here and on motion layers it is a list of weight keys,
    // whereas on a model vertex it is the list of envelopes.
    if (Count(list, k, ZQM_ENVWEIGHT) > 0) {
        zquXMLAppendIndent(el, d);
        KeyList(el, kWeightMotion, list, k);
    }
    zquXMLAppendIndent(el, d - 1);
}

void Writer::ShapeKey(Node parent, ZQR_HANDLE* list, int32_t k) {
    Node el = Simple(parent, kShapeKey, list, k);
    ShapeLists(el, list, k, false);
    zquXMLAppendIndent(el, Depth(kShapeKey) - 1);
}

void Writer::CameraMotion(Node parent, ZQR_HANDLE* cm) {
    const Node el = Append(parent, zquXMLCreateElement(kCameraMotion));
    const int d = Depth(kCameraMotion);
    static constexpr int32_t kTarget[] = {kCameraTargetX, kCameraTargetY, kCameraTargetZ};
    static constexpr int32_t kUp[] = {kUpTargetX, kUpTargetY, kUpTargetZ};
    // Tested before Channels so that the indentation is written only when an element will follow
    // it. The same pattern is used for the other channel groups of cameras, lights and materials.
    if (CountAny(cm, 0, ZQM_TARGET, 3)) {
        zquXMLAppendIndent(el, d);
        if (Channels(el, kTarget, 3, cm, 0)) zquXMLAppendIndent(el, d - 1);
    }
    if (Count(cm, 0, ZQM_ROLL) > 0) {
        zquXMLAppendIndent(el, d);
        KeyList(el, kRoll, cm, 0);
    }
    if (CountAny(cm, 0, ZQM_UPTARGET, 3)) {
        zquXMLAppendIndent(el, d);
        if (Channels(el, kUp, 3, cm, 0)) zquXMLAppendIndent(el, d - 1);
    }
    const struct {
        int32_t element;
        uint32_t member;
    } keys[] = {{kAngle, ZQM_ANGLE}, {kNearZ, ZQM_NEARZ}, {kFarZ, ZQM_FARZ}};
    for (const auto& l : keys) {
        if (Count(cm, 0, l.member) <= 0) continue;
        zquXMLAppendIndent(el, d);
        KeyList(el, l.element, cm, 0);
    }
    zquXMLAppendIndent(el, d - 1);
}

void Writer::LightMotion(Node parent, ZQR_HANDLE* lm) {
    const Node el = Append(parent, zquXMLCreateElement(kLightMotion));
    const int d = Depth(kLightMotion);
    // The only group with four channels. It uses the full size of the arrays in Channels and
    // CountAny, so a fifth channel would need both enlarged.
    static constexpr int32_t kColor[] = {kColorR, kColorG, kColorB, kColorA};
    static constexpr int32_t kTarget[] = {kLightTargetX, kLightTargetY, kLightTargetZ};
    if (CountAny(lm, 0, ZQM_COLOR, 4)) {
        zquXMLAppendIndent(el, d);
        if (Channels(el, kColor, 4, lm, 0)) zquXMLAppendIndent(el, d - 1);
    }
    if (CountAny(lm, 0, ZQM_TARGET, 3)) {
        zquXMLAppendIndent(el, d);
        if (Channels(el, kTarget, 3, lm, 0)) zquXMLAppendIndent(el, d - 1);
    }
    const struct {
        int32_t element;
        uint32_t member;
    } keys[] = {{kOuterAngle, ZQM_OUTERANGLE},         {kInnerAngle, ZQM_INNERANGLE},
                {kOuterRange, ZQM_OUTERRANGE},         {kInnerRange, ZQM_INNERRANGE},
                {kNearRangeStart, ZQM_NEARRANGE_START}, {kNearRangeEnd, ZQM_NEARRANGE_END},
                {kFarRangeStart, ZQM_FARRANGE_START},   {kFarRangeEnd, ZQM_FARRANGE_END},
                {kIntensity, ZQM_INTENSITY}};
    for (const auto& l : keys) {
        if (Count(lm, 0, l.member) <= 0) continue;
        zquXMLAppendIndent(el, d);
        KeyList(el, l.element, lm, 0);
    }
    zquXMLAppendIndent(el, d - 1);
}

// A cluster has attributes only, so nothing but the line for its closing tag goes inside.
void Writer::MaterialCluster(Node parent, ZQR_HANDLE* list, int32_t k) {
    Node el = Simple(parent, kMaterialCluster, list, k);
    zquXMLAppendIndent(el, Depth(kMaterialCluster) - 1);
}

void Writer::Material(Node parent, ZQR_HANDLE* list, int32_t k) {
    Node el = Simple(parent, kMaterial, list, k);
    const int d = Depth(kMaterial);
    ZQR_HANDLE anim = Link(list, k, ZQM_MATANI);
    // The animation link alone decides on the MaterialMotion element. A linked animation without
    // keys still gives an element, with no channels in it.
    if (!zqIsNullHandle(&anim)) {
        zquXMLAppendIndent(el, d);
        const Node mm = Append(el, zquXMLCreateElement(kMaterialMotion));
        const int md = Depth(kMaterialMotion);
        if (Count(&anim, 0, ZQM_TRANSPARENCY) > 0) {
            zquXMLAppendIndent(mm, md);
            KeyList(mm, kTransparency, &anim, 0);
        }
        static constexpr int32_t kD[] = {kDiffuseR, kDiffuseG, kDiffuseB};
        static constexpr int32_t kS[] = {kSpecularR, kSpecularG, kSpecularB};
        static constexpr int32_t kA[] = {kAmbientR, kAmbientG, kAmbientB};
        // Each colour group is three channels under one member, and the groups are tested and
        // written separately, so an animation of only the diffuse colour adds no specular or
        // ambient elements.
        const struct {
            const int32_t* elements;
            uint32_t member;
        } groups[] = {{kD, ZQM_DIFFUSE}, {kS, ZQM_SPECULAR}, {kA, ZQM_AMBIENT}};
        for (const auto& g : groups) {
            if (!CountAny(&anim, 0, g.member, 3)) continue;
            zquXMLAppendIndent(mm, md);
            if (Channels(mm, g.elements, 3, &anim, 0)) zquXMLAppendIndent(mm, md - 1);
        }
        zquXMLAppendIndent(mm, md - 1);
    }
    if (Count(list, k, ZQM_TEXTURE) > 0) {
        zquXMLAppendIndent(el, d);
        List(el, kTextureArray, list, k, &Writer::Texture);
        zquXMLAppendIndent(el, d - 1);
    }
}

void Writer::Texture(Node parent, ZQR_HANDLE* list, int32_t k) {
    Node el = Simple(parent, kTexture, list, k);
    const int d = Depth(kTexture);
    zquXMLAppendIndent(el, d - 1);
    ZQR_HANDLE anim = Link(list, k, ZQM_TEXANI);
    // A texture without animation is complete at this point, since its other data are attributes.
    if (zqIsNullHandle(&anim)) return;
    zquXMLAppendIndent(el, d);
    const Node tm = Append(el, zquXMLCreateElement(kTextureMotion));
    const int md = Depth(kTextureMotion);
    if (Count(&anim, 0, ZQM_UOFFSET) > 0) {
        zquXMLAppendIndent(tm, md);
        KeyList(tm, kUOffset, &anim, 0);
    }
    if (Count(&anim, 0, ZQM_VOFFSET) > 0) {
        zquXMLAppendIndent(tm, md);
        KeyList(tm, kVOffset, &anim, 0);
    }
    if (Count(&anim, 0, ZQM_PICTURECHANGE) > 0) {
        zquXMLAppendIndent(tm, md);
        // Picture changes are a list with a fixed item element, so they go through List. The other
        // three animations here choose their key element by link type and need KeyList.
        List(tm, kPictureChange, &anim, 0, &Writer::IDKey);
    }
    if (Count(&anim, 0, ZQM_BLEND) > 0) {
        zquXMLAppendIndent(tm, md);
        KeyList(tm, kBlendRatio, &anim, 0);
    }
    zquXMLAppendIndent(tm, md - 1);
}

void Writer::Picture(Node parent, ZQR_HANDLE* list, int32_t k) {
    Node el = Simple(parent, kPicture, list, k);
    zquXMLAppendIndent(el, Depth(kPicture));
    // The size is read from the same picture entry but has an element of its own, written for
    // every picture.
    Simple(el, kPictureSize, list, k);
    zquXMLAppendIndent(el, Depth(kPicture) - 1);
}

void Writer::TRSMotionLayer(Node parent, ZQR_HANDLE* list, int32_t k) {
    Node el = Simple(parent, kTRSMotionLayer, list, k);
    const int d = Depth(kTRSMotionLayer);
    zquXMLAppendIndent(el, d);
    // Weight keys are optional. A layer without them has attributes only.
    if (Count(list, k, ZQM_ENVWEIGHT) > 0) {
        zquXMLAppendIndent(el, d);
        KeyList(el, kWeightKey, list, k);
    }
}

}  // namespace

// Entry point for one document. It returns 0 on success and otherwise the first failure that Build
// picks. rotationType may be null if the caller does not need the value.
int32_t WriteSceneDocument(StreamWriter& out, ZQR_HANDLE* scene, const std::string& version, const std::string& date,
                           const std::string& tool, int32_t* rotationType) {
    // A new Writer for each call means that a node refusal from an earlier scene cannot carry
    // over.
    Writer writer(out, rotationType);
    return writer.Build(scene, version, date, tool);
}

}  // namespace zqxml
