/*
 * Manages elements made of two allocations, the object and the storage block holding its members.
 * Storage is zeroed and constructed before values are copied in, and owned objects are released
 * before it is destroyed. A copy starts from the class's defaults, takes over the plain values and
 * then clones each owned object.
 */
#include "single_item.h"

#include <cstring>

#include "cast_cache.h"
#include "laid_out_storage.h"
#include "new_element.h"
#include "value.h"
#include "zqr_common.h"

namespace ZQR_CORE {

namespace {

constexpr int32_t kSceneType = 0x1000;

unsigned char* PrototypeStorage(ClassInfo* info) {
    auto* prototype = CachedCast<Element>(info->GetPrototype());
    return prototype ? prototype->GetObjectBase() : nullptr;
}

}  // namespace

SingleItem* SingleItem::Create(ClassInfo* info, bool fresh) {
    const uint32_t size = StorageSize(*info);
    auto* storage = static_cast<unsigned char*>(zqMemAlloc(nullptr, size));
    if (!storage) return nullptr;
    std::memset(storage, 0, size);
    ConstructStorage(*info, storage);
    auto* item = new SingleItem(info, storage);
    if (!item) {
        // No destructor will run for an item that was never made, so its storage is undone by
        // hand.
        DestroyStorage(*info, storage);
        zqMemFree(nullptr, storage);
        return nullptr;
    }
    if (const unsigned char* defaults = PrototypeStorage(info)) CopyPlainMembers(*info, storage, defaults);
    // Comes after the defaults, which would otherwise overwrite what it sets.
    if (fresh) PrepareNewElement(info, storage);
    return item;
}

SingleItem::~SingleItem() {
    ReleaseOwned(*info_, storage_);
    DestroyStorage(*info_, storage_);
    zqMemFree(nullptr, storage_);
}

void SingleItem::Initialize() {
    ReleaseOwned(*info_, storage_);
    // Names and other texts survive a reset; a scene reads its own anew.
    if (const unsigned char* defaults = PrototypeStorage(info_)) CopyPlainMembers(*info_, storage_, defaults, false);
    if (GetType() == kSceneType) SetSceneTexts(info_, storage_);
}

IRef* SingleItem::Clone() {
    // Not fresh, because the source's values, its ID among them, replace the defaults anyway.
    SingleItem* copy = Create(info_, false);
    if (!copy) return nullptr;
    CopyPlainMembers(*info_, copy->storage_, storage_);
    for (int32_t i = 0; i < info_->GetParameterCount(); ++i) {
        CParameter* p = info_->ParameterAt(i);
        if (p->GetValueType() != ZQR2::Value::kHandle) continue;
        auto* from = reinterpret_cast<IRef**>(storage_ + p->GetOffset());
        auto* to = reinterpret_cast<IRef**>(copy->storage_ + p->GetOffset());
        for (int32_t c = 0; c < MaskComponents(p->GetComponentMask()); ++c) {
            IRef* owned = from[c] ? from[c]->Clone() : nullptr;
            // A failed clone leaves that member empty, and the copy is still returned.
            if (!owned) continue;
            to[c] = owned->GetSelf();
            // The slot lies in the copy's storage, so the clone empties the copy's member when it
            // goes, not the source's.
            owned->SetOwner(copy, &to[c]);
        }
    }
    return copy->GetRef();
}

}  // namespace ZQR_CORE
