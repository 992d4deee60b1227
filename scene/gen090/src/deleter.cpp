// Deletion in two passes: first every element reachable through owning links
// is visited and its texts and storage collected, then everything is freed.
// Nothing is read after it is freed, and storage linked twice is freed once.
#include "deleter.h"

#include <vector>

#include "lists.h"
#include "memory.h"
#include "pointer_set.h"
#include "records.h"
#include "schema.h"

namespace zqr090 {
namespace {

bool NodeMayHold(int32_t type) {
    switch (type) {
        case 0x4000: case 0x15000: case 0x16000: case 0x17000: case 0x18000:
        case 0x41000: case 0x42000: case 0x43000: case 0x44000:
            return true;
        default:
            return false;
    }
}

class Deleter {
 public:
    explicit Deleter(bool byModule) : byModule_(byModule) {}

    // Elements of h; `skipLink` is a link member not to follow from them.
    void Visit(ZQR090_HANDLE h, int32_t start, int32_t count, uint32_t skipLink, bool recursive,
               std::vector<void*>* records) {
        const TypeRow* row = FindType(h.itemType);
        if (!row) return;
        if (h.layout == kListLayout) {
            ElementAt(&h, start);
            auto* node = static_cast<ListNode*>(h.cursor);
            for (int32_t i = 0; i < count && node; ++i, node = node->next) VisitRecord(*row, node->record, skipLink, recursive, records);
        } else {
            for (int32_t i = start; i < start + count; ++i)
                VisitRecord(*row, ArrayElement(h, row->elementSize, i), skipLink, recursive, records);
        }
    }

    // Storage the caller frees itself; never queued again.
    void Mark(const ZQR090_HANDLE& h) { seen_.insert(h.layout == kListLayout ? h.first : h.data); }

    // Deletes a whole handle's elements and storage.
    void Add(const ZQR090_HANDLE& h) {
        const void* storage = h.layout == kListLayout ? h.first : h.data;
        if (!storage || !seen_.insert(storage)) return;
        work_.push_back(h);
    }

    int Run() {
        while (!work_.empty()) {
            ZQR090_HANDLE h = work_.back();
            work_.pop_back();
            const void* storage = h.layout == kListLayout ? h.first : h.data;
            // Storage that is not a tracked block (an element inside another
            // array) is still visited; freeing it answers 2 as a stray block does.
            if (h.layout == kListLayout && !IsTracked(storage)) {
                result_ = result_ ? result_ : 2;
                continue;
            }
            Visit(h, 0, h.count, 0, true, nullptr);
            storage_.push_back(h);
        }
        for (void* text : texts_)
            if (int r = Free(text); r && !result_) result_ = r;
        for (ZQR090_HANDLE& h : storage_) {
            if (FindType(h.itemType) == nullptr && h.layout != kListLayout) {
                if (int r = Free(h.data); r && !result_) result_ = r;
                continue;
            }
            if (int r = FreeStorage(&h); r && !result_) result_ = r;
        }
        texts_.clear();
        storage_.clear();
        return result_;
    }

 private:
    void VisitRecord(const TypeRow& row, void* record, uint32_t skipLink, bool recursive, std::vector<void*>* records) {
        if (records) records->push_back(record);
        for (uint32_t m = 0; m < row.owningCount; ++m) {
            const Member& member = *row.owning[m];
            if (member.valueType == kName) {
                if (void* text = PointerSlot(record, member)) texts_.push_back(text);
                continue;
            }
            if (!recursive || IsBackLink(member.id) || member.id == skipLink) continue;
            for (int32_t n = 0; n < member.components; ++n) {
                if (!PointerSlot(record, member, n)) continue;
                ZQR090_HANDLE linked = LinkedHandle(record, row.itemType, member, n);
                if (byModule_ && member.id == id::kNodeItemPtr) {
                    if (linked.itemType == 0) linked.itemType = id::kModel;  // an untyped node item is a model
                    if (!NodeMayHold(linked.itemType)) {
                        if (!result_) result_ = 13;
                        continue;
                    }
                }
                Add(linked);
            }
        }
    }

    bool byModule_;
    std::vector<ZQR090_HANDLE> work_, storage_;
    std::vector<void*> texts_;
    PointerSet seen_;
    int result_ = 0;
};

}  // namespace

void DeleteRange(ZQR090_HANDLE* h, int32_t start, int32_t count, bool recursive) {
    if (!h || IsEmpty(*h)) return;
    if (start == -1) start = 0;
    if (count == -1) count = h->count - start;
    if (start < 0 || count <= 0 || start >= h->count) return;
    if (count > h->count - start) count = h->count - start;
    const bool whole = start == 0 && count == h->count;
    Deleter deleter(false);
    deleter.Mark(*h);
    std::vector<void*> records;
    deleter.Visit(*h, start, count, 0, recursive, &records);
    deleter.Run();
    if (whole) {
        FreeStorage(h);
        return;
    }
    // The elements stay: their texts and owning links must not dangle.
    const TypeRow& row = *FindType(h->itemType);
    for (void* record : records) {
        for (int32_t m = 0; m < row.memberCount; ++m) {
            const Member& member = row.members[m];
            if (member.valueType == kName) PointerSlot(record, member) = nullptr;
            if (member.valueType == kLink && recursive && !IsBackLink(member.id))
                for (int32_t n = 0; n < member.components; ++n) StoreLink(record, row.itemType, member, n, ZQR090_HANDLE{});
        }
    }
}

int DeleteModule(const ZQR090_HANDLE& h, bool keepChain) {
    Deleter deleter(true);
    uint32_t skip = 0;
    if (keepChain && h.itemType == id::kObject) skip = id::kNextObject;
    if (keepChain && h.itemType == id::kNode) skip = id::kSiblingPtr;
    if (!FindType(h.itemType)) {  // user data: a block of its own
        deleter.Add(h);
        return deleter.Run();
    }
    deleter.Mark(h);
    deleter.Visit(h, 0, h.count, skip, true, nullptr);
    ZQR090_HANDLE self = h;
    const int visited = deleter.Run();
    const int freed = FreeStorage(&self);
    return visited ? visited : freed;
}

}  // namespace zqr090
