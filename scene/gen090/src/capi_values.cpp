// Typed member access exports: thin forms of the generic get and set.
#include <algorithm>

#include "access.h"
#include "records.h"
#include "system.h"
#include "zqr090_api.h"

using namespace zqr090;

namespace {

// Moves member values between caller buffers and the elements of a handle, as integers, floats,
// booleans or links. The exports choose a value type and a component selector and pass through Get
// or Set to the generic Access, whose status most of them return. Members given as separate
// arguments go through the spread helpers instead. Array calls repeat the access over consecutive
// elements and record one result for the run. In the selector n, -1 stands for the whole member
// and 0 or above for a single component.
int Get(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t type, void* out, int32_t n = -1) {
    return Access(false, h, index, member, type, n, out);
}
// Access takes one mutable pointer for both directions, hence the cast.
int Set(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t type, const void* in, int32_t n = -1) {
    return Access(true, h, index, member, type, n, const_cast<void*>(in));
}

template <class T>
T GetOne(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t type, int32_t n = -1) {
    // Starts at zero so that an access failing before it writes anything yields 0. The caller gets
    // no status and cannot tell that from a stored 0.
    T values[4] = {};
    // A one-word answer: only component 0 of a wider member.
    const TypeRow* row;
    const Member* m;
    // ResolveMember reads *h, so null and empty handles are ruled out first. If the member does
    // not resolve, n keeps its value and Get meets the same error itself.
    if (h && !IsEmpty(*h) && ResolveMember(*h, member, &row, &m) == 0 && m->components > 1) n = 0;
    Get(h, index, member, type, values, n);
    return values[0];
}

// Members moved through K separate values; missing outputs stay 0.
template <class T, size_t K>
int GetSpread(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t type, T* const (&out)[K]) {
    // Access fills this local array, which lets a caller pass null for parts it does not want. The
    // copy below runs after a failure too, so outputs are then overwritten, with zeros where
    // nothing was read.
    T values[K] = {};
    const int r = AccessSpread(false, h, index, member, type, K, values);
    for (size_t i = 0; i < K; ++i)
        if (out[i]) *out[i] = values[i];
    return r;
}

// The braced list at the call lives until the call returns, so the values need no other storage.
template <class T, size_t K>
int SetSpread(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t type, const T (&values)[K]) {
    return AccessSpread(true, h, index, member, type, K, const_cast<T*>(values));
}

}  // namespace

