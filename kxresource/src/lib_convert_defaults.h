// Defaults of the earlier build's conversion types: the common values, then
// each target's part, set by field name over the 2460-byte record.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kxr.h"

namespace kxr::lib {

// A text field takes `text`; a float field `number`; every other field the
// 32-bit integer `number`.
struct DefaultValue {
    const char* field;
    double number;
    const char* text;
};

std::span<const DefaultValue> CommonDefaults();
// Empty for a type without a target part (the generic KXRConvertOptions).
std::span<const DefaultValue> TargetDefaults(std::string_view typeName);

// Names of the default tables that no field of the record carries; empty
// unless the tables and the field lists disagree.
std::vector<std::string> UnresolvedDefaultNames();

// The earlier build's field list of a current conversion type, at the places
// of the current record: xsiForPeltaExport takes the place of
// xsiGetPeltaMatAttr, which no earlier type lists. asGLES11 applies that
// type's own narrower list.
std::vector<KXRField> EarlierConvertFields(const KXRChunkType* current, bool asGLES11);

}  // namespace kxr::lib
