/*
 * Keeps the ownership links between scene items, the pointer arrays behind lists, and the lists
 * themselves. An owner holds an item in a field and the item remembers that field, so a dying item
 * can null it. A list has no head object: its elements share one RefArray, which holds their
 * pointers and the list's owner, and a lone element may have no array yet. Lookups by ID go
 * through FindPosition, which builds an index on demand; a change to an ID or to the array must
 * update or drop that index.
 */
#include "ref.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "error.h"

namespace ZQR_CORE {

// ---- Ref -------------------------------------------------------------------

OwnedRef::~OwnedRef() { OwnedRef::Detach(); }

// Records the link on the item's side only; the caller stores the item in *slot itself, as SetLink
// and CloneLink do.
void OwnedRef::SetOwner(Ref* owner, Ref** slot) {
    owner_ = owner;
    ownerSlot_ = slot;
}

// Nulls the owner's field as well, so afterwards neither side points at the other. The destructor
// runs this, so deleting an item leaves no dangling pointer in that field.
void OwnedRef::Detach() {
    owner_ = nullptr;
    if (ownerSlot_) *ownerSlot_ = nullptr;
    ownerSlot_ = nullptr;
}

Ref* Ref::FindOwnerOfType(int32_t itemType) const {
    // The search starts at the owner, so an item does not find itself; reaching the top without a
    // match gives null.
    Ref* p = GetOwner();
    while (p && p->GetType() != itemType) p = p->GetOwner();
    return p;
}

bool Ref::HoldsAngleKeys(const Ref*) const { return false; }

bool Ref::GetFrameRange(float*, float*) const { return false; }

int32_t ElementCount(const Ref* item) {
    if (!item) return 0;
    if (auto* list = dynamic_cast<const List*>(item)) return list->Count();
    return 1;
}

// Puts an item into an owner's field, or empties the field when item is null. The type is checked
// before anything changes, so a refused item leaves the old link intact. The former item is
// released, not deleted.
int SetLink(Ref* owner, Ref*& field, Ref* item, const int32_t* accepted, size_t acceptedCount) {
    if (item && std::find(accepted, accepted + acceptedCount, item->GetType()) == accepted + acceptedCount) {
        Report(ZQR_ERR_SET_HANDLE_TYPE, owner->GetType(), 0, static_cast<uint32_t>(item->GetType()));
        return ZQR_ERR_SET_HANDLE_TYPE;
    }
    if (field && field != item) {
        // Release the former item from this field so its later death cannot
        // clear the field under the new one.
        Ref* old = field;
        if (old->GetOwner() == owner) old->Detach();
        field = nullptr;
    }
    if (item) {
        // An item has one owner at a time: being set here empties the field that held it before.
        // Setting the same item again skips this.
        if (item->GetOwner() && field != item) item->Detach();
        field = item;
        item->SetOwner(owner, &field);
    } else {
        field = nullptr;
    }
    return 0;
}

// The field is overwritten without a delete, so it must not hold an item that this owner still has
// to free. It stays null when the source is null or cannot be cloned.
void CloneLink(Ref* owner, Ref*& field, const Ref* source) {
    field = nullptr;
    if (!source) return;
    Ref* copy = source->Clone();
    if (!copy) return;
    field = copy;
    copy->SetOwner(owner, &field);
}

void DeleteLink(Ref*& field) {
    if (!field) return;
    // The destructor can null the field through the stored slot while the delete runs. The local
    // copy does not depend on that, and the last line covers an item that had no slot.
    Ref* item = field;
    delete item;
    field = nullptr;
}

// ---- RefArray --------------------------------------------------------------

struct RefArray::IdIndex {
    struct Slot {
        int32_t id;
        uint32_t positionPlus1;  // 0: empty slot
    };
    Slot* table = nullptr;
    uint32_t tableSize = 0;  // power of two
    // Kept at no more than half of tableSize, which guarantees Probe an empty slot to stop at.
    uint32_t tableUsed = 0;
    // Cleared by a change the index cannot follow; the table memory stays for the next build.
    bool valid = false;
    bool duplicates = false;
    // IDs that run on from the first element's ID need no table: the position
    // is the ID minus the first one.
    bool consecutive = false;
    int32_t firstId = 0;

