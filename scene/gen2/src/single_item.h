// A single element (scene, model, camera, motion, ...): one object of its own
// on the tracked memory with its members laid out by its class's rows. It owns
// what its handle members hold: a copy clones those, destruction releases them.
#pragma once

#include <cstdint>

#include "element.h"
#include "ref.h"
#include "registry.h"

namespace ZQR_CORE {

class SingleItem : public Ref, public Element {
public:
    // A new, free item holding its class's defaults (a fresh one also its
    // class's next ID); null when memory runs out.
    static SingleItem* Create(ClassInfo* info, bool fresh = true);

    int32_t GetType() override { return info_->GetTypeId(); }
    // Back to the class's defaults; owned objects are released.
    void Initialize() override;
    // A new free item with the same values and copies of the owned objects.
    IRef* Clone() override;
    ~SingleItem() override;

    IRef* GetRef() override { return static_cast<Ref*>(this); }
    unsigned char* GetObjectBase() override { return storage_; }
    int32_t GetListIndex() override { return 0; }
    ClassInfo* GetClassInfo() override { return info_; }

private:
    SingleItem(ClassInfo* info, unsigned char* storage) : info_(info), storage_(storage) {}
    SingleItem(const SingleItem&) = delete;

    ClassInfo* info_;
    unsigned char* storage_;
};

}  // namespace ZQR_CORE
