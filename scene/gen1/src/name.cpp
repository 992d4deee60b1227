/*
 * Splits a full name at its first "__" and rebuilds it when one part changes; every setter ends in
 * SetName(const String&), which alone stores the parts.
 */
#include "name.h"

namespace ZQR_CORE {

void Name::SetName(const char* text) { SetName(String(text)); }

void Name::SetName(const String& text) {
    const String full(text);  // text may be one of our own names
    fullName_.Assign(full);
    baseName_.Assign(full);
    const int32_t at = full.Find("__");
    if (at < 0) {
        attributeName_.Assign("");
        return;
    }
    // With "a__b__c", at is 1: the attribute name is "__b__c" and the base name "a".
    attributeName_ = full.Mid(at);
    baseName_.Erase(at, -1);
}

void Name::SetAttributeName(const char* text) { SetAttributeName(String(text)); }

void Name::SetAttributeName(const String& text) { SetName(baseName_ + "__" + text); }

void Name::SetBaseName(const char* text) { SetBaseName(String(text)); }

// attributeName_ already starts with "__" or is empty, so no separator is added.
void Name::SetBaseName(const String& text) { SetName(text + attributeName_); }

}  // namespace ZQR_CORE
