// The class registry: one static descriptor row per member of every element
// class, and per class a ClassInfo with its prototype and its parameters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <utility>
#include <vector>

#include "interfaces.h"

namespace ZQR_CORE {

// Link kinds of sint32 members that hold the ID of an element elsewhere.
inline constexpr int32_t kLinkNone = 0;
inline constexpr int32_t kLinkObjectList = 0x2000;  // a list of the enclosing object
inline constexpr int32_t kLinkModelList = 0x4000;   // a list of the enclosing model

struct MemberDescriptor {
    int32_t memberId;
    int32_t offset;     // from the element's storage base
    int32_t valueType;  // ZQR2::Value type; 0 for a user member's dynamic value
    int32_t mask;       // 1, 3, 7 or 15
    bool readOnly;
    int32_t linkKind;
    bool angle;
};

class IParameter {
public:
    virtual int32_t GetMemberId() const = 0;
    virtual int32_t GetLinkKind() const = 0;
    virtual bool IsAngle() const = 0;
    virtual bool IsReadOnly() const = 0;
    virtual int32_t GetOffset() const = 0;
    virtual int32_t GetValueType() const = 0;
    virtual int32_t GetComponentMask() const = 0;
    virtual ~IParameter() = default;
};

class CParameter final : public IParameter {
public:
    explicit CParameter(const MemberDescriptor* row = nullptr) : row_(row) {}
    int32_t GetMemberId() const override { return row_->memberId; }
    int32_t GetLinkKind() const override { return row_->linkKind; }
    bool IsAngle() const override { return row_->angle; }
    bool IsReadOnly() const override { return row_->readOnly; }
    int32_t GetOffset() const override { return row_->offset; }
    int32_t GetValueType() const override { return row_->valueType; }
    int32_t GetComponentMask() const override { return row_->mask; }
    const MemberDescriptor* Row() const { return row_; }

private:
    const MemberDescriptor* row_;
};

class ClassInfo final {
public:
    // The prototype is the class's default instance; it lives as long as the
    // class info.
    ClassInfo(IRef* prototype, const MemberDescriptor* rows, int32_t count);
    ClassInfo(const ClassInfo& other);
    // A copy whose descriptor vectors live on the given memory (a user
    // member's own class info lives on the tracked memory with its element).
    ClassInfo(const ClassInfo& other, std::pmr::memory_resource* memory);
    ClassInfo& operator=(const ClassInfo&) = delete;
    virtual ~ClassInfo() = default;

    virtual int32_t GetTypeId() const { return prototype_->GetType(); }
    // No bound check.
    virtual CParameter* ParameterAt(int32_t index) { return &parameters_[size_t(index)]; }
    // The first parameter of the member id, or null.
    virtual CParameter* FindParameter(int32_t memberId) {
        const int32_t i = IndexOf(memberId);
        return i < 0 ? nullptr : &parameters_[size_t(i)];
    }
    virtual int32_t IndexOf(int32_t memberId) const {
        // Callers read one member over whole lists: the last answer first.
        if (memberId == lastId_) return lastIndex_;
        lastIndex_ = Search(memberId);
        lastId_ = memberId;
        return lastIndex_;
    }
    virtual int32_t GetParameterCount() const { return static_cast<int32_t>(parameters_.size()); }
    virtual IRef* GetPrototype() const { return prototype_; }
    // The first parameter of the member id takes the other's descriptor;
    // nothing happens when the id is absent.
    virtual void ReplaceParameter(int32_t memberId, const CParameter& parameter);
    virtual void AddParameter(const CParameter& parameter);

private:
    void Reindex();
    int32_t Search(int32_t memberId) const;

    IRef* prototype_;
    std::pmr::vector<CParameter> parameters_;
    // (member id, parameter index) sorted by id, first index first, so a lookup
    // finds the first match without a scan.
    std::pmr::vector<std::pair<int32_t, int32_t>> byId_;
    // The last lookup; every change of the parameters forgets it.
    mutable int32_t lastId_;
    mutable int32_t lastIndex_;
};

// Memory of the default tracked context, for containers inside scene objects:
// the library's end frees it with the objects.
std::pmr::memory_resource* TrackedMemory();

}  // namespace ZQR_CORE
