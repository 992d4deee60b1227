// Member rows of the animation keys.
#include "keys.h"
#include "schema.h"

namespace ZQR_CORE {

namespace {

// The cast is unchecked, so this may be used only in rows of types derived from Key. The address
// comes from FrameField rather than from a pointer to member as with the other fields.
void* FrameOf(Ref* e) { return static_cast<Key*>(e)->FrameField(); }

// The frame belongs to the Key base, so one row definition serves all the key tables below.
constexpr zqMemberDescriptor FrameRow() {
    return Row(ZQM_FRAME, ZQR_VALUE_FLOAT, &FrameOf, acc::GetWords<1>, acc::SetWords<1>, nullptr, kFieldAccess,
               kFieldAccess, kNoAccess);
}

constexpr zqMemberDescriptor kFloatKeyRows[] = {
    FrameRow(),
    FloatRow<FloatKey, &FloatKey::value>(ZQM_KEY),
};

// value is inherited from FloatKey and interpolation is handed out whole under ZQM_TYPE, so a
// reader who wants just the curve kind has to take the low byte. Each parameter is three words,
// matching FLOATX3.
constexpr zqMemberDescriptor kTypicalFloatKeyRows[] = {
    FrameRow(),
    FloatRow<TypicalFloatKey, &TypicalFloatKey::value>(ZQM_KEY),
    SintRow<TypicalFloatKey, &TypicalFloatKey::interpolation>(ZQM_TYPE),
    WordsRow<TypicalFloatKey, &TypicalFloatKey::inParam, 3>(ZQM_INPARAM, ZQR_VALUE_FLOATX3),
    WordsRow<TypicalFloatKey, &TypicalFloatKey::outParam, 3>(ZQM_OUTPARAM, ZQR_VALUE_FLOATX3),
};

constexpr zqMemberDescriptor kQuaternionKeyRows[] = {
    FrameRow(),
    F4Row<QuaternionKey, &QuaternionKey::value>(ZQM_KEY),
};

// Both members name the same stored integer, so they can never differ.
constexpr zqMemberDescriptor kIDKeyRows[] = {
    FrameRow(),
    SintRow<IDKey, &IDKey::value>(ZQM_ID),
    SintRow<IDKey, &IDKey::value>(ZQM_KEY),
};

// Both numbers are exposed as plain indices with no resolve row beside them, so a reader gets
// numbers and not items.
constexpr zqMemberDescriptor kItemIDKeyRows[] = {
    FrameRow(),
    IndexRow<ItemIDKey, &ItemIDKey::objectID>(ZQM_OBJECT),
    IndexRow<ItemIDKey, &ItemIDKey::itemID>(ZQM_ITEM),
};

// Tags the single word as unsigned: the bits 0xFFFFFFFF mean 4294967295 here, where a signed row
// would give -1.
template <class T, auto F>
constexpr zqMemberDescriptor UintRow(uint32_t member) {
    return WordsRow<T, F, 1>(member, ZQR_VALUE_UINT32);
}

constexpr zqMemberDescriptor kUIDKeyRows[] = {
    FrameRow(),
    UintRow<UIDKey, &UIDKey::value>(ZQM_ID),
    UintRow<UIDKey, &UIDKey::value>(ZQM_KEY),
};

constexpr zqMemberDescriptor kTypicalUIDKeyRows[] = {
    FrameRow(),
    UintRow<TypicalUIDKey, &TypicalUIDKey::value>(ZQM_ID),
    UintRow<TypicalUIDKey, &TypicalUIDKey::value>(ZQM_KEY),
    SintRow<TypicalUIDKey, &TypicalUIDKey::interpolation>(ZQM_TYPE),
};

}  // namespace

// The type number appears again in the key's constructor: 0x100000 here is what FloatKey passes to
// Key. The two must stay equal for each key type.
extern const zqItemTypeRow kFloatKeyType = {&FloatKey::Create, 0x100000, kListItem, kFloatKeyRows,
                                            RowCount(kFloatKeyRows), 0};
extern const zqItemTypeRow kTypicalFloatKeyType = {&TypicalFloatKey::Create, 0x104000, kListItem,
                                                   kTypicalFloatKeyRows, RowCount(kTypicalFloatKeyRows), 0};
extern const zqItemTypeRow kQuaternionKeyType = {&QuaternionKey::Create, 0x101000, kListItem, kQuaternionKeyRows,
                                                 RowCount(kQuaternionKeyRows), 0};
extern const zqItemTypeRow kUIDKeyType = {&UIDKey::Create, 0x105000, kListItem, kUIDKeyRows, RowCount(kUIDKeyRows), 0};
extern const zqItemTypeRow kTypicalUIDKeyType = {&TypicalUIDKey::Create, 0x106000, kListItem, kTypicalUIDKeyRows,
                                                 RowCount(kTypicalUIDKeyRows), 0};
extern const zqItemTypeRow kIDKeyType = {&IDKey::Create, 0x102000, kListItem, kIDKeyRows, RowCount(kIDKeyRows), 0};
extern const zqItemTypeRow kItemIDKeyType = {&ItemIDKey::Create, 0x103000, kListItem, kItemIDKeyRows,
                                             RowCount(kItemIDKeyRows), 0};

}  // namespace ZQR_CORE
