// Member rows, prototypes and class infos of the vector and key classes, in
// registration order.
#include <cstddef>

#include "value.h"
#include "value_elements.h"

namespace ZQR_CORE {

namespace {

using ZQR2::Value;

constexpr int32_t kId = 0x50000;
constexpr int32_t kValue = 0x50006;
constexpr int32_t kFrame = 0x50033;
constexpr int32_t kKey = 0x50034;
constexpr int32_t kType = 0x50004;
constexpr int32_t kInParam = 0x50035;
constexpr int32_t kOutParam = 0x50036;
constexpr int32_t kObject = 0x2000;
constexpr int32_t kItem = 0x50008;

// Turns a component count into the descriptor's mask: 3 gives binary 111, or 7. The flags and the
// link kind are the same for all rows built here.
constexpr MemberDescriptor Row(int32_t id, size_t offset, int32_t type, int32_t components) {
    return {id, static_cast<int32_t>(offset), type, (1 << components) - 1, false, kLinkNone, false};
}

// A macro because offsetof needs the field's name itself. Offsets come from the real C++ class, so
// reordering its fields needs no change in the tables.
#define ZQR_ROW(Class, id, field, type, components) Row(id, offsetof(Class, field), type, components)

// The table is a static member, so there is one per vector class and it lasts as long as the
// program, as a pointer to it needs.
template <class Vector, int N>
struct VectorRows {
    static constexpr MemberDescriptor rows[] = {
        ZQR_ROW(Vector, kId, id, Value::kSint32, 1),
        ZQR_ROW(Vector, kValue, value, Value::kFloat, N),
    };
};

// Nothing checks KeyType and N against the field, so they must be kept matching by hand: BoolKey
// stores a uint8_t and goes with kBool, QuatKey a float[4] and goes with kFloat and 4.
template <class K, int32_t KeyType, int N>
struct KeyRows {
    static constexpr MemberDescriptor rows[] = {
        ZQR_ROW(K, kFrame, frame, Value::kFloat, 1),
        ZQR_ROW(K, kKey, key, KeyType, N),
    };
};

// The key has a single component here; both tangent parameters are float[3] and get mask 7.
template <class K, int32_t KeyType>
struct TypicalKeyRows {
    static constexpr MemberDescriptor rows[] = {
        ZQR_ROW(K, kFrame, frame, Value::kFloat, 1),
        ZQR_ROW(K, kKey, key, KeyType, 1),
        ZQR_ROW(K, kType, type, Value::kSint32, 1),
        ZQR_ROW(K, kInParam, inParam, Value::kFloat, 3),
        ZQR_ROW(K, kOutParam, outParam, Value::kFloat, 3),
    };
};

// Has two separate integers instead of one key member, so the KeyRows template does not fit.
constexpr MemberDescriptor kItemIDKeyRows[] = {
    ZQR_ROW(ItemIDKey, kFrame, frame, Value::kFloat, 1),
    ZQR_ROW(ItemIDKey, kObject, object, Value::kSint32, 1),
    ZQR_ROW(ItemIDKey, kItem, item, Value::kSint32, 1),
};

#undef ZQR_ROW

// N is deduced from the table, so the count cannot drift from the rows. The static prototype is
// one per class and is finished before the info that refers to it, so it is also destroyed after
// it.
template <class Class, size_t N>
ClassInfo MakeInfo(const MemberDescriptor (&rows)[N]) {
    static Class prototype;
    return ClassInfo(&prototype, rows, static_cast<int32_t>(N));
}

}  // namespace

// Built in the order written. The language fixes no such order against globals of other source
// files, so their initializers should not rely on these.
ClassInfo zqVector2Info = MakeInfo<Vector2>(VectorRows<Vector2, 2>::rows);
ClassInfo zqVector3Info = MakeInfo<Vector3>(VectorRows<Vector3, 3>::rows);
ClassInfo zqVector4Info = MakeInfo<Vector4>(VectorRows<Vector4, 4>::rows);
ClassInfo zqFloatKeyInfo = MakeInfo<FloatKey>(KeyRows<FloatKey, Value::kFloat, 1>::rows);
ClassInfo zqTypicalFloatKeyInfo = MakeInfo<TypicalFloatKey>(TypicalKeyRows<TypicalFloatKey, Value::kFloat>::rows);
ClassInfo zqSint32KeyInfo = MakeInfo<Sint32Key>(KeyRows<Sint32Key, Value::kSint32, 1>::rows);
ClassInfo zqTypicalSint32KeyInfo =
    MakeInfo<TypicalSint32Key>(TypicalKeyRows<TypicalSint32Key, Value::kSint32>::rows);
ClassInfo zqUint32KeyInfo = MakeInfo<Uint32Key>(KeyRows<Uint32Key, Value::kUint32, 1>::rows);
ClassInfo zqTypicalUint32KeyInfo =
    MakeInfo<TypicalUint32Key>(TypicalKeyRows<TypicalUint32Key, Value::kUint32>::rows);
ClassInfo zqBoolKeyInfo = MakeInfo<BoolKey>(KeyRows<BoolKey, Value::kBool, 1>::rows);
ClassInfo zqTypicalBoolKeyInfo = MakeInfo<TypicalBoolKey>(TypicalKeyRows<TypicalBoolKey, Value::kBool>::rows);
ClassInfo zqStringKeyInfo = MakeInfo<StringKey>(KeyRows<StringKey, Value::kString, 1>::rows);
// Four float components, so the key row's mask is 15.
ClassInfo zqQuatKeyInfo = MakeInfo<QuatKey>(KeyRows<QuatKey, Value::kFloat, 4>::rows);
ClassInfo zqItemIDKeyInfo = MakeInfo<ItemIDKey>(kItemIDKeyRows);

}  // namespace ZQR_CORE
