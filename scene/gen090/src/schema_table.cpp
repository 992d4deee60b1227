// The 39 item types of a 0.90 scene with their members in record order.
#include <iterator>

#include "schema.h"

namespace zqr090 {
namespace {

// Creation defaults are referred to by address, so each array needs static storage and at least as
// many values as the member has components. The identity rotation keeps its 1 in the last place,
// which is component 3 when 0x300C is read back.
constexpr float kQuaternionIdentity[4] = {0, 0, 0, 1};
// Four ones serve members of one to four components, because the component count is taken from the
// member and not from this array: 0x12011 uses one value, 0x300D three and 0x18003 four.
constexpr float kOnes[4] = {1, 1, 1, 1};
constexpr float kAspect[1] = {1.3333334f};
// Bool defaults are held as 32-bit integers because a bool component takes 4 bytes in a record, as
// SlotBytes gives it.
constexpr int32_t kTrue[1] = {1};
constexpr int32_t kOne[1] = {1};
constexpr int32_t kTwo[1] = {2};

// The optional arguments come as shared id, components, default, while F takes components,
// default, shared id. Mixing them up still compiles: S(id, 3) would give the member shared id 3
// and one component, so three components are written S(id, 0, 3).
constexpr MemberDef S(uint32_t id, uint32_t shared = 0, int32_t n = 1, const void* def = nullptr) {
    return {id, kSint32, n, def, {}, shared};
}
constexpr MemberDef U(uint32_t id) { return {id, kUint32, 1, nullptr, {}, 0}; }
// The component count comes first here because float members are often vectors. A shared id
// without a default needs an explicit nullptr before it, as in F(0x300A, 3, nullptr, 0x202002).
constexpr MemberDef F(uint32_t id, int32_t n = 1, const void* def = nullptr, uint32_t shared = 0) {
    return {id, kFloat, n, def, {}, shared};
}
constexpr MemberDef B(uint32_t id, const void* def = nullptr) { return {id, kBool, 1, def, {}, 0}; }
constexpr MemberDef Text(uint32_t id, uint32_t shared = 0) { return {id, kName, 1, nullptr, {}, shared}; }
// Shared id 0x200000 lets callers reach the ID of whatever type a handle holds without knowing
// that type's own member number.
constexpr MemberDef Id(uint32_t id) { return S(id, 0x200000); }
constexpr MemberDef Reserved(uint32_t id) { return S(id, 0x200003, 4); }
// The linked type 0x160000 has no row in this table, and its slot 0x160 lies past kTypeSlots
// (0x108), so FindType gives null for it. Code that follows links has to allow for that.
constexpr MemberDef UserData(uint32_t id) { return {id, kLink, 1, nullptr, {0, 0x160000, 0}, 0x200004}; }
// A link to a fixed type, its count (per component) in countMember.
constexpr MemberDef L(uint32_t id, int32_t type, uint32_t countMember = 0, uint32_t shared = 0) {
    // A countMember of 0 means a count of 1. L(0x4003, 0x6000, 0x4002, 0x204005) therefore links
    // as many 0x6000 elements as member 0x4002 holds.
    return {id, kLink, 1, nullptr, {0, type, countMember}, shared};
}
// A link whose type and count per component live in other members.
constexpr MemberDef TL(uint32_t id, uint32_t typeMember, uint32_t countMember, int32_t n = 1) {
    // The fixed type stays 0 because the type is read per component from typeMember. Type, count
    // and link members need the same number of components, since component n of the link goes with
    // component n of the other two.
    return {id, kLink, n, nullptr, {typeMember, 0, countMember}, 0};
}

// Full name with its two views; they share the full name's slot.
#define ZQR090_NAME(id) Text(id, 0x200001), {id + 1, kAttribute, 1, nullptr, {}, 0}, {id + 2, kBase, 1, nullptr, {}, 0}
// A key list link with its type and count members before it.
#define ZQR090_KEYS(first, n) S(first, 0, n), S(first + 1, 0, n), TL(first + 2, first, first + 1, n)

// Record offsets are laid out in the order of these entries, so moving one changes the record even
// if its id stays the same. Link 0x1007 names no count member, although 0x1006 is expected to
// follow the length of the object chain; that upkeep cannot come from this entry. Among the five
// texts just 0x1005 answers to the shared full name id.
constexpr MemberDef kScene[] = {
    Text(0x1001), Text(0x1002), Text(0x1003), Text(0x1004), Text(0x1005, 0x200001), S(0x1006), L(0x1007, 0x2000),
    S(0x1008), S(0x1009), S(0x100A), L(0x100B, 0x104000, 0x100A), F(0x100C), F(0x100D), F(0x100E), S(0x1011),
    F(0x1012, 3), Reserved(0x1013), UserData(0x1014)};

// 0x2011 points back along the object chain and counts as a back link, while 0x2012 owns the
// object after it. Record order differs from number order here: 0x2016 stands before 0x2011.
constexpr MemberDef kObject[] = {
    Id(0x2001), ZQR090_NAME(0x2002), S(0x2005), S(0x2006), S(0x2007), S(0x2008), S(0x2009), S(0x200A),
    L(0x200B, 0x3000), S(0x200C), S(0x200D), S(0x200E), S(0x200F), L(0x2010, 0x19000, 0x200F), S(0x2016),
    L(0x2011, 0x2000), L(0x2012, 0x2000), Reserved(0x2013), UserData(0x2014)};

// 0x3006 can hold an item of any type, with 0x3005 telling which, so the two must change together;
// linking a camera sets 0x3005 to 0x17000. Of the four node links, 0x3013 and 0x3016 are back
// links and own nothing, while 0x3014 and 0x3015 own the nodes they reach.
constexpr MemberDef kNode[] = {
    Id(0x3001), ZQR090_NAME(0x3002), S(0x3005), TL(0x3006, 0x3005, 0), S(0x3008), F(0x300A, 3, nullptr, 0x202002),
    F(0x300B, 3, nullptr, 0x202003), F(0x300C, 4, kQuaternionIdentity, 0x202005), F(0x300D, 3, kOnes, 0x202004),
    F(0x300F, 3), F(0x3010, 3), F(0x3011, 4, kQuaternionIdentity), F(0x3012, 3, kOnes), S(0x301F),
    L(0x3013, 0x3000), L(0x3014, 0x3000), L(0x3015, 0x3000), L(0x3016, 0x3000), L(0x3017, 0x20000), B(0x3020),
    F(0x301B, 3), F(0x301C, 3), F(0x301D, 3), F(0x301E, 3), B(0x3021, kTrue), B(0x3022, kTrue), B(0x3023, kTrue),
    B(0x3024, kTrue), B(0x3025, kTrue), B(0x3026, kTrue), B(0x3027, kTrue), B(0x3028, kTrue), B(0x3029, kTrue),
    Reserved(0x3019), UserData(0x301A)};

// Each count member stands just before the link that names it. Shared ids also come in pairs, the
// even one for the count and the next for the link, such as 0x204000 and 0x204001. 0x4007 links a
// list type, so its count is found by walking the chain and 0x4006 does not decide it.
constexpr MemberDef kModel[] = {
    Id(0x4001), S(0x4002, 0x204004), L(0x4003, 0x6000, 0x4002, 0x204005), S(0x4004, 0x204000),
    L(0x4005, 0x10000, 0x4004, 0x204001), S(0x400B, 0x204002), L(0x400C, 0x38000, 0x400B, 0x204003), S(0x400D),
    L(0x400E, 0x38000, 0x400D), S(0x400F, 0x203002), L(0x4010, 0x40000, 0x400F, 0x203003), S(0x4011, 0x203008),
    L(0x4012, 0x40000, 0x4011, 0x203009), S(0x4013, 0x204008), L(0x4014, 0x37000, 0x4013, 0x204009), S(0x4006),
    L(0x4007, 0x12000, 0x4006), Reserved(0x4009), UserData(0x400A)};

constexpr MemberDef kPolygon[] = {
    Id(0x6001), S(0x6002, 0x204006), L(0x6003, 0x7000, 0x6002, 0x204007), S(0x6005, 0x200002), S(0x6006, 0x201002),
    S(0x600A, 0x201003), Reserved(0x6008), UserData(0x6009)};

// This type has no member with shared id 0x200000, so a request for the shared ID fails on it. Its
// first member answers to 0x201000 instead.
constexpr MemberDef kPolygonVertex[] = {S(0x7001, 0x201000), S(0x7007, 0x201003), S(0x7008, 0x201005),
                                        S(0x7009, 0x201006), S(0x700A), L(0x700B, 0x35000, 0x700A)};

constexpr MemberDef kUVLayerIndex[] = {S(0x35001, 0x201007)};

// The index member carries the shared ID, written with S and giving the same definition as Id
// would. A caller that sets 0x200000 on a vertex thus changes 0x10001.
constexpr MemberDef kVertex[] = {S(0x10001, 0x200000), F(0x10002, 3, nullptr, 0x202000), S(0x10004, 0x20400A),
                                 L(0x10005, 0x11000, 0x10004, 0x20400B)};

constexpr MemberDef kEnvWeight[] = {S(0x11001), F(0x11002, 1, kOnes)};

// ZQR090_NAME takes three consecutive numbers, here 0x12002 to 0x12004, so the next free one is
// 0x12005. That member starts at 2.
constexpr MemberDef kMaterial[] = {
    Id(0x12001), ZQR090_NAME(0x12002), S(0x12005, 0, 1, kTwo), F(0x12006, 3, nullptr, 0x203004),
    F(0x12007, 3, kOnes, 0x203001), F(0x12008, 3), F(0x12017), F(0x12019), F(0x1200A), F(0x12010),
    F(0x12011, 1, kOnes), B(0x12016), B(0x1200B), B(0x1200C), B(0x1200D), S(0x12018), S(0x12012),
    L(0x12013, 0x13000, 0x12012), Reserved(0x12014), UserData(0x12015)};

// Shared id 0x200002 is also carried by polygons, cameras and lights, but just the texture's
// member has a creation default for it, the value 1.
constexpr MemberDef kTexture[] = {
    Id(0x13001), ZQR090_NAME(0x13002), S(0x13006), S(0x13007), S(0x13005, 0x200002, 1, kOne), F(0x13008),
    S(0x13009), S(0x1301E), S(0x1300A), F(0x13013, 1, kOnes), F(0x13014, 1, kOnes), F(0x13015, 1, kOnes),
    F(0x13016, 1, kOnes), F(0x13017), F(0x13018), F(0x1300B), F(0x1300C), F(0x1300D, 1, kOnes),
    F(0x1300E, 1, kOnes), B(0x1300F), B(0x13010), F(0x13012, 1, kOnes), S(0x13011), Reserved(0x1301C),
    UserData(0x1301D)};

// The text 0x15002 has no shared id, so the shared full name 0x200001 does not reach it. The same
// holds for 0x19002 of the picture type.
constexpr MemberDef kInstanceModel[] = {Id(0x15001), Text(0x15002), Reserved(0x15003), UserData(0x15004)};
constexpr MemberDef kBone[] = {Id(0x16001), Reserved(0x16002), UserData(0x16003)};

constexpr MemberDef kCamera[] = {Id(0x17001),   S(0x17002, 0x200002), F(0x17003, 3), F(0x17004),
                                 F(0x1700A, 3), F(0x17005),           F(0x17006),    F(0x17007),
                                 F(0x1700B, 1, kAspect), Reserved(0x17008), UserData(0x17009)};

constexpr MemberDef kLight[] = {
    Id(0x18001), S(0x18002, 0x200002), S(0x18010), F(0x18003, 4, kOnes, 0x203000), F(0x18011, 3), F(0x18004, 3),
    F(0x18005), F(0x18006), F(0x18007), F(0x18008), F(0x18009), F(0x1800A), F(0x1800B), F(0x1800C),
    F(0x1800D, 1, kOnes), Reserved(0x1800E), UserData(0x1800F)};

constexpr MemberDef kPicture[] = {Id(0x19001), Text(0x19002), S(0x19007), S(0x19004), S(0x19005), S(0x19006)};

// ZQR090_KEYS(0x20001, 3) gives types in 0x20001, counts in 0x20002 and links in 0x20003, three
// components each. The group around 0x20007 is written out because its type and count, 0x20004 and
// 0x20006, are not consecutive. 0x2000E names no count member, so it links a single item of the
// type in 0x2000D.
constexpr MemberDef kMotion[] = {
    ZQR090_KEYS(0x20001, 3), S(0x20005), S(0x20004, 0, 3), S(0x20006, 0, 3), TL(0x20007, 0x20004, 0x20006, 3),
    S(0x20008), L(0x20009, 0x102000, 0x20008), ZQR090_KEYS(0x2000A, 3), S(0x20011), S(0x20012),
    TL(0x20013, 0x20011, 0x20012), S(0x20014), S(0x20015), TL(0x20016, 0x20014, 0x20015), S(0x2000D),
    TL(0x2000E, 0x2000D, 0), Reserved(0x2000F), UserData(0x20010), ZQR090_KEYS(0x20017, 1)};

constexpr MemberDef kModelMotion[] = {S(0x21001), L(0x21002, 0x22000, 0x21001), S(0x2100C),
                                      L(0x2100D, 0x31000, 0x2100C), S(0x21005), L(0x21006, 0x27000, 0x21005),
                                      Reserved(0x2100A), UserData(0x2100B)};

// Five count and link pairs carry the same shared ids as in the model, so one piece of code can
// address either. The linked type may differ: 0x204001 leads to 0x10000 elements in a model but to
// 0x38000 elements here and in the morph target.
constexpr MemberDef kShapeKey[] = {
    F(0x22001), S(0x2200D, 0x204000), L(0x2200E, 0x38000, 0x2200D, 0x204001), S(0x2200F, 0x204002),
    L(0x22010, 0x38000, 0x2200F, 0x204003), S(0x22011, 0x203002), L(0x22012, 0x40000, 0x22011, 0x203003),
    S(0x22013, 0x203008), L(0x22014, 0x40000, 0x22013, 0x203009), S(0x22015, 0x204008),
    L(0x22016, 0x37000, 0x22015, 0x204009), B(0x22009, kTrue), B(0x2200A, kTrue), B(0x2200B, kTrue),
    B(0x2200C, kTrue)};

// The name starts at 0x3100D and so fills 0x3100D to 0x3100F, right before the first count at
// 0x31010. The key group fills 0x31006 to 0x31008, which leaves 0x31009 for the first flag.
constexpr MemberDef kMorphTarget[] = {
    Id(0x31001), ZQR090_NAME(0x3100D), S(0x31010, 0x204000), L(0x31011, 0x38000, 0x31010, 0x204001),
    S(0x31012, 0x204002), L(0x31013, 0x38000, 0x31012, 0x204003), S(0x31014, 0x203002),
    L(0x31015, 0x40000, 0x31014, 0x203003), S(0x31016, 0x203008), L(0x31017, 0x40000, 0x31016, 0x203009),
    S(0x31018, 0x204008), L(0x31019, 0x37000, 0x31018, 0x204009), ZQR090_KEYS(0x31006, 1), B(0x31009, kTrue),
    B(0x3100A, kTrue), B(0x3100B, kTrue), B(0x3100C, kTrue)};

constexpr MemberDef kMaterialAnimation[] = {
    S(0x27001, 0x201002), ZQR090_KEYS(0x27002, 1), ZQR090_KEYS(0x27005, 3), ZQR090_KEYS(0x27008, 3),
    ZQR090_KEYS(0x2700B, 3), S(0x2700E), L(0x2700F, 0x28000, 0x2700E), Reserved(0x27010), UserData(0x27011)};

// The last link takes its type from 0x28012 and its count from 0x28004, so the three numbers do
// not follow the pattern ZQR090_KEYS expects and are spelled out.
constexpr MemberDef kTextureAnimation[] = {
    S(0x28001), ZQR090_KEYS(0x28006, 1), ZQR090_KEYS(0x28009, 1), S(0x28002), L(0x28003, 0x103000, 0x28002),
    S(0x28012), S(0x28004), TL(0x28005, 0x28012, 0x28004)};

constexpr MemberDef kCameraMotion[] = {ZQR090_KEYS(0x29001, 3), ZQR090_KEYS(0x29004, 1), ZQR090_KEYS(0x2900C, 3),
                                       ZQR090_KEYS(0x29007, 1), Reserved(0x2900A), UserData(0x2900B)};

// The eleven key groups advance by three numbers each: the last starts at 0x3001F and ends at
// 0x30021, so 0x30022 follows. The component counts are 4 for the first group, 3 for the second
// and 1 for the others.
constexpr MemberDef kLightMotion[] = {
    ZQR090_KEYS(0x30001, 4), ZQR090_KEYS(0x30004, 3), ZQR090_KEYS(0x30007, 1), ZQR090_KEYS(0x3000A, 1),
    ZQR090_KEYS(0x3000D, 1), ZQR090_KEYS(0x30010, 1), ZQR090_KEYS(0x30013, 1), ZQR090_KEYS(0x30016, 1),
    ZQR090_KEYS(0x30019, 1), ZQR090_KEYS(0x3001C, 1), ZQR090_KEYS(0x3001F, 1), Reserved(0x30022),
    UserData(0x30023)};

// In this and the six key types below, the first member is a single float and the key's values
// follow it.
constexpr MemberDef kFloatKey[] = {F(0x100001), F(0x100002)};
constexpr MemberDef kTypicalKey[] = {F(0x105001), S(0x105002), F(0x105003), F(0x105004, 3), F(0x105005, 3)};
constexpr MemberDef kUIDKey[] = {F(0x106001), U(0x106002)};
constexpr MemberDef kTypicalUIDKey[] = {F(0x107001), S(0x107002), U(0x107003)};
constexpr MemberDef kQuaternionKey[] = {F(0x102001), F(0x102002, 4)};
// The ID is the second member here, so shared id 0x200000 leads to 0x103002 and not to the first
// slot of the record.
constexpr MemberDef kIDKey[] = {F(0x103001), Id(0x103002)};
constexpr MemberDef kItemIDKey[] = {F(0x104001), S(0x104002), S(0x104003)};

// Shared id 0x200005 reaches the components of all four vector types, but their number varies from
// 2 to 4. A caller that works through the shared id needs a buffer for the actual type, or room
// for four.
constexpr MemberDef kUVVector[] = {Id(0x37001), F(0x37002, 2, nullptr, 0x200005)};
constexpr MemberDef kVector3[] = {Id(0x38001), F(0x38002, 3, nullptr, 0x200005)};
constexpr MemberDef kVector4[] = {Id(0x39001), F(0x39002, 4, nullptr, 0x200005)};
constexpr MemberDef kColorVector[] = {Id(0x40001), F(0x40002, 4, kOnes, 0x200005)};

constexpr MemberDef kSIIKChainRoot[] = {Id(0x41001), B(0x41002), S(0x41003), L(0x41004, 0x42000, 0x41003),
                                        Reserved(0x41005), UserData(0x41006)};
constexpr MemberDef kSIIKChain[] = {S(0x42001)};
constexpr MemberDef kSIIKBone[] = {Id(0x43001), F(0x43002), F(0x43003, 3), Reserved(0x43004), UserData(0x43005)};
constexpr MemberDef kSIIKEffector[] = {Id(0x44001), Reserved(0x44002), UserData(0x44003)};

#undef ZQR090_NAME
#undef ZQR090_KEYS

// Taking the array by reference lets the compiler deduce N, so the member count follows the
// definition when entries are added or removed. A plain pointer would not compile here.
template <size_t N>
constexpr TypeDef Row(int32_t type, const MemberDef (&members)[N], int32_t layout = kArrayLayout) {
    return {type, layout, members, static_cast<int32_t>(N)};
}

// The type must equal the upper bits of its members' ids, since FindMember compares the two:
// 0x3014 without its low 12 bits is 0x3000. A type must also be a multiple of 0x1000 with a slot
// below kTypeSlots; the highest here, 0x107000, uses slot 0x107. Four types are lists whose
// elements are chained, and the rest are arrays.
constexpr TypeDef kTypes[] = {
    Row(0x1000, kScene),
    Row(0x2000, kObject),
    Row(0x3000, kNode),
    Row(0x4000, kModel),
    Row(0x6000, kPolygon),
    Row(0x7000, kPolygonVertex),
    Row(0x35000, kUVLayerIndex),
    Row(0x10000, kVertex),
    Row(0x11000, kEnvWeight),
    Row(0x12000, kMaterial, kListLayout),
    Row(0x13000, kTexture, kListLayout),
    Row(0x15000, kInstanceModel),
    Row(0x16000, kBone),
    Row(0x17000, kCamera),
    Row(0x18000, kLight),
    Row(0x19000, kPicture, kListLayout),
    Row(0x20000, kMotion),
    Row(0x21000, kModelMotion),
    Row(0x22000, kShapeKey),
    Row(0x31000, kMorphTarget),
    Row(0x27000, kMaterialAnimation, kListLayout),
    Row(0x28000, kTextureAnimation),
    Row(0x29000, kCameraMotion),
    Row(0x30000, kLightMotion),
    Row(0x100000, kFloatKey),
    Row(0x105000, kTypicalKey),
    Row(0x106000, kUIDKey),
    Row(0x107000, kTypicalUIDKey),
    Row(0x102000, kQuaternionKey),
    Row(0x103000, kIDKey),
    Row(0x104000, kItemIDKey),
    Row(0x37000, kUVVector),
    Row(0x38000, kVector3),
    Row(0x39000, kVector4),
    Row(0x40000, kColorVector),
    Row(0x41000, kSIIKChainRoot),
    Row(0x42000, kSIIKChain),
    Row(0x43000, kSIIKBone),
    Row(0x44000, kSIIKEffector),
};

// Catches a row dropped or added by accident. It does not check that a row pairs the right type
// with the right members.
static_assert(std::size(kTypes) == 39);

}  // namespace

// The count pointer is written without a check, so it must not be null. The returned table has
// static storage and is constant-initialized, so callers may keep the pointer, must not free it,
// and can use it even during static initialization.
const TypeDef* SchemaDefs(size_t* count) {
    *count = std::size(kTypes);
    return kTypes;
}

}  // namespace zqr090
