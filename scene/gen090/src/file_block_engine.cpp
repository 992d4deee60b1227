// The field engine under every item block: member lines written from a
// block's field table, read back by matching keywords, and the nested-block
// helpers shared by the block writers and readers.
#include <cstring>
#include <string>

#include "access.h"
#include "file_blocks.h"
#include "records.h"
#include "zqr090_api.h"

namespace zqr090::file {
namespace {

// The stored text of a text member, or null when it is unset.
const char* TextOf(ZQR090_HANDLE* h, int32_t index, uint32_t member) {
    const TypeRow* row;
    const Member* m;
    // CheckHandle has to pass before ResolveMember reads *h and ElementAt forms an address. A bad
    // index, an unknown member and a member that holds no text all answer null, the same as an
    // unset text, so a caller that must tell an error apart checks the handle itself first.
    if (CheckHandle(h, index) || ResolveMember(*h, member, &row, &m) || !IsNameValue(m->valueType)) return nullptr;
    return static_cast<const char*>(PointerSlot(ElementAt(h, index), *m));
}

int Get(ZQR090_HANDLE* h, int32_t index, uint32_t member, void* out) {
    return AccessQuiet(false, h, index, member, kAny, -1, out);
}
int Set(ZQR090_HANDLE* h, int32_t index, uint32_t member, const void* in) {
    // One access routine serves both directions, and the leading flag picks which: with true the
    // buffer is the source of the write, so the const is cast away only to fit the shared
    // parameter type.
    return AccessQuiet(true, h, index, member, kAny, -1, const_cast<void*>(in));
}

// A block's fields are many members of one element: bound once.
int Get(const BoundElement& e, uint32_t member, void* out) { return AccessBound(false, e, member, out); }
int Set(const BoundElement& e, uint32_t member, const void* in) {
    return AccessBound(true, e, member, const_cast<void*>(in));
}
int SetInt(const BoundElement& e, uint32_t member, int32_t value) { return Set(e, member, &value); }

// The n components of a tuple field, from one member or from a member each.
int GetParts(const BoundElement& e, uint32_t member, const Field& f, int32_t* out) {
    // Stride 0 means that one member holds all components and moves in one call. Otherwise each
    // component has its own member: stride 4 and n = 3 read member, member + 4 and member + 8 into
    // out[0] to out[2]. The first failure ends the loop, with the earlier components already
    // filled.
    if (!f.stride) return Get(e, member, out);
    for (int k = 0; k < f.n; ++k)
        if (int r = Get(e, member + static_cast<uint32_t>(k * f.stride), &out[k])) return r;
    return 0;
}
int SetParts(const BoundElement& e, uint32_t member, const Field& f, const int32_t* in) {
    // Mirrors GetParts for writing. With a stride, a failure at component k leaves components 0 to
    // k - 1 stored, so an error here does not mean that the element is unchanged.
    if (!f.stride) return Set(e, member, in);
    for (int k = 0; k < f.n; ++k)
        if (int r = Set(e, member + static_cast<uint32_t>(k * f.stride), &in[k])) return r;
    return 0;
}

// Pairs are UV pairs unless their field names another form (ranges).
int PairForm(const Field& f) { return f.form == kFormInt32 ? kFormUV : f.form; }

// Only the base countMember is compared. FillDefaults asks this before it writes an integer
// default, so that a count a link line has settled is not overwritten.
bool IsCountOfLink(const FieldTable& table, uint32_t member) {
    for (int32_t i = 0; i < table.count; ++i)
        if ((table.fields[i].kind == Kind::kLink || table.fields[i].kind == Kind::kLinkMarks) &&
            table.fields[i].countMember == member)
            return true;
    return false;
}

bool MemberTaken(const FieldTable& table, uint64_t taken, uint32_t member) {
    // The shift binds tighter than &, so this tests bit i of `taken`, the bit that ReadFields sets
    // for row i.
    for (int32_t i = 0; i < table.count; ++i)
        if ((taken >> i & 1) && table.fields[i].member == member) return true;
    return false;
}

// Optimised files leave out values equal to their row default; a missing
// line therefore stands for that default, not for the creation value. A
// member that another row of the block has set keeps that value.
int FillDefaults(const BoundElement& e, const FieldTable& table, uint64_t taken) {
    for (int32_t i = 0; i < table.count; ++i) {
        const Field& f = table.fields[i];
        // Three sorts of rows get no default: those whose line was read, read-only rows, and rows
        // whose keyword is marked `always`.
        if ((taken >> i & 1) || (f.flags & kReadOnly) || f.row->always) continue;
        // Two rows can share a member without being twins, and then only the matched row has its
        // bit set. Without this search the other row would put its default over the value just
        // read.
        if (MemberTaken(table, taken, f.member)) continue;
        const float def = f.row->defaultValue;
        int r = 0;
        switch (f.kind) {
            case Kind::kInt:
            case Kind::kEnum:
            case Kind::kBool: {
                // The link case of ReadFields raises a count of 0 to 1 when the link is present,
                // without marking the count's own row as taken. Writing the default here would
                // undo that and leave a link with no elements counted.
                if (IsCountOfLink(table, f.member)) break;
                r = SetInt(e, f.member, static_cast<int32_t>(def));
                break;
            }
            case Kind::kFloat:
                r = Set(e, f.member, &def);
                break;
            case Kind::kFloats:
            case Kind::kFloatArray: {
                float v[4];
                // A default of -100000 is not stored as such: it gives 0 to every component but
                // the last, which gets 1, so n = 4 yields (0, 0, 0, 1). Any other default fills
                // all components alike: 1 with n = 3 yields (1, 1, 1). The buffer holds four, so a
                // table's n must not exceed 4.
                for (int k = 0; k < f.n; ++k) v[k] = def == -100000.0f ? (k == f.n - 1 ? 1.0f : 0.0f) : def;
                r = Set(e, f.member, v);
                break;
            }
            case Kind::kInts:
            case Kind::kKeyTypes: {
                // Counts given as one tuple are left alone for the same reason as single counts:
                // link marks may have filled them.
                if (IsCountOfLink(table, f.member)) break;
                int32_t v[4];
                for (int k = 0; k < f.n; ++k) v[k] = static_cast<int32_t>(def);
                r = SetParts(e, f.member, f, v);
                break;
            }
            case Kind::kPair:
            case Kind::kBool3:
                // Each half of a pair and each of the three flags is a member of its own and gets
                // the same default. The !r in the condition stops at the first failed store, so
                // that r is not overwritten by a later success.
                for (uint32_t k = 0; k < (f.kind == Kind::kPair ? 2u : 3u) && !r; ++k) {
                    if (f.kind == Kind::kPair) r = Set(e, f.member + k, &def);
                    else r = SetInt(e, f.member + k, static_cast<int32_t>(def));
                }
                break;
            // Strings, user words, links and the running index have no default applied here and
            // keep what the element already holds.
            default:
                break;
        }
        if (r) return r;
    }
    return 0;
}

}  // namespace

bool Presence::Has(const FieldTable& table, uint32_t member) const {
    if (!bits) return false;
    // The kind is tested along with the member, since a plain value row may carry the same member
    // number. The first link-like row with that member decides the answer.
    for (int32_t i = 0; i < table.count; ++i)
        if (table.fields[i].member == member &&
            (table.fields[i].kind == Kind::kLink || table.fields[i].kind == Kind::kUserData ||
             table.fields[i].kind == Kind::kLinkMarks))
            return (bits >> i & 1) != 0;
    return false;
}

int GetLink(ZQR090_HANDLE* h, int32_t index, uint32_t member, ZQR090_HANDLE* out) {
    // `out` needs room for every component of the link member, not just one handle: WriteKeyGroup
    // passes an array of four.
    return AccessQuiet(false, h, index, member, kLink, -1, out);
}
int GetInt(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t* out) { return Get(h, index, member, out); }
int GetInts(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t* out) { return Get(h, index, member, out); }
int SetInt(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t value) { return Set(h, index, member, &value); }
int SetLink(ZQR090_HANDLE* h, int32_t index, uint32_t member, const ZQR090_HANDLE& value) {
    // The access routine takes a non-const pointer, so it works on a local copy of the handle.
    // Callers here still delete the item themselves when the store fails.
    ZQR090_HANDLE copy = value;
    return AccessQuiet(true, h, index, member, kLink, -1, &copy);
}
int SetLinks(ZQR090_HANDLE* h, int32_t index, uint32_t member, const ZQR090_HANDLE* values) {
    return AccessQuiet(true, h, index, member, kLink, -1, const_cast<ZQR090_HANDLE*>(values));
}

int WriteFields(Writer& w, ZQR090_HANDLE* h, int32_t index, const FieldTable& table, int depth) {
    const BoundElement e = BindElement(h, index);
    // Lines come out in table order and the first error ends the loop, with the lines before it
    // already handed to the writer. The order matters to ReadFields too, which compares a link
    // with its count as soon as it meets the link line.
    for (int32_t i = 0; i < table.count; ++i) {
        const Field& f = table.fields[i];
        if (f.flags & kReadOnly) continue;
        const Keyword& row = *f.row;
        int r = 0;
        switch (f.kind) {
            case Kind::kInt:
            case Kind::kEnum:
            case Kind::kBool: {
                int32_t v;
                if ((r = Get(e, f.member, &v))) break;
                if (f.kind == Kind::kInt) r = w.Int(row, v, depth);
                else if (f.kind == Kind::kEnum) r = w.Enum(row, v, *f.names, depth);
                else r = w.Bool(row, v != 0, depth);
                break;
            }
            case Kind::kString: {
                // TextOf answers null for a bad handle as well as for an unset text. Checking
                // first turns the bad handle into an error instead of an empty string in the file.
                if ((r = CheckHandle(h, index))) break;
                const char* text = TextOf(h, index, f.member);
                r = w.String(row, text ? text : "", depth);
                break;
            }
            case Kind::kFloat: {
                float v;
                if (!(r = Get(e, f.member, &v))) r = w.Float(row, v, depth);
                break;
            }
            case Kind::kFloats:
            case Kind::kFloatArray: {
                float v[4];
                if ((r = Get(e, f.member, v))) break;
                r = f.kind == Kind::kFloats ? w.Floats(row, f.form, v, f.n, depth) : w.FloatArray(row, v, f.n, depth);
                break;
            }
            case Kind::kPair: {
                float v[2];
                // The second half is read only if the first succeeded, and the line is written
                // only if both did, so v is never used half filled.
                if (!(r = Get(e, f.member, &v[0])) && !(r = Get(e, f.member + 1, &v[1])))
                    r = w.Floats(row, PairForm(f), v, 2, depth);
                break;
            }
            case Kind::kBool3: {
                int32_t v[3];
                for (uint32_t k = 0; k < 3 && !r; ++k) r = Get(e, f.member + k, &v[k]);
                if (!r) r = w.Bool3(row, v, depth);
                break;
            }
            case Kind::kUserWords: {
                int32_t v[4];
                if (!(r = Get(e, f.member, v))) r = w.IntArray(row, v, 4, depth);
                break;
            }
            case Kind::kLink:
            case Kind::kUserData: {
                ZQR090_HANDLE link;
                r = GetLink(h, index, f.member, &link);
                // For user data, result 4 is treated as "no user data": the error is cleared and
                // an empty handle takes its place. The comma keeps both steps under the one
                // condition. Any other error, or 4 on a plain link, still ends the write.
                if (r == 4 && f.kind == Kind::kUserData) r = 0, MakeEmpty(&link, id::kUserData);
                if (r) break;
                const bool set = !IsEmpty(link);
                // The count alone decides here, so a count of 2 writes the link line even when the
                // link is empty, and a count below 1 writes nothing without an error.
                if (f.flags & kCountedLink) {
                    int32_t count;
                    if (!(r = Get(e, f.countMember, &count)) && count >= 1) r = w.Link(row, depth);
                    break;
                }
                if (f.countMember) {
                    int32_t count;
                    if ((r = Get(e, f.countMember, &count))) break;
                    // Link and count must agree before anything is written: a set link needs a
                    // count of at least 1, an empty one a count of exactly 0. An empty link with
                    // count 3 or -1 therefore fails, while an empty link with count 0 passes and
                    // writes no line.
                    if ((set && count <= 0) || (!set && count != 0)) {
                        r = kCountMismatch;
                        break;
                    }
                }
                if (set) r = w.Link(row, depth);
                break;
            }
            case Kind::kInts:
            case Kind::kKeyTypes: {
                int32_t v[4];
                if ((r = GetParts(e, f.member, f, v))) break;
                r = f.kind == Kind::kInts ? w.Ints(row, v, f.n, depth) : w.KeyTypes(row, v, f.n, depth);
                break;
            }
            case Kind::kLinkMarks: {
                int32_t counts[4];
                if ((r = GetParts(e, f.countMember, f, counts))) break;
                // Summed in 64 bits, since up to four 32-bit counts can overflow 32 bits. Counts
                // of (0, 5, 0) sum to 5 and write one line that covers all three axes; (0, 0, 0)
                // writes none.
                int64_t sum = 0;
                for (int k = 0; k < f.n; ++k) sum += counts[k];
                if (sum >= 1) r = w.LinkMarks(row, counts, f.n, depth);
                break;
            }
            // Nothing is written for a running index; its row has an effect only in ReadFields.
            case Kind::kRunningIndex:
                break;
        }
        if (r) return r;
    }
    return 0;
}

int ReadFields(Reader& r, ZQR090_HANDLE* h, int32_t index, const FieldTable& table, Presence* present,
               int32_t* running) {
    uint64_t taken = 0;
    const bool twins = table.twins;  // most tables have none: no search per line then
    const uint64_t readable = table.readable;
    const BoundElement e = BindElement(h, index);
    Line line;
    for (;;) {
        // The closing brace is the only successful way out of the loop. A block that ends early
        // returns whatever error Next gives, and the defaults are not filled in.
        if (int rc = r.Next(&line)) return rc;
        if (line.text[0] == '}') break;
        // The first field not yet taken that matches: lines mostly come in
        // table order, so the first candidate is mostly the one.
        int32_t i = table.count;
        // Each set bit is a row that may still match. The lowest is tried first and then cleared
        // by `candidates & (candidates - 1)`: 0b10110 tries rows 1, 2 and 4. Rows already taken
        // are left out, so a repeated keyword goes to a later row that also matches, or is
        // skipped. The loop condition also keeps 0 away from __builtin_ctzll, whose result is
        // undefined for it.
        for (uint64_t candidates = readable & ~taken; candidates; candidates &= candidates - 1) {
            const int32_t k = __builtin_ctzll(candidates);
            if (Matches(line, *table.fields[k].row)) {
                i = k;
                break;
            }
        }
        // An unknown or surplus line is not an error. Its value still has to be consumed, so that
        // the next call to Next starts at a line of this block.
        if (i == table.count) {
            if (int rc = r.SkipValue(line)) return rc;
            continue;
        }
        taken |= uint64_t{1} << i;
        const Field& f = table.fields[i];
        // If rows 3 and 7 share a member and either has kTwin, a line that matches row 3 sets bits
        // 3 and 7. A later line in the other spelling then finds no row and cannot replace the
        // value.
        for (int32_t k = 0; twins && k < table.count; ++k)
            if (table.fields[k].member == f.member && ((table.fields[k].flags | f.flags) & kTwin))
                taken |= uint64_t{1} << k;
        int rc = 0;
        switch (f.kind) {
            case Kind::kInt:
            case Kind::kEnum:
            case Kind::kBool: {
                int32_t v;
                rc = f.kind == Kind::kInt ? r.Int(line, &v) : f.kind == Kind::kEnum ? r.Enum(line, *f.names, &v)
                                                                                    : r.Bool(line, &v);
                if (!rc) rc = SetInt(e, f.member, v);
                break;
            }
            case Kind::kRunningIndex:
                // The value goes to the caller's variable and not into the element, so a table
                // with such a row needs a non-null `running`, although the parameter defaults to
                // null.
                rc = r.Int(line, running);
                break;
            case Kind::kString: {
                std::string text;
                if (!(rc = r.String(line, &text))) rc = Set(e, f.member, text.c_str());
                break;
            }
            case Kind::kFloat: {
                float v;
                if (!(rc = r.Float(line, &v))) rc = Set(e, f.member, &v);
                break;
            }
            case Kind::kFloats:
            case Kind::kPair: {
                float v[4];
                const int n = f.kind == Kind::kPair ? 2 : f.n;
                if ((rc = r.Floats(line, f.kind == Kind::kPair ? PairForm(f) : f.form, v, n))) break;
                if (f.kind == Kind::kFloats) rc = Set(e, f.member, v);
                else if (!(rc = Set(e, f.member, &v[0]))) rc = Set(e, f.member + 1, &v[1]);
                break;
            }
            case Kind::kFloatArray: {
                float v[4];
                if (!(rc = r.FloatArray(line, v, f.n))) rc = Set(e, f.member, v);
                break;
            }
            case Kind::kBool3: {
                int32_t v[3];
                if ((rc = r.Bool3(line, v))) break;
                for (uint32_t k = 0; k < 3 && !rc; ++k) rc = SetInt(e, f.member + k, v[k]);
                break;
            }
            case Kind::kUserWords: {
                int32_t v[4];
                if (!(rc = r.IntArray(line, v, 4))) rc = Set(e, f.member, v);
                break;
            }
            case Kind::kLink:
            case Kind::kUserData: {
                bool set = false;
                if ((rc = r.Link(line, &set))) break;
                // Bits are only ever added, so the caller passes a fresh Presence. Has looks the
                // bit up by member later, and it needs the same table, because the bit is the
                // row's index there.
                if (set) present->bits |= uint64_t{1} << i;
                // A read-only link row still records its presence, but its count is neither
                // checked nor changed.
                if (!f.countMember || (f.flags & kReadOnly)) break;
                int32_t count;
                // The count is judged as it stands at this moment, so a count line has to come
                // before its link line to be taken into account.
                if ((rc = Get(e, f.countMember, &count))) break;
                if ((f.flags & kLooseLink) && count != 0) break;
                // A present link with count 0 gets count 1, and with count 3 it is left as it is.
                // A present link with a negative count, or an absent one with any count but 0,
                // fails with kStructure.
                if (set && count == 0) rc = SetInt(e, f.countMember, 1);
                else if ((set && count < 0) || (!set && count != 0)) rc = kStructure;
                break;
            }
            case Kind::kInts:
            case Kind::kKeyTypes: {
                int32_t v[4];
                rc = f.kind == Kind::kInts ? r.Ints(line, f.form, v, f.n) : r.KeyTypes(line, v, f.n);
                if (!rc) rc = SetParts(e, f.member, f, v);
                break;
            }
            case Kind::kLinkMarks: {
                // Counts read before decide; the marks only stand in for counts
                // that are all 0.
                int32_t counts[4];
                if ((rc = GetParts(e, f.countMember, f, counts))) break;
                int64_t sum = 0;
                for (int k = 0; k < f.n; ++k) sum += counts[k];
                if (sum != 0) {
                    // The counts win, so the marks go unread. In binary form their value must be
                    // stepped over, or the next read would begin inside it.
                    rc = r.Binary() ? r.SkipValue(line) : 0;
                    break;
                }
                if ((rc = r.LinkMarks(line, f.form, counts, f.n))) break;
                for (int k = 0; k < f.n; ++k)
                    if (counts[k]) present->bits |= uint64_t{1} << i;
                // The marks are stored as the counts themselves, so code that later asks for an
                // axis count finds a non-zero value for each marked axis.
                rc = SetParts(e, f.countMember, f, counts);
                break;
            }
        }
        if (rc) return rc;
    }
    // Defaults wait until the whole block is read, because only then does `taken` show which rows
    // had no line. Files without kOptimise keep the element's existing values for missing lines.
    return r.Has(kOptimise) ? FillDefaults(BindElement(h, index), table, taken) : 0;
}

int OpenBlock(Reader& r, const char* name, int wrongHeader, int noBrace) {
    if (r.Binary()) {
        // Heads carry their item type: no name is built to be compared.
        int32_t type = 0;
        // Running out of input where a header is due counts as the wrong header, so the caller's
        // own code is returned. Other reader errors pass through unchanged.
        if (int rc = r.NextHead(&type)) return rc == kEndOfFile ? wrongHeader : rc;
        const char* head = ItemHead(type);
        // An unknown type has no head and must be caught before the comparison. The first
        // character of the head is not part of the name, hence the + 1.
        if (!head || std::strcmp(head + 1, name) != 0) return wrongHeader;
        return r.NextIsOpen() ? 0 : noBrace;
    }
    std::string_view found;
    if (int rc = r.FindItemHeader(&found)) return rc == kEndOfFile ? wrongHeader : rc;
    if (found != name) return wrongHeader;
    Line line;
    // A failed read is reported as noBrace too, whatever the reader's own error was.
    if (r.Next(&line) || line.text[0] != '{') return noBrace;
    return 0;
}

int WriteNested(Writer& w, ZQR090_HANDLE* h, int32_t count, int32_t nameIndex, int depth) {
    const int r = WriteItem(w, h, count, nameIndex, depth + 1);
    // The block is written one level deeper, but the error line stands at the parent's depth. The
    // error is still returned, so the enclosing writers stop as well.
    if (r) w.StructureError(depth);
    return r;
}

int ReadNested(Reader& r, ZQR090_HANDLE* parent, int32_t index, uint32_t member, int32_t itemType, int32_t count,
               int32_t nameIndex) {
    ZQR090_HANDLE child;
    MakeEmpty(&child, itemType);
    if (int rc = ReadItem(r, itemType, &child, count, nameIndex)) return rc;
    // An item that came back empty is a success, and the parent's link is left untouched.
    if (IsEmpty(child)) return 0;
    // Until the store succeeds nothing else refers to the child, so it has to be deleted here on
    // failure or it would leak.
    if (int rc = SetLink(parent, index, member, child)) {
        zqDeleteModule(&child);
        return rc;
    }
    return 0;
}

int WriteKeyListNested(Writer& w, ZQR090_HANDLE* list, int32_t count, int* depth) {
    if (int r = WriteNested(w, list, count, 0, *depth)) return r;
    // The change reaches the caller through the pointer and adds up. From depth 2, a 0x102000 list
    // is written at 3 and raises the depth to 3, so the next list is written at 4.
    if (list->itemType == 0x104000 || list->itemType == 0x102000) ++*depth;
    return 0;
}

int WriteKeyGroup(Writer& w, ZQR090_HANDLE* h, int32_t index, uint32_t linkMember, int n, int* depth) {
    // GetLink fills one handle per component, so the link member and n are limited to four. Lists
    // that are empty or have no elements are passed over without an error.
    ZQR090_HANDLE lists[4];
    if (int r = GetLink(h, index, linkMember, lists)) return r;
    for (int k = 0; k < n; ++k)
        if (!IsEmpty(lists[k]) && lists[k].count > 0)
            if (int r = WriteKeyListNested(w, &lists[k], lists[k].count, depth)) return r;
    return 0;
}

int ReadKeyListNested(Reader& r, int32_t type, int32_t count, KeyTypeSet accepted, OtherKeys other,
                      ZQR090_HANDLE* out) {
    MakeEmpty(out, type);
    if (accepted.Has(type)) {
        const int rc = ReadItem(r, type, out, count, 0);
        // An emptied handle tells the callers that there is nothing to delete; ReadKeyGroup's
        // clean-up relies on this.
        if (rc) MakeEmpty(out, type);
        return rc;
    }
    if (other == OtherKeys::kFail) return kWrongBlock;
    // The keys are still consumed, so that reading goes on behind the block, while `out` stays
    // empty. KeyRecordBytes supplies the record size of a key type for binary input.
    return r.SkipBlock(count, KeyRecordBytes);
}

int ReadKeyGroup(Reader& r, ZQR090_HANDLE* h, int32_t index, uint32_t typeMember, uint32_t countMember,
                 uint32_t linkMember, int n, KeyTypeSet accepted, OtherKeys other) {
    int32_t types[4], counts[4];
    if (int rc = GetInts(h, index, typeMember, types)) return rc;
    if (int rc = GetInts(h, index, countMember, counts)) return rc;
    int64_t sum = 0;
    for (int k = 0; k < n; ++k) sum += counts[k];
    // With no keys on any axis there are no nested blocks to read, and the link member is not
    // touched.
    if (sum <= 0) return 0;
    ZQR090_HANDLE lists[4];
    int rc = 0;
    // The loop runs to the end even after an error: `!rc` stops further reading, but every handle
    // must still be made empty, or the clean-up below would look at uninitialised ones.
    for (int k = 0; k < n; ++k) {
        MakeEmpty(&lists[k], types[k]);
        if (!rc && counts[k] > 0) rc = ReadKeyListNested(r, types[k], counts[k], accepted, other, &lists[k]);
    }
    if (!rc) rc = SetLinks(h, index, linkMember, lists);
    // Reached by a failed read as well as a failed store. In both cases the lists read so far
    // still belong to this function, so the non-empty ones are deleted.
    if (rc)
        for (int k = 0; k < n; ++k)
            if (!IsEmpty(lists[k])) zqDeleteModule(&lists[k]);
    return rc;
}

int ReadKeyChannel(Reader& r, ZQR090_HANDLE* h, int32_t index, int32_t type, uint32_t countMember,
                   uint32_t linkMember, KeyTypeSet accepted) {
    int32_t count = 0;
    if (int rc = GetInt(h, index, countMember, &count)) return rc;
    if (count <= 0) return 0;
    ZQR090_HANDLE list;
    // On failure the list comes back empty, so there is nothing to free before returning.
    if (int rc = ReadKeyListNested(r, type, count, accepted, OtherKeys::kSkip, &list)) return rc;
    if (int rc = SetLink(h, index, linkMember, list)) {
        // A skipped type leaves an empty handle, which is stored like any other but owns nothing,
        // so only a list that was really read is deleted when the store fails.
        if (!IsEmpty(list)) zqDeleteModule(&list);
        return rc;
    }
    return 0;
}

}  // namespace zqr090::file
