// A packed list of elements whose members are laid out by their class's rows
// (vertices, polygons, corners, control points, knots, ID keys): one array of
// fixed-size records on the tracked memory, read and written through the
// element under the view like FastListVector. Records own the objects their
// handle members hold.
#pragma once

#include <cstdint>

#include "element.h"
#include "id_index.h"
#include "ref.h"
#include "registry.h"

namespace ZQR_CORE {

class RowListVector final : public Ref, public Element, public IFastList {
public:
    // count default records of the class.
    RowListVector(ClassInfo* info, int32_t count);
    ~RowListVector() override;

    // ---- IRef ----
    int32_t GetType() override { return typeId_; }
    IRef* Clone() override;

    // ---- Element ----
    int32_t SetValue(CParameter* parameter, const ZQR2::Value& value) override;
    IRef* GetRef() override { return static_cast<Ref*>(this); }
    unsigned char* GetObjectBase() override;
    int32_t GetListIndex() override { return GetIndex(); }
    ClassInfo* GetClassInfo() override { return info_; }

    // ---- IBaseList ----
    IRef* At(int32_t index) override;
    void InitializeAll() override;
    IRef* FindByID(int32_t id) override;
    int32_t IndexOfID(int32_t id) override;
    int32_t IndexOfFrame(float frame) override;
    int32_t GetIndex() override { return base_ + cursor_; }
    int32_t GetCount() override { return count_; }
    IBaseList* Front() override;
    IBaseList* Back() override;
    IRef* GetObject() override { return GetRef(); }
    int32_t AppendList(IBaseList* other) override;
    int32_t SplitAt(int32_t index) override;
    int32_t SplitRange(IRef** out, int32_t first, int32_t end) override;

    // ---- IFastList ----
    IElement* AsElement() override { return this; }
    IRef* Advance(int32_t n) override;
    IRef* SetBase(int32_t index) override;
    IRef* CopyRange(int32_t first, int32_t count) override;
    int32_t SplitOff(IRef** out, int32_t index) override;
    unsigned char* RowAt(int32_t index, uint32_t* stride) override {
        if (!InList(base_ + int64_t(index))) return nullptr;
        *stride = stride_;
        return RecordAt(base_ + index);
    }

    // The record at a position, for the library's own code.
    unsigned char* RecordAt(int32_t index) { return items_ + size_t(index) * stride_; }

private:
    bool InList(int64_t index) const { return index >= 0 && index < count_; }
    int32_t ReportList(int32_t code, uint32_t value);
    bool Reserve(int32_t n);
    // A copy of a record: numbers and texts copied, handles still shared.
    void CopyRecord(unsigned char* to, const unsigned char* from);
    void DestroyRecords(int32_t first, int32_t end);
    void AdoptFrom(int32_t first, int32_t end);
    void CloneMembers(int32_t first);
    int32_t MoveOut(int32_t first, int32_t end, IRef** out);
    int32_t IdAt(int32_t index);

    ClassInfo* info_;
    int32_t typeId_;
    uint32_t stride_;
    int32_t idOffset_ = -1;     // of ZQM_ID, -1 without
    int32_t frameOffset_ = -1;  // of ZQM_FRAME, -1 without
    unsigned char* items_ = nullptr;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
    int32_t base_ = 0;
    int32_t cursor_ = 0;
    IdIndex ids_;
};

}  // namespace ZQR_CORE