    Slot* Probe(int32_t id) const;
};

RefArray* RefArray::Make(int32_t itemType, uint32_t capacity) {
    // The class already contains one slot, so an inline array of 4 asks for three more pointers.
    // Above kInlineLimit a single inline slot is made and Reserve sets up an outside block.
    const uint32_t inlineSlots = capacity <= kInlineLimit ? std::max(capacity, 1u) : 1u;
    void* memory = AllocateObject(sizeof(RefArray) + (inlineSlots - 1) * sizeof(Ref*));
    if (!memory) return nullptr;
    auto* array = ::new (memory) RefArray(itemType, inlineSlots);
    array->Reserve(capacity);  // on failure the array stays as small as it was made
    return array;
}

// Frees the array's own memory, not the elements. The index pointer lives in the outside block, so
// the block has to go last.
RefArray::~RefArray() {
    if (!external_) return;
    zqMemContext* home = Home();
    if (IdIndex* index = IndexSlot()) {
        zqMemFree(home, index->table);
        zqMemFree(home, index);
    }
    zqMemFree(home, OutsideBlock());
}

Ref* RefArray::Clone() const {
    RefArray* copy = Make(GetType(), count_);
    if (!copy || copy->capacity_ < count_) return copy;
    // Empty entries are copied as empty, so positions stay the same; an element whose clone fails
    // leaves an empty entry too.
    for (uint32_t i = 0; i < count_; ++i) {
        Ref* item = At(i);
        copy->Data()[copy->count_++] = item ? item->Clone() : nullptr;
    }
    return copy;
}

Ref* RefArray::NewInstance() const { return Make(0, 0); }

bool RefArray::ReserveGrowing(uint64_t needed) {
    if (needed <= capacity_) return true;
    // Grows by 16 or by doubling, whichever is more: from 10 to 26, from 100 to 200. The sums are
    // done in 64 bits so they cannot wrap, and the result is capped at kMaxCapacity.
    const uint64_t wanted = std::max({needed, uint64_t(capacity_) + 16, uint64_t(capacity_) * 2});
    return needed <= kMaxCapacity && Reserve(static_cast<uint32_t>(std::min<uint64_t>(wanted, kMaxCapacity)));
}

bool RefArray::Reserve(uint32_t capacity) {
    if (capacity <= capacity_) return true;
    if (capacity > kMaxCapacity) return false;
    const auto bytes = static_cast<uint32_t>((capacity + kOutsideWords) * sizeof(Ref*));
    if (external_) {
        auto* block = static_cast<Ref**>(zqMemRealloc(Home(), OutsideBlock(), bytes));
        if (!block) return false;
        outside_ = block + kOutsideWords;
        std::fill(outside_ + capacity_, outside_ + capacity, nullptr);
    } else {
        // The first move out of the object. The block's first word holds its context and the
        // second the index pointer; the entries begin after kOutsideWords words.
        zqMemContext* home = ObjectContext(this);
        auto* block = static_cast<Ref**>(zqMemAlloc(home, bytes));
        if (!block) return false;
        Ref** entries = block + kOutsideWords;
        *reinterpret_cast<zqMemContext**>(block) = home;
        block[1] = nullptr;  // no index yet
        std::copy(Inline(), Inline() + count_, entries);
        std::fill(entries + count_, entries + capacity, nullptr);
        outside_ = entries;
        external_ = 1;
    }
    capacity_ = capacity;
    return true;
}

void RefArray::InvalidateIndex() {
    if (IdIndex* index = Index()) index->valid = false;
}

// Forgets the elements without deleting them, which MoveElements relies on.
void RefArray::Clear() {
    std::fill(Data(), Data() + count_, nullptr);
    count_ = 0;
    InvalidateIndex();
}

Ref** RefArray::Erase(Ref** position) {
    if (!count_) return position;
    Ref** data = Data();
    // With 5 entries and position 1, three pointers slide down and the last slot is nulled. The
    // element taken out is not deleted.
    std::memmove(position, position + 1, static_cast<size_t>(data + count_ - (position + 1)) * sizeof(Ref*));
    data[--count_] = nullptr;
    InvalidateIndex();
    return position;
}

void RefArray::PutAt(Ref* item, uint32_t index) {
    Data()[index] = item;
    ++count_;
    InvalidateIndex();
}

namespace {

// Order in which the search meets position p (0 first), so an index can give
// the same answer as the search when IDs repeat.
uint64_t SearchRank(uint32_t p, uint32_t guess, uint32_t n) {
    if (p == guess) return 0;
    // Steps back from the guess, wrapping at the front. With n = 10, guess 4 and p = 2, back is 2
    // and the ranks are 7, 8 and 24, so LinearFind meets p at its seventh test.
    const uint64_t back = (uint64_t(guess) + n - p) % n;
    const uint64_t rg = 1 + 3 * back;
    const uint64_t rf = 2 + 3 * uint64_t(p);
    const uint64_t rb = 3 + 3 * uint64_t(n - 1 - p);
    return std::min({rg, rf, rb});
}

uint32_t GuessFor(int32_t id, uint32_t n) {
    // The ID itself serves as the guessed position if it fits: with n = 5, ID 3 gives 3, while 7
    // and -1 give 0.
    return (id >= 0 && static_cast<uint32_t>(id) < n) ? static_cast<uint32_t>(id) : 0;
}

inline uint32_t HashId(int32_t id) { return static_cast<uint32_t>(id) * 0x9E3779B1u; }

constexpr uint32_t kLinearSearchLimit = 32;
static_assert(RefArray::kInlineLimit <= kLinearSearchLimit, "inline arrays carry no index");

}  // namespace

uint32_t RefArray::LinearFind(int32_t id, uint32_t guess) const {
    const uint32_t n = count_;
    Ref** data = Data();
    auto match = [&](uint32_t p) { return data[p] && data[p]->GetID() == id; };
    uint32_t g = guess;
    // Each step tests three places: backwards from the guess, from the front and from the back.
    // The front scan alone covers every position, so n steps prove a miss, reported as n.
    // SearchRank must mirror this order exactly.
    for (uint32_t k = 0; k < n; ++k) {
        if (match(g)) return g;
        if (match(k)) return k;
        if (match(n - 1 - k)) return n - 1 - k;
        g = g ? g - 1 : n - 1;
    }
    return n;
}

RefArray::IdIndex::Slot* RefArray::IdIndex::Probe(int32_t id) const {
    // Linear probing: a slot taken by another ID sends the search to the next one, wrapping at the
    // end. A table must exist, so callers deal with consecutive IDs first.
    const uint32_t mask = tableSize - 1;
    uint32_t i = HashId(id) & mask;
    while (table[i].positionPlus1 && table[i].id != id) i = (i + 1) & mask;
    return &table[i];
}

// Fills the cache of a const array. False means an inline array or no memory, and FindPosition
// then searches linearly. valid is set last, so a build that failed halfway is not used.
bool RefArray::BuildIndex() const {
    if (!external_) return false;  // inline arrays are short enough to search
    IdIndex* index = IndexSlot();
    if (!index) {
        void* memory = zqMemAlloc(Home(), sizeof(IdIndex));
        if (!memory) return false;
        index = IndexSlot() = ::new (memory) IdIndex();
    }
    Ref** data = Data();
    bool consecutive = count_ > 0 && data[0];
    // IDs 7, 8, 9 need just firstId = 7; an empty entry or a gap breaks the run. Comparing in 64
    // bits keeps firstId + p from overflowing near the largest ID.
    if (consecutive) {
        index->firstId = data[0]->GetID();
        for (uint32_t p = 1; p < count_ && consecutive; ++p)
            consecutive = data[p] && int64_t(data[p]->GetID()) == int64_t(index->firstId) + p;
    }
    index->consecutive = consecutive;
    if (consecutive) {
        index->duplicates = false;
        index->valid = true;
        return true;
    }
    // 33 elements want at least 66 slots, so 16 doubles up to 128.
    uint32_t size = 16;
    while (size < count_ * 2u) size <<= 1;
    if (size > index->tableSize) {
        auto* grown = static_cast<IdIndex::Slot*>(
            zqMemRealloc(Home(), index->table, size * static_cast<uint32_t>(sizeof(IdIndex::Slot))));
        if (!grown) return false;
        index->table = grown;
        index->tableSize = size;
    }
    // The whole table is cleared, not just size slots, since a larger one from an earlier build is
    // kept and Probe masks with tableSize.
    std::memset(static_cast<void*>(index->table), 0, index->tableSize * sizeof(IdIndex::Slot));
    index->tableUsed = 0;
    index->duplicates = false;
    for (uint32_t p = 0; p < count_; ++p) {
        if (!data[p]) continue;
        const int32_t id = data[p]->GetID();
        IdIndex::Slot* slot = index->Probe(id);
        if (!slot->positionPlus1) {
            slot->id = id;
            slot->positionPlus1 = p + 1;
            ++index->tableUsed;
            continue;
        }
        index->duplicates = true;
        // For a repeated ID the slot keeps the position LinearFind would meet first. With 40
        // elements and ID 5 at positions 2 and 30, the ranks are 8 and 30, so position 2 stays.
        const uint32_t guess = GuessFor(id, count_);
        if (SearchRank(p, guess, count_) < SearchRank(slot->positionPlus1 - 1, guess, count_))
            slot->positionPlus1 = p + 1;
    }
    index->valid = true;
    return true;
}

void RefArray::IndexAdded(uint32_t position) {
    IdIndex* index = Index();
    if (!index || !index->valid) return;
    Ref* added = Data()[position];
    // A run stays valid when the new ID continues it: with firstId 7, position 3 must get ID 10.
    if (index->consecutive) {
        if (!added || int64_t(added->GetID()) != int64_t(index->firstId) + position) index->valid = false;
        return;
    }
    // With repeated IDs the answer depends on the count; rebuild on demand.
    if (index->duplicates || (index->tableUsed + 1) * 2 > index->tableSize || !added) {
        index->valid = false;
        return;
    }
    const int32_t id = added->GetID();
    IdIndex::Slot* slot = index->Probe(id);
    // A second element with this ID would have to be ranked against the first, which only
    // BuildIndex does.
    if (slot->positionPlus1) {
        index->valid = false;
        return;
    }
    slot->id = id;
    slot->positionPlus1 = position + 1;
    ++index->tableUsed;
}

// Returns the element's position, or the count when the ID is absent, which is 0 for an empty
// array.
uint32_t RefArray::FindPosition(int32_t id) const {
    const uint32_t n = count_;
    if (!n) return 0;
    Ref** data = Data();
    IdIndex* index = Index();
    // A built index already ranks the guessed position first.
    if (!index || !index->valid) {
        // Trying the guess first means that IDs equal to their positions are found without
        // building an index.
        const uint32_t guess = GuessFor(id, n);
        if (data[guess] && data[guess]->GetID() == id) return guess;
        if (n <= kLinearSearchLimit || !BuildIndex()) return LinearFind(id, guess);
        index = Index();
    }
    if (index->consecutive) {
        // With firstId 7, ID 9 gives position 2; IDs below 7 give a negative number and count as
        // absent.
        const int64_t position = int64_t(id) - index->firstId;
        return position >= 0 && position < n ? static_cast<uint32_t>(position) : n;
    }
    const IdIndex::Slot* slot = index->Probe(id);
    return slot->positionPlus1 ? slot->positionPlus1 - 1 : n;
}

// ---- List ------------------------------------------------------------------

List::~List() {
    // Deleting one element deletes the whole list. The others lose their array pointer before
    // their delete, so their destructors return early instead of starting over. To delete a single
    // element of several, take it out with Remove first.
    RefArray* array = elements_;
    if (!array) return;
    elements_ = nullptr;
    for (uint32_t i = 0; i < array->GetCount(); ++i) {
        auto* e = static_cast<List*>(array->At(i));
        if (!e || e == this) continue;
        e->elements_ = nullptr;
        delete e;
    }
    array->Detach();
    delete array;
}

void List::SetID(int32_t id) {
    // The index is built from the IDs, so it is out of date as soon as one changes.
    if (elements_) elements_->InvalidateIndex();
    Ref::SetID(id);
}

void List::SetOwner(Ref* owner, Ref** slot) {
    // A lone element keeps its owner in an array of its own.
    if (!elements_ && (!(owner || slot) || !EnsureArray())) return;
    // The owner belongs to the shared array, so it holds for the whole list whichever element is
    // asked.
    elements_->SetOwner(owner, slot);
}

void List::Detach() {
    if (elements_) elements_->Detach();
}

Ref* List::FindOwnerOfType(int32_t itemType) const {
    Ref* p = GetOwner();
    while (p && p->GetType() != itemType) p = p->GetOwner();
    return p;
}

Ref* List::GetOwner() const { return elements_ ? elements_->GetOwner() : nullptr; }

namespace {

// Clone ranges in force: at most a few at once (one per nesting level of a
// clone under way).
struct CloneRange {
    const List* element;
    int32_t start;
    int32_t count;
};

std::vector<CloneRange>& CloneRanges() {
    static std::vector<CloneRange> ranges;
    return ranges;
}

const CloneRange* FindCloneRange(const List* element) {
    for (const CloneRange& r : CloneRanges())
        if (r.element == element) return &r;
    return nullptr;
}

}  // namespace

// Ranges sit in a table beside the elements, keyed by address, so a const source can be given one.
// The pair 0, 0 removes the entry; this must happen before the element dies, or a new element at
// that address would match it.
void List::SetCloneRange(int32_t start, int32_t count) const {
    auto& ranges = CloneRanges();
    auto at = std::find_if(ranges.begin(), ranges.end(), [this](const CloneRange& r) { return r.element == this; });
    if (start == 0 && count == 0) {
        if (at != ranges.end()) ranges.erase(at);
    } else if (at != ranges.end()) {
        at->start = start;
        at->count = count;
    } else {
        ranges.push_back({this, start, count});
    }
}

int32_t List::CloneStart() const {
    const CloneRange* r = FindCloneRange(this);
    return r ? r->start : 0;
}

int32_t List::CloneCount() const {
    const CloneRange* r = FindCloneRange(this);
    return r ? r->count : 0;
}

namespace {

void RenumberArray(RefArray* array) {
    for (uint32_t i = 0; i < array->GetCount(); ++i)
        if (auto* e = static_cast<List*>(array->At(i))) e->SetIndex(static_cast<int32_t>(i));
}

}  // namespace

int32_t List::Remove(int32_t index) {
    RefArray* array = elements_;
    if (!array) return ZQR_ERR_HANDLE_COUNT;
    const uint32_t n = array->GetCount();
    // -1 means this element. Other negative values become huge as unsigned and fail the range
    // check.
    const int32_t position = index == -1 ? index_ : index;
    if (static_cast<uint32_t>(position) >= n) return ZQR_ERR_HANDLE_COUNT;
    auto* e = static_cast<List*>(array->At(static_cast<uint32_t>(position)));
    array->Erase(array->Begin() + position);
    // A removed element is not deleted. If others remain, it leaves without an array; the last one
    // keeps the emptied array and frees it in its own destructor.
    if (n > 1) {
        RenumberArray(array);
        if (e) e->elements_ = nullptr;
        // The owner must not keep pointing at an element that left the list.
        Ref** slot = array->GetOwnerSlot();
        if (slot && *slot == e) *slot = array->Front();
    }
    return 0;
}

void List::CreateElements(int32_t count) {
    CreateElementsFrom(count, [this](int32_t) { return static_cast<List*>(NewInstance()); });
}

bool List::EnsureArray() {
    if (elements_) return true;
    TakeArray(RefArray::MakeHolding(GetType(), this, ObjectContext(this)));
    return elements_ != nullptr;
}

// Appends one element and returns its position, -1 when memory runs out, or just the count for
// null. The element must be alone in its old array: that array is deleted here, and other members
// would be left pointing at it.
int32_t List::Join(List* element) {
    if (!element) return elements_ ? static_cast<int32_t>(elements_->GetCount()) : 1;
    if (!EnsureArray()) return -1;
    const int32_t at = elements_->Add(element);
    if (at < 0) return -1;
    element->index_ = at;
    if (element->elements_ && element->elements_ != elements_) {
        RefArray* old = element->elements_;
        element->elements_ = nullptr;
        delete old;
    }
    element->elements_ = elements_;
    return at;
}

bool List::CopyElements(const List& source) {
    const int32_t n = source.elements_ ? static_cast<int32_t>(source.elements_->GetCount()) : 1;
    // Copies from the source element onwards, not the whole list: with 5 elements and the source
    // at index 1, first is 1 and end 5, so the new list has four. A clone count of 2 makes end 3.
    const int32_t first = std::max(source.index_, 0) + source.CloneStart();
    const int32_t cloneCount = source.CloneCount();
    int32_t end = cloneCount >= 1 ? first + cloneCount : n;
    end = std::min(end, n);
    RefArray* array = RefArray::Make(GetType(), static_cast<uint32_t>(std::max(end - first, 1)));
    if (!array) return false;
    elements_ = array;
    index_ = array->Add(this);
    if (index_ < 0) return false;
    bool ok = true;
    for (int32_t i = first + 1; i < end && source.elements_; ++i) {
        auto* x = static_cast<const List*>(source.elements_->At(static_cast<uint32_t>(i)));
        if (!x) continue;
        // The range 0, 1 makes x clone itself alone; without it each clone would bring along the
        // rest of the list again.
        x->SetCloneRange(0, 1);
        auto* copy = static_cast<List*>(x->Clone());
        x->SetCloneRange(0, 0);
        if (!copy) {
            ok = false;
            break;
        }
        copy->SetCloneRange(0, 0);
        if (Join(copy) < 0) {
            delete copy;
            ok = false;
            break;
        }
    }
    SetCloneRange(0, 0);
    return ok;
}

void List::Renumber() {
    if (elements_) RenumberArray(elements_);
}

// A lone element acts as a list of one: 0 when it matches and 1, its count, when not. outIndex is
// written on a hit only.
uint32_t List::FindByID(int32_t id, int32_t* outIndex) const {
    if (!elements_) {
        if (GetID() != id) return 1;
        if (outIndex) *outIndex = 0;
        return 0;
    }
    const uint32_t position = elements_->FindPosition(id);
    if (position < elements_->GetCount() && outIndex) *outIndex = static_cast<int32_t>(position);
    return position;
}

List* List::FindElementByID(int32_t id) const {
    if (!elements_) return GetID() == id ? const_cast<List*>(this) : nullptr;
    const uint32_t position = elements_->FindPosition(id);
    return position < elements_->GetCount() ? static_cast<List*>(elements_->At(position)) : nullptr;
}

int32_t List::MoveElements(List* from, List* into) {
    if (!into->EnsureArray()) return ZQR_ERR_OUTOFMEMORY;
    RefArray* target = into->elements_;
    RefArray* source = from->elements_;
    if (!source) return into->Join(from) < 0 ? ZQR_ERR_OUTOFMEMORY : 0;
    const uint32_t n = source->GetCount();
    // Room for every element is reserved before the first one moves, so a shortage leaves the
    // elements where they were.
    if (!target->ReserveGrowing(uint64_t(target->GetCount()) + n)) return ZQR_ERR_OUTOFMEMORY;
    for (uint32_t i = 0; i < n; ++i) {
        auto* e = static_cast<List*>(source->At(i));
        if (!e) continue;
        e->index_ = target->Add(e);
        e->elements_ = target;
    }
    source->Clear();
    delete source;  // clears the field of the list's former owner
    return 0;
}

int32_t List::Merge(List* other) {
    if (!other) return ZQR_ERR_SET_HANDLE_NULL;
    if (other->GetType() != GetType()) {
        Report(ZQR_ERR_SET_HANDLE_TYPE, GetType(), Count(), static_cast<uint32_t>(other->GetType()));
        return ZQR_ERR_SET_HANDLE_TYPE;
    }
    // Elements of the same list are already merged; going on would append the array to itself and
    // then delete it.
    if (other == this || (other->elements_ && other->elements_ == elements_)) return 0;
    return MoveElements(other, this);
}

}  // namespace ZQR_CORE
