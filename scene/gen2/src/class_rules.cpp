/*
 * Compile-time tables keyed by class type and member id say what a handle member may hold and
 * which member answers for an id the class lacks; functions beside them compute counts, frame
 * spans and neighbours from the linked objects. CheckClassLink finds the rule for a pair, lets the
 * element test the value and reports a refusal. GetClassValue and SetClassValue return false to
 * hand a member back to their caller, and write the code only when they return true. FindLinkRule
 * keeps its recent answers in a static table without a lock, so the calls must come from one
 * thread.
 */
#include "class_rules.h"

#include <cmath>
#include <cstddef>

#include "cast_cache.h"
#include "element.h"
#include "error.h"
#include "node.h"
#include "std_list.h"
#include "zqr_common.h"

namespace ZQR_CORE {

namespace {

using ZQR2::Value;

// A type id doubles as the member id under which another class holds such objects: 0x3000 is the
// type of a node and also the object's member that leads to its nodes. That is why these constants
// are passed to HandleMember as well as compared with GetType.
constexpr int32_t kSceneType = 0x1000;
constexpr int32_t kObjectType = 0x2000;
constexpr int32_t kNodeType = 0x3000;
constexpr int32_t kMaterialType = 0x9000;
constexpr int32_t kTextureMember = 0x10000;
constexpr int32_t kFrameMember = 0x50033;
constexpr int32_t kNextMember = 0x50023;
constexpr int32_t kPrevMember = 0x50024;
constexpr int32_t kAttributeNameMember = 0x50002;
constexpr int32_t kBaseNameMember = 0x50003;
constexpr int32_t kCameraType = 0x13000;
constexpr int32_t kLightType = 0x15000;
constexpr int32_t kMotionMember = 0x18000;
constexpr int32_t kItemMember = 0x50008;

// How a rule judges the value: its first component, or every component
// (an animation curve standing for its key list).
enum class Check : uint8_t { kFirst, kEvery };
// What a refusal names: the element's own type (index 0, or its own index),
// or the member and the refused object's type.
enum class Blame : uint8_t { kOwnType, kOwnTypeAndIndex, kOffender };

// One row of the link table. The types pointer refers to a constant array with static storage, so
// a rule owns nothing and can be copied freely.
struct LinkRule {
    int32_t ownerType;
    int32_t memberId;
    Check check;
    Blame blame;
    const int32_t* types;  // null: the member's own type id
    int32_t count;
};

constexpr int32_t kFloatChannel[] = {0x100000, 0x104000};
constexpr int32_t kUidChannel[] = {0x105000, 0x106000};
constexpr int32_t kIdKeys[] = {0x102000};
// The fifteen list types an animation curve takes as its keys. A new key class has to be added
// here, or CheckClassLink refuses it as the 0x50034 member of a curve.
constexpr int32_t kKeyLists[] = {0x22000,  0x100000, 0x101000, 0x102000, 0x103000, 0x104000, 0x105000, 0x106000,
                                 0x101200, 0x101300, 0x101400, 0x101500, 0x101600, 0x101700, 0x101800};
constexpr int32_t kVolumes[] = {0x4010, 0x4020, 0x4030, 0x4040};
constexpr int32_t kVector2[] = {0x200000};
constexpr int32_t kVector3[] = {0x201000};
constexpr int32_t kVector4[] = {0x202000};
// The kinds of item a node can carry. CountItemsOf asks for several of the same numbers, so a new
// kind may need a case there as well.
constexpr int32_t kNodeItems[] = {0x4000,  0x11000, 0x12000, 0x29000, 0x31000, 0x32000,
                                  0x29100, 0x31100, 0x32100, 0x13000, 0x15000, 0x35000};
constexpr int32_t kMotionItems[] = {0x21000, 0x25000, 0x26000};
constexpr int32_t kQuaternionKeys[] = {0x101000};
constexpr int32_t kCurveData[] = {0x35010, 0x35020};

// N is deduced from the array, so the count in the rule follows the type list when an entry is
// added or removed.
template <size_t N>
constexpr LinkRule Rule(int32_t owner, int32_t member, Check check, const int32_t (&types)[N],
                        Blame blame = Blame::kOwnType) {
    return {owner, member, check, blame, types, int32_t(N)};
}
// The null type list with a count of 1 makes CheckClassLink point at the rule's own memberId.
// Own(0x1000, 0x2000) thus lets the scene's member 0x2000 hold objects of type 0x2000.
constexpr LinkRule Own(int32_t owner, int32_t member) {
    return {owner, member, Check::kFirst, Blame::kOwnType, nullptr, 1};
}
// Channels are judged in every component because a member may hold one curve per axis: a
// translation has three handles, and testing the first alone would let a wrong type through in the
// second or third.
constexpr LinkRule Float(int32_t owner, int32_t member, Blame blame = Blame::kOwnType) {
    return Rule(owner, member, Check::kEvery, kFloatChannel, blame);
}
// Every component none or the member's own type.
constexpr LinkRule EveryOwn(int32_t owner, int32_t member) {
    return {owner, member, Check::kEvery, Blame::kOwnType, nullptr, 1};
}

constexpr Check F = Check::kFirst;
constexpr Check E = Check::kEvery;

// A pair that is not listed is accepted by CheckClassLink, so leaving a row out loosens the member
// rather than closing it. The rows can stand in any order, since kRuleIndex sorts them, except
// that of two rows with the same pair the earlier one counts.
constexpr LinkRule kLinkRules[] = {
    // Scene
    Own(0x1000, 0x2000), Own(0x1000, 0x61000), Own(0x1000, 0x500000), {0x1000, 0x14000, E, Blame::kOwnType, nullptr, 1},
    // Model
    Rule(0x4000, 0x4005, F, kVolumes), Own(0x4000, 0x5000), Own(0x4000, 0x7000), Rule(0x4000, 0x50011, F, kVector3),
    Rule(0x4000, 0x5002, F, kVector3), Own(0x4000, 0x4003), Own(0x4000, 0x9013), Own(0x4000, 0x9015),
    Own(0x4000, 0x500000),
    // Object
    Own(0x2000, 0x3000), Own(0x2000, 0x9000), Own(0x2000, 0x16000), Own(0x2000, 0x20000), Own(0x2000, 0x33000),
    Own(0x2000, 0x107000), Own(0x2000, 0x500000),
    // Node and the per-vertex sets
    Rule(0x3000, 0x50008, F, kNodeItems, Blame::kOffender),
    Rule(0x9015, 0x200000, F, kVector2, Blame::kOffender),
    Rule(0x9013, 0x15010, F, kVector4, Blame::kOffender),
    Rule(0x4003, 0x4001, F, kVector3, Blame::kOffender), Rule(0x4003, 0x4002, F, kVector3, Blame::kOffender),
    // Mesh lists
    Own(0x7000, 0x8000), Own(0x5000, 0x5001), Own(0x5001, 0x28000), Own(0x5001, 0x28010), Own(0x5001, 0x34000),
    // Motion
    Own(0x18000, 0x19000), Float(0x18000, 0x18001), Rule(0x18000, 0x18002, E, kUidChannel), Float(0x18000, 0x18003),
    Rule(0x18000, 0x50008, F, kMotionItems),
    // ModelMotion
    {0x21000, 0x22000, E, Blame::kOwnType, nullptr, 1}, Own(0x21000, 0x27000),
    // CameraMotion
    Float(0x25000, 0x13001), Float(0x25000, 0x13002), Float(0x25000, 0x13006), Float(0x25000, 0x13003),
    Float(0x25000, 0x13004), Float(0x25000, 0x13005),
    // LightMotion
    Float(0x26000, 0x15010), Float(0x26000, 0x13001), Float(0x26000, 0x15001), Float(0x26000, 0x15002),
    Float(0x26000, 0x15003), Float(0x26000, 0x15004), Float(0x26000, 0x15005), Float(0x26000, 0x15006),
    Float(0x26000, 0x15007), Float(0x26000, 0x15008), Float(0x26000, 0x10002),
    // MaterialAnimation
    Float(0x23000, 0x9003), Float(0x23000, 0x50030), Float(0x23000, 0x50032), Float(0x23000, 0x50031),
    Float(0x23000, 0x9004),
    // TextureAnimation
    Float(0x24000, 0x10005), Float(0x24000, 0x10006), Float(0x24000, 0x10009), Float(0x24000, 0x10010),
    Float(0x24000, 0x10007), Float(0x24000, 0x10008), Rule(0x24000, 0x24001, E, kIdKeys), Float(0x24000, 0x10018),
    // FCurve
    Rule(0x60000, 0x50034, F, kKeyLists), Own(0x60000, 0x61000),
    // Material, Texture, Picture, CustomShader, MaterialCluster
    Own(0x9000, 0x10000), EveryOwn(0x9000, 0x23000), Own(0x9000, 0x500000),
    Own(0x10000, 0x16100), EveryOwn(0x10000, 0x24000), Own(0x10000, 0x500000),
    Own(0x16000, 0x500000), Own(0x107000, 0x500000), Own(0x33000, 0x10000), Own(0x33000, 0x500000),
    // MorphTarget (refusals name its own index), ShapeKey
    {0x27000, 0x4003, F, Blame::kOwnTypeAndIndex, nullptr, 1}, {0x27000, 0x9013, F, Blame::kOwnTypeAndIndex, nullptr, 1},
    {0x27000, 0x9015, F, Blame::kOwnTypeAndIndex, nullptr, 1},
    Rule(0x27000, 0x7000, F, kVector3, Blame::kOwnTypeAndIndex), Rule(0x27000, 0x50011, F, kVector3, Blame::kOwnTypeAndIndex),
    Float(0x27000, 0x8000, Blame::kOwnTypeAndIndex),
    Own(0x22000, 0x4003), Own(0x22000, 0x9013), Own(0x22000, 0x9015), Rule(0x22000, 0x7000, F, kVector3),
    Rule(0x22000, 0x50011, F, kVector3),
    // TRSMotion, TRSMotionLayer
    Float(0x19000, 0x50012), Float(0x19000, 0x50014), Float(0x19000, 0x50016), Rule(0x19000, 0x50018, E, kQuaternionKeys),
    Float(0x20000, 0x8000),
    // Curves
    Own(0x35010, 0x35011), Own(0x35020, 0x35021), Own(0x35020, 0x35022), Rule(0x35000, 0x35001, F, kCurveData),
    // Camera, Light, Instance; IK chain roots
    Own(0x13000, 0x500000), Own(0x15000, 0x500000), Own(0x11000, 0x500000),
    Own(0x29000, 0x30000), Own(0x29100, 0x30100),
};

// The rules in order of owner type and member, for a binary search; equal
// keys keep their order in the table, so the first rule still decides.
constexpr uint64_t RuleKey(int32_t ownerType, int32_t memberId) {
    // The owner fills the high 32 bits and the member the low ones, so sorting by key sorts by
    // owner first: 0x4000 with 0x5000 gives 0x0000400000005000. The member goes through uint32_t
    // first, or a negative id would be sign-extended over the owner's half.
    return (uint64_t(uint32_t(ownerType)) << 32) | uint32_t(memberId);
}

constexpr size_t kRuleCount = sizeof kLinkRules / sizeof kLinkRules[0];

// Two parallel arrays: rules[i] is the position in kLinkRules of the rule whose key is keys[i].
// Both must be moved together when sorting.
struct RuleIndex {
    uint64_t keys[kRuleCount];
    uint16_t rules[kRuleCount];
};

// An insertion sort that runs in the compiler, so its quadratic cost is not paid at run time.
constexpr RuleIndex SortedRules() {
    RuleIndex index{};
    for (size_t i = 0; i < kRuleCount; ++i) {
        const uint64_t key = RuleKey(kLinkRules[i].ownerType, kLinkRules[i].memberId);
        size_t at = i;
        // The strict comparison stops at an equal key, which leaves a later duplicate behind the
        // earlier one. With >= the order of duplicates would turn round and the last rule would
        // win.
        for (; at > 0 && index.keys[at - 1] > key; --at) {
            index.keys[at] = index.keys[at - 1];
            index.rules[at] = index.rules[at - 1];
        }
        index.keys[at] = key;
        index.rules[at] = uint16_t(i);
    }
    return index;
}

// Being constexpr, the index is complete before any dynamic initialisation, so a lookup from
// another static object's constructor finds it ready.
constexpr RuleIndex kRuleIndex = SortedRules();
// Positions are narrowed to uint16_t in SortedRules; a longer table would wrap round and point at
// the wrong rules.
static_assert(kRuleCount <= UINT16_MAX);

// Finds the lowest position whose key is not below the one sought, hence the first of several
// equal keys. When the key is above all the others, low ends at kRuleCount, and the bound test
// before the last comparison keeps it from reading past the array.
const LinkRule* SearchLinkRule(uint64_t key) {
    size_t low = 0, high = kRuleCount;
    while (low < high) {
        const size_t mid = (low + high) / 2;
        if (kRuleIndex.keys[mid] < key) low = mid + 1;
        else high = mid;
    }
    return low < kRuleCount && kRuleIndex.keys[low] == key ? &kLinkRules[kRuleIndex.rules[low]] : nullptr;
}

// The first rule for the owner type and member, null without one. Handles
// are set in turns on a few members (corners and their layers): the
// answers are kept in a small table by key, a miss searching again.
const LinkRule* FindLinkRule(int32_t ownerType, int32_t memberId) {
    // An unused slot has a key of all ones, which belongs to no rule. Even a request with both ids
    // at -1, the one pair that matches it, correctly gets null.
    struct Answer {
        uint64_t key = ~uint64_t{0};
        const LinkRule* rule = nullptr;
    };
    // Each key has one slot, and a colliding key simply replaces the former answer. Null answers
    // are stored too, so members without a rule are not searched for again while they keep their
    // slot.
    static Answer answers[64];
    const uint64_t key = RuleKey(ownerType, memberId);
    // Many ids have zeros in their low six bits, so the shifts bring higher bits down into the
    // slot number. For owner 0x5001 the members 0x28000, 0x28010 and 0x34000 land in slots 57, 41
    // and 1, and alternating between these layers evicts nothing.
    Answer& answer = answers[(uint32_t(ownerType) ^ (uint32_t(ownerType) >> 9) ^ uint32_t(memberId) ^
                              (uint32_t(memberId) >> 11)) & 63];
    if (answer.key != key) answer = Answer{key, SearchLinkRule(key)};
    return answer.rule;
}

// On the class typeId, a request for the member asked is answered by the member served.
struct Alias {
    int32_t typeId;
    int32_t asked;
    int32_t served;
};

constexpr Alias kAliases[] = {
    {0x9015, 0x50006, 0x200000},   // TexCoord value
    {0x9013, 0x50006, 0x15010},    // VertexColor colours
    {0x28010, 0x15010, 0x9013},    // VertexColorLayer
    {0x28010, 0x50006, 0x9013},
    {0x28000, 0x50006, 0x9015},    // UVLayer
    {0x28000, 0x200000, 0x9015},
    {0x5000, 0x50011, 0x5002},     // Polygon normal
    {0x16000, 0x50001, 0x16001},   // Picture name: its file name
    {0x10000, 0x200000, 0x28000},  // Texture UV layer
    {0x35010, 0x35003, 0x35011},   // FreeformCurve control points
    {0x35020, 0x35003, 0x35021},   // NURBSCurve control points
    {0x35020, 0x35004, 0x35022},   // NURBSCurve knots
    {0x35022, 0x50006, 0x35004},   // knot list: the current knot
    {0x102000, 0x50000, 0x50034},  // ID, UID and typical UID key lists: a key's value
    {0x105000, 0x50000, 0x50034},
    {0x106000, 0x50000, 0x50034},
};

// Classes whose name splits into base and attribute parts on request.
bool HasNameParts(int32_t typeId) {
    switch (typeId) {
    case kSceneType: case kObjectType: case kNodeType: case 0x9015: case 0x9013: case 0x4003:
    case kMaterialType: case 0x10000: case 0x33000: case 0x27000: case 0x20000: case 0x500000: case 0x500001:
        return true;
    // A picture (0x16000) is not among the classes above, so a request for its name parts falls
    // through GetClassValue to the caller.
    default:
        return false;
    }
}

// Reads the first handle straight from the element's storage. The result is null when the class
// has no such member, when the member is no handle, when it has no address, or when the handle is
// empty. It is a borrowed pointer: no reference is added here, and the callers cast it to the type
// they need.
IRef* HandleMember(Element& element, int32_t memberId) {
    CParameter* p = element.GetClassInfo()->FindParameter(memberId);
    if (!p || p->GetValueType() != Value::kHandle) return nullptr;
    unsigned char* at = element.GetMemberAddress(p);
    return at ? *reinterpret_cast<IRef**>(at) : nullptr;
}

// The first node of an object's node list (null without one).
NodeElm* NodesOf(IRef* object) {
    // A dynamic_cast of a null pointer yields null, so an empty object passes through both casts
    // without a separate test.
    auto* element = dynamic_cast<Element*>(object);
    return element ? dynamic_cast<NodeElm*>(HandleMember(*element, kNodeType)) : nullptr;
}

// Nodes of an object carrying an item of the kind asked for by member id.
bool CountItemsOf(IRef* object, int32_t memberId, int32_t* result) {
    static constexpr int32_t kBones[] = {0x12000, 0x31000, 0x31100};
    // The member id is also the item type, so the parameter itself serves as a list of one; it
    // outlives the CountItems call below.
    const int32_t* types = &memberId;
    int32_t count = 1;
    switch (memberId) {
    case 0x4000: case 0x11000: case 0x13000: case 0x15000: case 0x35000:
        break;
    // A request for bones covers three classes at once: Bone, SI_Bone and XSI_Bone.
    case 0x12000:
        types = kBones;
        count = 3;
        break;
    default:
        return false;
    }
    // The nodes are fetched after the switch, so an id that is not an item kind costs no casts and
    // leaves the result untouched.
    NodeElm* nodes = NodesOf(object);
    *result = nodes ? nodes->CountItems(types, count) : 0;
    return true;
}

// Position i of the list a linked element belongs to.
IRef* ListAt(StdListElm* element, int32_t i) {
    // An element without a vector stands alone and counts as a list of one: position 0 is the
    // element itself, any other position is null.
    if (StdListVector* vector = element->GetVector()) return vector->At(i);
    return i == 0 ? element->GetSelf() : nullptr;
}

// Frame span of the object's node motions, whole frames.
int32_t FrameSpan(IRef* object) {
    // Takes the earliest start and the latest end over the nodes and drops the fraction: ranges 0
    // to 10.5 and 5 to 30.75 give 30. Without nodes, or without a motion range on any of them, the
    // span is 0.
    NodeElm* nodes = NodesOf(object);
    if (!nodes) return 0;
    float lowest = 0.0f, highest = 0.0f;
    // Marks that no range has been seen yet. Without it the initial zeros would take part, and a
    // single motion from 10 to 40 would give 40 instead of 30.
    bool first = true;
    for (int32_t i = 0; i < nodes->GetCount(); ++i) {
        auto* node = dynamic_cast<NodeElm*>(ListAt(nodes, i));
        float start = 0.0f, end = 0.0f;
        if (node && node->GetMotionRange(&start, &end)) {
            lowest = first || start < lowest ? start : lowest;
            highest = first || end > highest ? end : highest;
            first = false;
        }
    }
    return static_cast<int32_t>(std::trunc(highest - lowest));
}

// Adds up the textures of each material in the object's list. A texture handle that is no list
// counts as one, and an empty handle adds nothing.
int32_t TextureCount(Element& object) {
    auto* materials = dynamic_cast<StdListElm*>(HandleMember(object, kMaterialType));
    if (!materials) return 0;
    int32_t total = 0;
    for (int32_t i = 0; i < materials->GetCount(); ++i) {
        auto* material = dynamic_cast<Element*>(ListAt(materials, i));
        IRef* textures = material ? HandleMember(*material, kTextureMember) : nullptr;
        if (auto* list = dynamic_cast<IBaseList*>(textures)) total += list->GetCount();
        else if (textures) total += 1;
    }
    return total;
}

// Keeps the number type the caller put into the value: unsigned stays unsigned, anything else
// becomes a signed number. GetObjectValue calls it for numeric requests only.
void Answer(Value& value, int32_t number) {
    if (value.GetType() == Value::kUint32) value.Assign(Value(static_cast<uint32_t>(number)));
    else value.Assign(Value(number));
}

// The type the value has on entry is part of the question: with a number type the member id asks
// for a count or a span, otherwise for a neighbour in the chain. A combination that matches
// neither returns false with value and code unchanged.
bool GetObjectValue(Element& element, int32_t memberId, Value& value, int32_t* code) {
    const bool asNumber = value.GetType() == Value::kSint32 || value.GetType() == Value::kUint32;
    IRef* self = element.GetRef();
    auto* linked = dynamic_cast<StdListElm*>(self);
    int32_t number = 0;
    // The condition has already filled number, so this branch needs no body and goes on to the
    // common answer below.
    if (asNumber && CountItemsOf(self, memberId, &number)) {
    } else if (asNumber && memberId == kTextureMember) {
        number = TextureCount(element);
    } else if (asNumber && memberId == kFrameMember) {
        number = FrameSpan(self);
    } else if (!asNumber && linked && (memberId == kNextMember || memberId == kPrevMember)) {
        // The step is taken from this element: 1 for the next object, -1 for the previous.
        // Whatever At returns is stored, and the call counts as a success.
        IRef* neighbour = linked->At(memberId == kNextMember ? 1 : -1);
        value.Assign(Value(neighbour));
        *code = ZQR_SUCCESS;
        return true;
    } else {
        return false;
    }
    Answer(value, number);
    *code = ZQR_SUCCESS;
    return true;
}

bool GetSceneValue(Element& element, int32_t memberId, Value& value, int32_t* code) {
    if (value.GetType() != Value::kSint32 || (memberId != 0x13000 && memberId != 0x15000)) return false;
    int32_t total = 0;
    auto* objects = dynamic_cast<StdListElm*>(HandleMember(element, kObjectType));
    // The null test stands in the loop condition, so a scene without objects skips the loop and
    // answers 0.
    for (int32_t i = 0; objects && i < objects->GetCount(); ++i) {
        int32_t n = 0;
        // The return value can be ignored, since the test at the top lets through two ids that
        // CountItemsOf accepts. With n set to 0 for each object, nothing carries over from the one
        // before.
        CountItemsOf(ListAt(objects, i), memberId, &n);
        total += n;
    }
    value.Assign(Value(total));
    *code = ZQR_SUCCESS;
    return true;
}

// A camera's or light's animation is the item of its node's motion; it holds
// none of its own. Always succeeds, with an empty handle when there is none.
int32_t GetItemMotion(Element& element, Value& value) {
    IRef* motion = nullptr;
    // The way leads from the item up to its node, to the node's motion (0x18000), and to that
    // motion's item (0x50008). A link missing anywhere leaves the next cast null, so item stays
    // null.
    if (auto* node = dynamic_cast<Element*>(element.GetRef()->FindAncestor(kNodeType)))
        motion = HandleMember(*node, kMotionMember);
    IRef* item = nullptr;
    if (auto* motionElement = dynamic_cast<Element*>(motion)) item = HandleMember(*motionElement, kItemMember);
    value.Assign(Value(item));
    return ZQR_SUCCESS;
}

}  // namespace

// One step through the table: the served id is not looked up again. TexCoord asked for 0x50006
// gives 0x200000. The value 0 can mean no alias because no row serves member 0.
int32_t MemberAlias(int32_t typeId, int32_t memberId) {
    for (const Alias& a : kAliases)
        if (a.typeId == typeId && a.asked == memberId) return a.served;
    return 0;
}

int32_t CheckClassLink(Element& element, CParameter* parameter, const Value& value) {
    const int32_t type = element.GetRef()->GetType();
    const int32_t memberId = parameter->GetMemberId();
    if (const LinkRule* found = FindLinkRule(type, memberId)) {
        const LinkRule& rule = *found;
        // The fallback points into the rule itself, which lies in a static table, so the pointer
        // stays valid for the check below.
        const int32_t* types = rule.types ? rule.types : &rule.memberId;
        const bool accepted = rule.check == Check::kFirst ? element.CheckHandleComponent(value, 0, types, rule.count)
                                                          : element.CheckHandleValue(value, types, rule.count);
        if (accepted) return ZQR_SUCCESS;
        if (rule.blame != Blame::kOffender)
            return Error::Instance().Report(ZQR_ERR_SET_HANDLE_TYPE, type,
                                            rule.blame == Blame::kOwnTypeAndIndex ? element.GetListIndex() : 0,
                                            static_cast<uint32_t>(memberId));
        // Ref is read only from a value that is a handle; for other value types the report carries
        // 0 as the offending type. A material put into a node's item member reports member
        // 0x50008, the node's list index and type 0x9000.
        IRef* offender = value.GetType() == Value::kHandle ? value.Ref(0) : nullptr;
        return Error::Instance().Report(ZQR_ERR_SET_HANDLE_TYPE, memberId, element.GetListIndex(),
                                        static_cast<uint32_t>(offender ? offender->GetType() : 0));
    }
    return ZQR_SUCCESS;
}

bool GetClassValue(Element& element, int32_t memberId, Value& value, int32_t* code) {
    const int32_t type = element.GetRef()->GetType();
    // The name parts come first because scenes and objects have them too: the class functions
    // below return at once and know nothing of these ids.
    if ((memberId == kAttributeNameMember || memberId == kBaseNameMember) && HasNameParts(type)) {
        *code = memberId == kAttributeNameMember ? element.GetAttributeName(value) : element.GetBaseName(value);
        return true;
    }
    if (type == kObjectType) return GetObjectValue(element, memberId, value, code);
    if (type == kSceneType) return GetSceneValue(element, memberId, value, code);
    if ((type == kCameraType || type == kLightType) && memberId == kMotionMember) {
        *code = GetItemMotion(element, value);
        return true;
    }
    return false;
}

bool SetClassValue(Element& element, int32_t memberId, const Value& value, int32_t* code) {
    // The member first: it settles nearly every call without asking the type.
    if ((memberId != kNextMember && memberId != kPrevMember) || value.GetType() != Value::kHandle ||
        element.GetRef()->GetType() != kObjectType)
        return false;
    // Objects are linked one after another: the casts by their classes.
    auto* self = CachedCast<StdListElm>(element.GetRef());
    if (!self) return false;
    // An empty handle is no error here: it gives a null list, which goes on to InsertListAt. Only
    // an object that exists but is no list is refused.
    IRef* other = value.Ref(0);
    auto* list = CachedCast<IBaseList>(other);
    // A next object goes in behind this one, a previous one takes this one's place in front of it:
    // at index 3 that means position 4 or position 3.
    const int32_t position = self->GetIndex() + (memberId == kNextMember ? 1 : 0);
    if (other && !list)
        *code = Error::Instance().Report(ZQR_ERR_SET_HANDLE_TYPE, kObjectType, self->GetIndex(),
                                         static_cast<uint32_t>(other->GetType()));
    else
        *code = self->InsertListAt(position, list);
    return true;
}

}  // namespace ZQR_CORE
