// The conversion chunk types: one record, thirteen targets and the generic
// type. Each target lists the common fields and some of its own, and numbers
// some enumerations its own way.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "kxr.h"

namespace kxr::convert {

enum Target : uint32_t {
    kPS2 = 1u << 0,
    kGC = 1u << 1,
    kXbox = 1u << 2,
    kPC = 1u << 3,
    kQV = 1u << 4,  // Torveline
    kGLES11 = 1u << 5,
    kGLES20 = 1u << 6,
    kPSP = 1u << 7,
    kMQ12 = 1u << 8,
    kDXG20 = 1u << 9,
    kX360 = 1u << 10,
    kPS3 = 1u << 11,
    kPSVita = 1u << 12,
};

// The value table that some targets use for an enumeration.
struct TargetValues {
    uint32_t targets = 0;
    const KXREnumItem* items = nullptr;
    int32_t count = 0;

    constexpr TargetValues() = default;
    template <size_t N>
    constexpr TargetValues(uint32_t t, const KXREnumItem (&v)[N]) : targets(t), items(v), count(N) {}
};

// A field that only the targets in `targets` list. Enumerations whose
// numbering differs by target carry their tables in `values`.
struct TargetField {
    KXRField field;
    uint32_t targets;
    std::array<TargetValues, 8> values;
};

std::span<const KXRField> CommonFields();
std::span<const TargetField> TargetOnlyFields();

}  // namespace kxr::convert
