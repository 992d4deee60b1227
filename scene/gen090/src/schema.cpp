// Lays the schema's records out for this machine and indexes types and members.
//
// Numbers keep 4-byte slots; text and link slots hold pointers and so take
// pointer size. Item types are multiples of 0x1000 and member numbers are
// small, so both lookups are plain array indexing.
#include <algorithm>
#include <array>
#include <vector>

#include "schema.h"

namespace zqr090 {
namespace {

struct TypeIndex {
    TypeRow row{};
    std::vector<Member> members;
    std::vector<const Member*> byNumber;                   // member id & 0xFFF
    std::vector<const Member*> owning, defaults;
    std::vector<std::pair<uint32_t, const Member*>> shared;  // few per type
};

struct Index {
    std::vector<TypeIndex> types;
    std::array<const TypeIndex*, kTypeSlots> bySlot{};
    std::array<const TypeRow*, kTypeSlots> rowBySlot{};
};

uint32_t AlignUp(uint32_t value, uint32_t align) { return (value + align - 1) / align * align; }

Index Build() {
    Index index;
    size_t count = 0;
    const TypeDef* defs = SchemaDefs(&count);
    index.types.resize(count);
    for (size_t t = 0; t < count; ++t) {
        const TypeDef& def = defs[t];
        TypeIndex& ti = index.types[t];
        uint32_t offset = 0, nameOffset = 0, highest = 0;
        for (int32_t m = 0; m < def.memberCount; ++m) {
            const MemberDef& md = def.members[m];
            Member member{md.id, md.valueType, md.components, 0, md.defaultValue, md.link, md.shared};
            if (md.valueType == kAttribute || md.valueType == kBase) {
                member.offset = nameOffset;  // a view of the full name's slot
            } else {
                const uint32_t slot = SlotBytes(md.valueType);
                offset = AlignUp(offset, slot);
                member.offset = offset;
                if (md.valueType == kName) nameOffset = offset;
                offset += slot * static_cast<uint32_t>(md.components);
            }
            highest = std::max(highest, md.id & 0xFFFu);
            ti.members.push_back(member);
        }
        ti.byNumber.assign(highest + 1, nullptr);
        for (const Member& m : ti.members) {
            ti.byNumber[m.id & 0xFFFu] = &m;
            if (m.shared) ti.shared.emplace_back(m.shared, &m);
            if (m.valueType == kName || m.valueType == kLink) ti.owning.push_back(&m);
            if (m.defaultValue) ti.defaults.push_back(&m);
        }
        ti.row = {def.itemType,
                  def.layout,
                  AlignUp(offset, sizeof(void*)),
                  ti.members.data(),
                  static_cast<int32_t>(ti.members.size()),
                  ti.byNumber.data(),
                  static_cast<uint32_t>(ti.byNumber.size()),
                  ti.owning.data(),
                  static_cast<uint32_t>(ti.owning.size()),
                  ti.defaults.data(),
                  static_cast<uint32_t>(ti.defaults.size())};
        index.bySlot[static_cast<size_t>(def.itemType >> 12)] = &ti;
        index.rowBySlot[static_cast<size_t>(def.itemType >> 12)] = &ti.row;
    }
    return index;
}

const Index& TheIndex() {
    static const Index index = Build();
    return index;
}

// Built while the library loads; a lookup from another initialiser that runs
// first takes the slow road.
struct Publish {
    Publish() { g_typeBySlot = TheIndex().rowBySlot.data(); }
} g_publish;

}  // namespace

const TypeRow* const* g_typeBySlot = nullptr;

const TypeRow* FindTypeSlow(int32_t itemType) {
    if (itemType <= 0 || (itemType & 0xFFF) != 0 || (itemType >> 12) >= kTypeSlots) return nullptr;
    return TheIndex().rowBySlot[static_cast<size_t>(itemType >> 12)];
}

namespace {
const TypeIndex* IndexOf(const TypeRow& row) {
    return TheIndex().bySlot[static_cast<size_t>(row.itemType >> 12)];
}
}  // namespace

const Member* FindShared(const TypeRow& row, uint32_t shared) {
    for (const auto& [id, member] : IndexOf(row)->shared)
        if (id == shared) return member;
    return nullptr;
}

size_t TypeCount() { return TheIndex().types.size(); }

const TypeRow& TypeAt(size_t i) { return TheIndex().types[i].row; }

}  // namespace zqr090
