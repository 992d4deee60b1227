// Vector lists: one block for all elements, one row per element, named by the
// role the list plays for its parent.
#include <charconv>
#include <cstring>

#include "access.h"

#include "file_blocks.h"
#include "records.h"
#include "zqr090_api.h"

namespace zqr090::file {
namespace {

// Floats stored per element. 0 means a list of IDs alone, for which neither the readers nor the
// writer touch any values.
int FloatsOf(int32_t itemType) {
    switch (itemType) {
        case 0x37000: return 2;
        case 0x38000: return 3;
        case 0x39000: case 0x40000: return 4;
        default: return 0;
    }
}

int FileErrorOf(int32_t itemType) {
    switch (itemType) {
        case 0x35000: return 42;
        case 0x37000: return 43;
        case 0x38000: return 44;
        case 0x39000: return 45;
        default: return 46;
    }
}

// An index outside the table gives an empty name, and a typed row then has to begin with "(".
const char* BlockName(int32_t nameIndex) {
    return nameIndex >= 0 && nameIndex < kVectorListNames.count ? kVectorListNames.rows[nameIndex].name : "";
}

// "(" is not in the set because ParseRow takes it off together with the name, nor is "f", since
// the number parser stops there by itself.
bool IsRowEnd(char c) { return c == 'h' || c == ',' || c == ')' || c == ' ' || c == '\t'; }

// The next value of a row, ended by "h", ",", ")" or the end.
std::string_view NextValue(std::string_view& rest) {
    size_t i = 0;
    while (i < rest.size() && IsRowEnd(rest[i])) ++i;
    size_t j = i;
    while (j < rest.size() && !IsRowEnd(rest[j])) ++j;
    const std::string_view v = rest.substr(i, j - i);
    rest.remove_prefix(j);
    return v;
}

// With n = 2 the typed row "Name(5,1.000000f,2.000000f)" gives ID 5 and the values 1 and 2; an
// untyped row begins with the ID. With n = 0 `values` is not touched. On failure, what was read
// before the bad value is already stored.
int ParseRow(const Reader& r, std::string_view text, std::string_view name, int n, int32_t* id, float* values) {
    if (!r.Has(kUntypedTuples)) {
        if (text.substr(0, name.size()) != name || text.size() == name.size()) return kStructure;
        const char after = text[name.size()];
        // Keeps a longer word that merely begins with the name from passing as the name.
        if (after != ' ' && after != '\t' && after != '(') return kStructure;
        text.remove_prefix(name.size() + 1);
    }
    const bool hex = r.Has(kHexNumbers);
    std::string_view t = NextValue(text);
    // IDs are integers: read as such, not through a float.
    if (t.empty()) return kValueCount;
    if (hex) {
        // Unsigned, so that the ID "FFFFFFFF" becomes -1 and is not refused as out of range.
        uint32_t u;
        if (std::from_chars(t.data(), t.data() + t.size(), u, 16).ec != std::errc()) return kStructure;
        *id = static_cast<int32_t>(u);
    } else if (std::from_chars(t.data(), t.data() + t.size(), *id).ec != std::errc()) {
        return kStructure;
    }
    for (int k = 0; k < n; ++k) {
        t = NextValue(text);
        if (t.empty()) return kValueCount;
        if (hex) {
            uint32_t u;
            if (std::from_chars(t.data(), t.data() + t.size(), u, 16).ec != std::errc()) return kStructure;
            std::memcpy(&values[k], &u, 4);
        } else if (std::from_chars(t.data(), t.data() + t.size(), values[k]).ec != std::errc()) {
            return kStructure;
        }
    }
    return 0;
}

int ReadText(Reader& r, int32_t itemType, ZQR090_HANDLE* target, int32_t count, int32_t nameIndex) {
    const int n = FloatsOf(itemType);
    // Tested before the handle is made, so a count that the file cannot hold is refused before
    // anything is created for it. Two bytes are the least a row takes: a digit and its line end.
    if (!r.CanHold(count, 2, 8)) return kStructure;
    if (int rc = zqCreateHandle(target, count, itemType)) return rc;
    const char* name = BlockName(nameIndex);
    if (int rc = OpenBlock(r, name)) return rc;
    Line line;
    for (int32_t i = 0;; ++i) {
        if (int rc = r.Next(&line)) return rc;
        // The closing brace ends the loop, not the count: after fewer rows the remaining elements
        // stay as created.
        if (line.text.find('}') != std::string_view::npos) return 0;
        int32_t id;
        float values[4];
        if (int rc = ParseRow(r, line.text, name, n, &id, values)) return rc;
        // The fields follow the item type: for 0x38000 the ID goes to 0x38001 and the floats to
        // 0x38002.
        if (int rc = SetInt(target, i, static_cast<uint32_t>(itemType) + 1, id)) return rc;
        if (n && AccessQuiet(true, target, i, static_cast<uint32_t>(itemType) + 2, kAny, -1, values))
            return kStructure;
    }
}

// Reads exactly `count` elements, since a binary list has no closing record. The tags are 0x37000
// to 0x37002 whatever the list type; the word behind the first tag names the type.
int ReadBinary(Reader& r, int32_t itemType, ZQR090_HANDLE* target, int32_t count) {
    int32_t tag, value;
    if (!r.GetI32(&tag) || tag != 0x37000) return kNoListHead;
    if (!r.GetI32(&value) || value != itemType) return kWrongList;
    const int n = FloatsOf(itemType);
    // With three floats an element takes 24 bytes: 8 for the tag and the ID, 4 for the second tag
    // and 12 for the values.
    if (!r.CanHold(count, 1, 8 + (n ? 4 + 4 * static_cast<size_t>(n) : 0))) return kStructure;
    if (int rc = zqCreateHandle(target, count, itemType)) return rc;
    for (int32_t i = 0; i < count; ++i) {
        int32_t id;
        if (!r.GetI32(&tag) || tag != 0x37001 || !r.GetI32(&id)) return kWrongList;
        if (int rc = SetInt(target, i, static_cast<uint32_t>(itemType) + 1, id)) return rc;
        if (!n) continue;
        float values[4];
        if (!r.GetI32(&tag) || tag != 0x37002 || !r.Get(values, 4 * static_cast<size_t>(n))) return kWrongList;
        if (int rc = AccessQuiet(true, target, i, static_cast<uint32_t>(itemType) + 2, kAny, -1, values)) return rc;
    }
    return 0;
}

}  // namespace

// Neither form stores the count, so ReadVectorList has to be given it by its caller.
int WriteVectorList(Writer& w, ZQR090_HANDLE* h, int32_t count, int32_t nameIndex, int depth) {
    const int32_t type = h->itemType;
    const int n = FloatsOf(type);
    if (w.Binary()) {
        w.PutTag(0x37000);
        w.PutI32(type);
    } else {
        w.Indent(depth);
        w.Bytes() += '#';
        w.Bytes() += BlockName(nameIndex);
        w.Bytes() += '\n';
        w.Indent(depth + 1);
        w.Bytes() += "{\n";
    }
    for (int32_t i = 0; i < count; ++i) {
        int32_t id;
        float values[4];
        // False as the first argument fetches, where the readers pass true to store.
        int r = AccessQuiet(false, h, i, static_cast<uint32_t>(type) + 1, kAny, -1, &id);
        if (!r && n) r = AccessQuiet(false, h, i, static_cast<uint32_t>(type) + 2, kAny, -1, values);
        if (r) {
            w.Fail(r, FileErrorOf(type));
            return r;  // the go-on attribute does not reach this writer's result
        }
        w.VectorRow(id, values, n, depth);
    }
    if (!w.Binary()) {
        w.Indent(depth + 1);
        w.Bytes() += "}\n";
    }
    return 0;
}

int ReadVectorList(Reader& r, int32_t itemType, ZQR090_HANDLE* target, int32_t count, int32_t nameIndex) {
    const int rc = r.Binary() ? ReadBinary(r, itemType, target, count) : ReadText(r, itemType, target, count, nameIndex);
    if (rc) {
        // A handle made before the failure is deleted here, so the readers can return from any
        // point. `target` has to be empty on entry: a full one would be deleted even when the read
        // fails before anything is created.
        if (!IsEmpty(*target)) zqDeleteModule(target);
        return r.Fail(rc, FileErrorOf(itemType));
    }
    return 0;
}

}  // namespace zqr090::file
