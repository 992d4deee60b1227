// The three names of a named item: full name = base name + attribute name,
// split at the first "__".
#pragma once

#include <cstdint>

#include "zstring.h"

namespace ZQR_CORE {

// Keeps all three names as strings, so the getters need no search. Setting one part rebuilds the
// full name and splits it afresh: base name "x__y" before attribute "__z" ends up as base "x" and
// attribute "__y__z".
class Name {
public:
    Name() = default;
    Name(const Name&) = default;
    Name& operator=(const Name&) = default;
    virtual ~Name() = default;

    virtual String GetName() const { return fullName_; }
    virtual int32_t GetNameLength() const { return fullName_.Length(); }
    virtual void SetName(const char* text);
    virtual void SetName(const String& text);
    virtual String GetAttributeName() const { return attributeName_; }
    virtual int32_t GetAttributeNameLength() const { return attributeName_.Length(); }
    virtual void SetAttributeName(const char* text);
    virtual void SetAttributeName(const String& text);
    virtual String GetBaseName() const { return baseName_; }
    virtual int32_t GetBaseNameLength() const { return baseName_.Length(); }
    virtual void SetBaseName(const char* text);
    virtual void SetBaseName(const String& text);

    // References to the stored strings, without the copy GetName makes; a later setter changes
    // what they show.
    const String& FullName() const { return fullName_; }
    const String& BaseName() const { return baseName_; }
    const String& AttributeName() const { return attributeName_; }

private:
    String fullName_;
    // Keeps its leading "__"; empty when the full name has none.
    String attributeName_;
    String baseName_;
};

}  // namespace ZQR_CORE