extern "C" {

// An untyped buffer with kAny: the caller must know the member's own type and provide room for all
// of its components.
int zqGetValue(ZQR090_HANDLE* h, int32_t index, uint32_t member, void* out) { return Get(h, index, member, kAny, out); }
int zqSetValue(ZQR090_HANDLE* h, int32_t index, uint32_t member, const void* in) {
    return Set(h, index, member, kAny, in);
}

int zqGetSint32X(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t* out) {
    return Get(h, index, member, kSint32, out);
}
// Same access as zqGetSint32X. The whole member is written, so a four-component member needs room
// for four integers even though the name suggests one.
int zqGetValueSint32(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t* out) {
    return Get(h, index, member, kSint32, out);
}
int zqGetValueSint32X4(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t* out) {
    return Get(h, index, member, kSint32, out);
}
int zqSetSint32X(ZQR090_HANDLE* h, int32_t index, uint32_t member, const int32_t* in) {
    return Set(h, index, member, kSint32, in);
}
int zqSetValueSint32X4(ZQR090_HANDLE* h, int32_t index, uint32_t member, const int32_t* in) {
    return Set(h, index, member, kSint32, in);
}
// The three outputs need not be adjacent in memory, and any of them may be null.
int zqGetValueSint32X3(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t* a, int32_t* b, int32_t* c) {
    return GetSpread<int32_t, 3>(h, index, member, kSint32, {a, b, c});
}
int zqSetValueSint32X3(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t a, int32_t b, int32_t c) {
    return SetSpread<int32_t, 3>(h, index, member, kSint32, {a, b, c});
}
int zqSetValueSint32(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t value) {
    return Set(h, index, member, kSint32, &value);
}
int zqSetSint32(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t value) {
    return Set(h, index, member, kSint32, &value);
}
// Gives component 0 of a wider member, and 0 on failure; use zqGetSint32X where the status
// matters.
int32_t zqGetSint32(ZQR090_HANDLE* h, int32_t index, uint32_t member) {
    return GetOne<int32_t>(h, index, member, kSint32);
}

int zqGetUint32X(ZQR090_HANDLE* h, int32_t index, uint32_t member, uint32_t* out) {
    return Get(h, index, member, kUint32, out);
}
int zqSetUint32X(ZQR090_HANDLE* h, int32_t index, uint32_t member, const uint32_t* in) {
    return Set(h, index, member, kUint32, in);
}
uint32_t zqGetUint32(ZQR090_HANDLE* h, int32_t index, uint32_t member) {
    return GetOne<uint32_t>(h, index, member, kUint32);
}
int zqSetUint32(ZQR090_HANDLE* h, int32_t index, uint32_t member, uint32_t value) {
    return Set(h, index, member, kUint32, &value);
}

int zqGetFloatX(ZQR090_HANDLE* h, int32_t index, uint32_t member, float* out) {
    return Get(h, index, member, kFloat, out);
}
int zqGetValueFloat(ZQR090_HANDLE* h, int32_t index, uint32_t member, float* out) {
    return Get(h, index, member, kFloat, out);
}
int zqSetFloatX(ZQR090_HANDLE* h, int32_t index, uint32_t member, const float* in) {
    return Set(h, index, member, kFloat, in);
}
int zqSetValueFloat(ZQR090_HANDLE* h, int32_t index, uint32_t member, float value) {
    return Set(h, index, member, kFloat, &value);
}
int zqSetFloat(ZQR090_HANDLE* h, int32_t index, uint32_t member, float value) {
    return Set(h, index, member, kFloat, &value);
}
// Asks for component 0 directly, whatever the member's width, and does not go through GetOne. A
// failed read leaves the 0 set here.
float zqGetFloat(ZQR090_HANDLE* h, int32_t index, uint32_t member) {
    float value = 0;
    Get(h, index, member, kFloat, &value, 0);
    return value;
}
int zqGetValueFloatX2(ZQR090_HANDLE* h, int32_t index, uint32_t member, float* x, float* y) {
    return GetSpread<float, 2>(h, index, member, kFloat, {x, y});
}
int zqGetValueFloatX3(ZQR090_HANDLE* h, int32_t index, uint32_t member, float* x, float* y, float* z) {
    return GetSpread<float, 3>(h, index, member, kFloat, {x, y, z});
}
int zqGetValueFloatX4(ZQR090_HANDLE* h, int32_t index, uint32_t member, float* x, float* y, float* z, float* w) {
    return GetSpread<float, 4>(h, index, member, kFloat, {x, y, z, w});
}
int zqSetValueFloatX2(ZQR090_HANDLE* h, int32_t index, uint32_t member, float x, float y) {
    return SetSpread<float, 2>(h, index, member, kFloat, {x, y});
}
int zqSetValueFloatX3(ZQR090_HANDLE* h, int32_t index, uint32_t member, float x, float y, float z) {
    return SetSpread<float, 3>(h, index, member, kFloat, {x, y, z});
}
int zqSetValueFloatX4(ZQR090_HANDLE* h, int32_t index, uint32_t member, float x, float y, float z, float w) {
    return SetSpread<float, 4>(h, index, member, kFloat, {x, y, z, w});
}

// Booleans cross this interface as int32_t, so a buffer holds four bytes per component, not one.
int zqGetBoolX(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t* out) {
    return Get(h, index, member, kBool, out);
}
int zqGetValueBool(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t* out) {
    return Get(h, index, member, kBool, out);
}
int zqSetBoolX(ZQR090_HANDLE* h, int32_t index, uint32_t member, const int32_t* in) {
    return Set(h, index, member, kBool, in);
}
int zqSetValueBool(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t value) {
    return Set(h, index, member, kBool, &value);
}
int zqSetBool(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t value) {
    return Set(h, index, member, kBool, &value);
}
int32_t zqGetBool(ZQR090_HANDLE* h, int32_t index, uint32_t member) { return GetOne<int32_t>(h, index, member, kBool); }

// A link member yields one handle per component, so out must be an array when the member has
// several.
int zqGetHandleX(ZQR090_HANDLE* h, int32_t index, uint32_t member, ZQR090_HANDLE* out) {
    return Get(h, index, member, kLink, out);
}
int zqGetValueDataHandle(ZQR090_HANDLE* h, int32_t index, uint32_t member, ZQR090_HANDLE* out) {
    return Get(h, index, member, kLink, out);
}
// Unlike the X3 float and integer calls, this takes one array of handles, so no spreading is
// needed and it matches zqGetHandleX.
int zqGetValueDataHandleX3(ZQR090_HANDLE* h, int32_t index, uint32_t member, ZQR090_HANDLE* out) {
    return Get(h, index, member, kLink, out);
}
int zqGetValueDataHandleX4(ZQR090_HANDLE* h, int32_t index, uint32_t member, ZQR090_HANDLE* out) {
    return Get(h, index, member, kLink, out);
}
int zqSetHandleX(ZQR090_HANDLE* h, int32_t index, uint32_t member, const ZQR090_HANDLE* in) {
    return Set(h, index, member, kLink, in);
}
int zqSetValueDataHandle(ZQR090_HANDLE* h, int32_t index, uint32_t member, const ZQR090_HANDLE* in) {
    return Set(h, index, member, kLink, in);
}
int zqSetValueDataHandleX3(ZQR090_HANDLE* h, int32_t index, uint32_t member, const ZQR090_HANDLE* in) {
    return Set(h, index, member, kLink, in);
}
int zqSetValueDataHandleX4(ZQR090_HANDLE* h, int32_t index, uint32_t member, const ZQR090_HANDLE* in) {
    return Set(h, index, member, kLink, in);
}
// Here n picks one component and a single handle is enough. Passing -1 selects the whole member
// again, and out must then hold all of its handles.
int zqGetHandleXN(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t n, ZQR090_HANDLE* out) {
    return Get(h, index, member, kLink, out, n);
}
int zqSetHandleXN(ZQR090_HANDLE* h, int32_t index, uint32_t member, int32_t n, const ZQR090_HANDLE* in) {
    return Set(h, index, member, kLink, in, n);
}

int zqClearValueDataHandle(ZQR090_HANDLE* h, int32_t index, uint32_t member) {
    const TypeRow* row;
    const Member* m;
    if (int r = CheckHandle(h, index)) {
        RecordError(r, index, static_cast<int>(member));
        return r;
    }
    if (int r = ResolveMember(*h, member, &row, &m)) {
        RecordError(r, index, static_cast<int>(member));
        return r;
    }
    // Must precede the set: the handles built below only make sense for a link member.
    if (m->valueType != kLink) return 12;
    // The set covers the whole member and reads one handle per component, so there are four,
    // enough for the widest link.
    ZQR090_HANDLE empty[4] = {};
    for (auto& e : empty) e.layout = kArrayLayout;
    return Set(h, index, member, kLink, empty);
}

int zqDissconnectHandle(ZQR090_HANDLE* h, int32_t index, uint32_t member, ZQR090_HANDLE* out) {
    // The old links go to out before anything is cleared. If this read fails, the member is left
    // as it was.
    if (int r = Get(h, index, member, kLink, out)) return r;
    ZQR090_HANDLE empty[4];
    // The empty handles keep the item type of the first old link, whereas zqClearValueDataHandle
    // leaves that type at zero. All four share it, even if the old links differed.
    for (auto& e : empty) MakeEmpty(&e, out[0].itemType);
    Set(h, index, member, kLink, empty);
    return 0;
}

int zqGetArrayValue(ZQR090_HANDLE* h, int32_t first, uint32_t member, void* out, int32_t count);
int zqSetArrayValue(ZQR090_HANDLE* h, int32_t first, uint32_t member, const void* in, int32_t count);

}  // extern "C"

