// Text member exports: full names and their base and attribute views.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "access.h"
#include "memory.h"
#include "records.h"
#include "system.h"
#include "zqr090_api.h"

using namespace zqr090;

namespace {

// The checks every text call makes; the text member's record and stored text.
int FindText(ZQR090_HANDLE* h, int32_t index, uint32_t member, const Member** m, void** element) {
    const TypeRow* row;
    if (int r = CheckHandle(h, index)) return r;
    if (int r = ResolveMember(*h, member, &row, m)) return r;
    // Checked last because it needs the resolved member. The element is set only after this
    // passes, so callers may use it only when the answer is 0.
    if (!IsNameValue((*m)->valueType)) return 12;
    *element = ElementAt(h, index);
    return 0;
}

// Hands r back unchanged, and records a 0 as well, so a caller can report and return in one
// statement.
int Recorded(int r, int32_t index, uint32_t member) {
    RecordError(r, index, static_cast<int>(member));
    return r;
}

// The text splits at the first "__": "arm__left" has length 9 as a name, 3 as a base and 4 as an
// attribute. Without a separator the base is the whole text and the attribute has length 0. The
// terminator is not counted, and length stays untouched when no text is stored.
int TextLength(const Member& m, void* element, int32_t* length) {
    const char* stored = static_cast<const char*>(PointerSlot(element, m));
    if (!stored) return m.valueType == kName ? kNoData : 16;
    std::string_view text = stored;
    const size_t at = text.find("__");
    if (m.valueType == kBase && at != std::string_view::npos) text = text.substr(0, at);
    if (m.valueType == kAttribute) text = at == std::string_view::npos ? std::string_view() : text.substr(at + 2);
    *length = static_cast<int32_t>(text.size());
    return 0;
}

// Returns the record's own pointer, not a copy, so it dangles once zqClearString frees that text.
// Base and attribute views have no storage of their own and give null, as does a failed check,
// which is not recorded here.
const char* StoredName(ZQR090_HANDLE* h, int32_t index, uint32_t member) {
    const Member* m;
    void* element;
    if (FindText(h, index, member, &m, &element) || m->valueType != kName) return nullptr;
    return static_cast<const char*>(PointerSlot(element, *m));
}

}  // namespace

extern "C" {

int zqGetString(ZQR090_HANDLE* h, int32_t index, uint32_t member, char* out) {
    const Member* m;
    void* element;
    if (int r = FindText(h, index, member, &m, &element)) return Recorded(r, index, member);
    return Access(false, h, index, member, m->valueType, -1, out);
}

int zqSetString(ZQR090_HANDLE* h, int32_t index, uint32_t member, const char* text) {
    const Member* m;
    void* element;
    if (int r = FindText(h, index, member, &m, &element)) return Recorded(r, index, member);
    // A null text clears the name; the generic set takes it as such.
    static const char kNone = 0;
    // Only a full name can be cleared by null; the other views get an empty text, so the null
    // branch below sees names alone.
    if (!text && m->valueType != kName) text = &kNone;
    if (!text) return Recorded(StoreText(PointerSlot(element, *m), nullptr), index, member);
    return Access(true, h, index, member, m->valueType, -1, const_cast<char*>(text));
}

// A size below 1 leaves no room even for the terminator: refused, nothing written.
int zqGetString2(ZQR090_HANDLE* h, int32_t index, uint32_t member, char* out, int32_t size) {
    const Member* m;
    void* element;
    if (int r = FindText(h, index, member, &m, &element)) return Recorded(r, index, member);
    if (!out || size < 1) return Recorded(!out ? 8 : 19, index, member);
    int32_t length = 0;
    const int r = TextLength(*m, element, &length);
    // Clearing the whole buffer comes before the result is looked at, so a failed read leaves
    // zeros, and it supplies the terminator for a cut text.
    std::memset(out, 0, static_cast<size_t>(size));
    // A name that was never stored reads as an empty text with answer 0.
    if (r != 0) return Recorded(r == kNoData ? 0 : r, index, member);
    // Access is given no buffer size, so the full text goes into scratch space first.
    std::string whole(static_cast<size_t>(length) + 1, '\0');
    Access(false, h, index, member, m->valueType, -1, whole.data());
    // With length 5 and size 4, three characters are copied and out[3] keeps its zero. With size
    // 8, all six bytes go over, terminator included.
    std::memcpy(out, whole.data(), static_cast<size_t>(std::min(length + 1, size - 1)));
    return 0;
}

int zqReadString(ZQR090_HANDLE* h, int32_t index, uint32_t member, const char** out) {
    // Failure shows only as a null in *out; the answer is 0 either way.
    if (out) *out = StoredName(h, index, member);
    return 0;
}

const char* zqReadStringEx(ZQR090_HANDLE* h, int32_t index, uint32_t member) { return StoredName(h, index, member); }

int zqGetNbString(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t* length) {
    const Member* m;
    void* element;
    if (int r = FindText(h, index, member, &m, &element)) return Recorded(r, index, member);
    if (!length) return Recorded(8, index, member);
    return Recorded(TextLength(*m, element, length), index, member);
}

int zqClearString(ZQR090_HANDLE* h, int32_t index, uint32_t member) {
    const TypeRow* row;
    const Member* m;
    if (int r = CheckHandle(h, index)) return Recorded(r, index, member);
    if (int r = ResolveMember(*h, member, &row, &m)) return Recorded(r, index, member);
    // Other members, base and attribute views included, are left alone and answer 0.
    if (m->valueType != kName) return 0;
    // Bound by reference so that the null below lands in the record; a stale pointer left there
    // would be freed again when the element is deleted.
    void*& slot = PointerSlot(ElementAt(h, index), *m);
    Free(slot);
    slot = nullptr;
    return 0;
}

}  // extern "C"