namespace {

// The buffer is packed, one member after another with no gaps for the rest of the element. The run
// stops at the first failure, and elements already handled stay read or written.
int ArrayValues(bool set, ZQR090_HANDLE* h, int32_t first, uint32_t member, void* buffer, int32_t count) {
    int r = 0;
    int32_t at = first;
    const TypeRow* row;
    const Member* m;
    // The range test adds in 64 bits, because first + count could overflow 32. With 10 elements,
    // first 8 and count 3 reach 11 and give 6, while count 2 fits. A count of 0 is accepted and
    // moves nothing.
    if (!h) r = 3;
    else if (IsEmpty(*h)) r = 4;
    else if (first < 0 || count < 0 || static_cast<int64_t>(first) + count > h->count) r = 6;
    else if (!(r = ResolveMember(*h, member, &row, &m))) {
        // Bytes are stepped by the member's stride, not the element's: with a stride of 12, the
        // third element lands at byte 24.
        auto* bytes = static_cast<char*>(buffer);
        for (; at < first + count; ++at, bytes += MemberStride(*m))
            if ((r = AccessQuiet(set, h, at, member, kAny, -1, bytes)) != 0) break;
    }
    // On failure within the run, at is the index of the element that failed; after a full run it
    // is first + count. Bad handles and ranges are recorded with first.
    RecordError(r, at, static_cast<int>(member));
    return r;
}

}  // namespace

extern "C" {

// Out needs count times the member's stride in bytes; nothing here can check that.
int zqGetArrayValue(ZQR090_HANDLE* h, int32_t first, uint32_t member, void* out, int32_t count) {
    return ArrayValues(false, h, first, member, out, count);
}
int zqSetArrayValue(ZQR090_HANDLE* h, int32_t first, uint32_t member, const void* in, int32_t count) {
    return ArrayValues(true, h, first, member, const_cast<void*>(in), count);
}

}  // extern "C"
