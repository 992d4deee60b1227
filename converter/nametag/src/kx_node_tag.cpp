// Node and object tag sections: "__" + prefix + codes + "__" inside a name.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kxnametag.h"

namespace {

// State shared by the functions below. Set the prefix first, because that empties the tag table,
// then register the tags, parse a name, read or change the values, and build the new name.
char gPrefix[KX_NAME_ATTR_PREFIX_MAX + 1];
// Work copy of the last parsed name. kxBuildNameAttrName edits it in place and returns a pointer
// to it, so that text lasts until the next parse or build.
char gName[KX_NAME_ATTR_NAME_SIZE];
KXNameAttrTag gTags[KX_NAME_ATTR_TAG_MAX];
int gTagCount = 0;

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsCodeTail(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

int Register(int32_t code, const char* text, int32_t kind) {
    size_t length = text ? std::strlen(text) : 0;
    if (gTagCount >= KX_NAME_ATTR_TAG_MAX || length == 0 || length > KX_NAME_ATTR_TEXT_MAX) return 0;
    KXNameAttrTag& tag = gTags[gTagCount++];
    std::memset(&tag, 0, sizeof tag);
    tag.code = code;
    tag.kind = kind;
    std::memcpy(tag.text, text, length);
    tag.textLength = static_cast<int32_t>(length);
    tag.maximum = kind == KX_NAME_ATTR_FLAG ? 1u : 0xFFFFFFFFu;
    // The sort moves entries, so `tag` may denote another tag from here on.
    kxSortNameAttrs();
    return 1;
}

// Takes 64 bits so that a number too large for 32 bits ends at the maximum: 0x100000005 would turn
// into 5 if it were cast first.
uint32_t Clamp(uint64_t value, uint32_t minimum, uint32_t maximum) {
    if (value < minimum) return minimum;
    if (value > maximum) return maximum;
    return static_cast<uint32_t>(value);
}

// Position of the two underscores that open the first section, or -1.
int FindSectionStart(const char* text) {
    size_t prefixLength = std::strlen(gPrefix);
    for (int i = 0; text[i]; ++i) {
        if (text[i] != '_' || text[i + 1] != '_') continue;
        // Further underscores are stepped over until the prefix follows, and the last two count as
        // the opening pair: with prefix "K", "a___K" gives 2, not 1.
        for (int j = i + 2;; ++j) {
            if (std::strncmp(text + j, gPrefix, prefixLength) == 0) return j - 2;
            if (text[j] != '_') break;
        }
    }
    return -1;
}

}  // namespace

int kxSetNameAttrPrefix(const char* prefix) {
    // The table is emptied even when the prefix is then refused for its length, so tags have to be
    // registered after this call.
    gTagCount = 0;
    size_t length = prefix ? std::strlen(prefix) : 0;
    if (length > KX_NAME_ATTR_PREFIX_MAX) {
        gPrefix[0] = '\0';
        return 0;
    }
    std::memcpy(gPrefix, prefix ? prefix : "", length);
    gPrefix[length] = '\0';
    return 1;
}

int kxRegisterNameAttrFlag(int32_t code, const char* text) { return Register(code, text, KX_NAME_ATTR_FLAG); }
int kxRegisterNameAttrValue(int32_t code, const char* text) { return Register(code, text, KX_NAME_ATTR_VALUE); }

// Longer texts first so that "Fzp" is tried before "Fz"; stable otherwise.
void kxSortNameAttrs(void) {
    for (int i = 1; i < gTagCount; ++i) {
        KXNameAttrTag moving = gTags[i];
        int j = i;
        while (j > 0 && gTags[j - 1].textLength < moving.textLength) {
            gTags[j] = gTags[j - 1];
            --j;
        }
        gTags[j] = moving;
    }
}

void kxRegisterNodeNameAttrs(void) {
    kxRegisterNameAttrFlag(KX_NAME_ATTR_BREAK, "Bk");
    kxRegisterNameAttrFlag(KX_NAME_ATTR_SKIP, "Sp");
    kxRegisterNameAttrFlag(KX_NAME_ATTR_FREEZE, "Fz");
    kxRegisterNameAttrFlag(KX_NAME_ATTR_FREEZE2, "Fzp");
    kxRegisterNameAttrFlag(KX_NAME_ATTR_CIRCUMSPHERE, "Cs");
    kxRegisterNameAttrFlag(KX_NAME_ATTR_RESET_ROTATION, "Rr");
    kxRegisterNameAttrFlag(KX_NAME_ATTR_HIDE, "Hd");
    kxRegisterNameAttrFlag(KX_NAME_ATTR_HIDE2, "Hdb");
    kxRegisterNameAttrFlag(KX_NAME_ATTR_NO_BREAK, "Nb");
    kxRegisterNameAttrValue(KX_NAME_ATTR_USER_DATA, "X");
    kxSetNameAttrRange(KX_NAME_ATTR_USER_DATA, 0, 0xFFFFFFFFu);
    kxSetNameAttrDefault(KX_NAME_ATTR_USER_DATA, 0);
    // Digits belong to a code, so "Re1" to "Re4" are four flags of their own, not one tag with a
    // number.
    kxRegisterNameAttrFlag(KX_NAME_ATTR_ROTATION_EPSILON1, "Re1");
    kxRegisterNameAttrFlag(KX_NAME_ATTR_ROTATION_EPSILON2, "Re2");
    kxRegisterNameAttrFlag(KX_NAME_ATTR_ROTATION_EPSILON3, "Re3");
    kxRegisterNameAttrFlag(KX_NAME_ATTR_ROTATION_EPSILON4, "Re4");
}

void kxRegisterObjectNameAttrs(void) {
    kxRegisterNameAttrFlag(KX_NAME_ATTR_DISABLE_FOGGING, "Df");
    kxRegisterNameAttrFlag(KX_NAME_ATTR_SEPARATE_TREE, "St");
}

void kxRegisterSmNameAttr(void) { kxRegisterNameAttrFlag(KX_NAME_ATTR_SEPARATE_SKIN, "Sm"); }

// The pointer leads into the sorted table and holds until the next registration, which may move
// the entry. Null when the code is not registered.
KXNameAttrTag* kxFindNameAttr(int32_t code) {
    for (int i = 0; i < gTagCount; ++i)
        if (gTags[i].code == code) return &gTags[i];
    return nullptr;
}

void kxSetNameAttrRange(int32_t code, uint32_t minimum, uint32_t maximum) {
    if (KXNameAttrTag* tag = kxFindNameAttr(code)) {
        tag->minimum = minimum;
        tag->maximum = maximum;
    }
}

void kxSetNameAttrDefault(int32_t code, uint32_t value) {
    if (KXNameAttrTag* tag = kxFindNameAttr(code)) tag->defaultValue = value;
}

void kxSetNameAttrValue(int32_t code, uint32_t value) {
    if (KXNameAttrTag* tag = kxFindNameAttr(code)) tag->value = value;
}

void kxSetNameAttrValueClamped(int32_t code, uint32_t value) {
    if (KXNameAttrTag* tag = kxFindNameAttr(code)) tag->value = Clamp(value, tag->minimum, tag->maximum);
}

int kxFindNameAttrSection(const char* text) {
    int start = FindSectionStart(text);
    if (start < 0) return -1;
    return start + 2 + static_cast<int>(std::strlen(gPrefix));
}

// Moves `position` to the next code but not past it, so the caller adds the returned length. 0
// means the section ended, at "__" or at the end of the text; a single underscore is skipped.
int kxNextNameAttrCode(const char* text, int* position) {
    int i = *position;
    while (text[i] && !(text[i] == '_' && text[i + 1] == '_') && !IsUpper(text[i])) ++i;
    *position = i;
    if (!IsUpper(text[i])) return 0;
    int length = 1;
    while (IsCodeTail(text[i + length])) ++length;
    return length;
}

uint32_t kxReadNameAttrNumber(const char* digits, int length, uint32_t minimum, uint32_t maximum) {
    char buffer[32];
    if (length < 0) length = 0;
    if (length >= static_cast<int>(sizeof buffer)) return maximum;
    std::memcpy(buffer, digits, static_cast<size_t>(length));
    buffer[length] = '\0';
    // Base 0 reads by the C prefixes: "12" is 12, "0x1f" is 31 and "010" is 8. No digits give 0,
    // which the minimum may raise.
    return Clamp(std::strtoull(buffer, nullptr, 0), minimum, maximum);
}

int kxParseNameAttrs(const char* name) {
    // Reset first, so a tag missing from the name reads as 0 or its default instead of keeping the
    // value of the name before.
    for (int i = 0; i < gTagCount; ++i)
        gTags[i].value = gTags[i].kind == KX_NAME_ATTR_FLAG ? 0u : gTags[i].defaultValue;
    size_t length = name ? std::strlen(name) : 0;
    if (length >= sizeof gName) {
        gName[0] = '\0';
        return 0;
    }
    std::memcpy(gName, name ? name : "", length + 1);

    int position = kxFindNameAttrSection(gName);
    if (position < 0) return 1;
    for (;;) {
        int codeLength = kxNextNameAttrCode(gName, &position);
        if (codeLength == 0) break;
        const char* code = gName + position;
        // The first tag whose text begins the code wins, which is why longer texts must come
        // first: "Fz" would also match "Fzp".
        for (int i = 0; i < gTagCount; ++i) {
            KXNameAttrTag& tag = gTags[i];
            if (tag.textLength > codeLength || std::strncmp(code, tag.text, tag.textLength) != 0) continue;
            if (tag.kind == KX_NAME_ATTR_FLAG)
                tag.value = 1;
            else if (codeLength >= 24)
                tag.value = tag.maximum;
            else
                tag.value =
                    kxReadNameAttrNumber(code + tag.textLength, codeLength - tag.textLength, tag.minimum, tag.maximum);
            break;
        }
        position += codeLength;
    }
    return 1;
}

void kxRemoveNameAttrSection(char* name) {
    int start = FindSectionStart(name);
    if (start < 0) return;
    const char* afterPrefix = name + start + 2 + std::strlen(gPrefix);
    const char* end = std::strstr(afterPrefix, "__");
    if (!end) {
        name[start] = '\0';
        return;
    }
    // The closing underscores stay with the text after them: with prefix "K", "box__KBk__left"
    // becomes "box__left". The ranges can overlap, hence memmove.
    std::memmove(name + start, end, std::strlen(end) + 1);
}

const char* kxBuildNameAttrName(void) {
    kxRemoveNameAttrSection(gName);
    size_t base = std::strlen(gName);
    // Every piece is bounded by the work buffer; a name that would not fit
    // keeps the codes that do.
    auto append = [](const char* text) {
        size_t used = std::strlen(gName);
        size_t length = std::strlen(text);
        if (used + length >= sizeof gName) return false;
        std::memcpy(gName + used, text, length + 1);
        return true;
    };
    append("__");
    append(gPrefix);
    size_t codesStart = std::strlen(gName);
    for (int i = 0; i < gTagCount; ++i) {
        const KXNameAttrTag& tag = gTags[i];
        if (tag.kind == KX_NAME_ATTR_FLAG) {
            if (tag.value != 0) append(tag.text);
        } else if (tag.value != tag.defaultValue) {
            char code[32];
            // Written with "0x" so that the base 0 reading returns the same number: "X" with 255
            // becomes "X0xff".
            std::snprintf(code, sizeof code, "%s0x%x", tag.text, tag.value);
            append(code);
        }
    }
    // Without any code, or without room for the closing "__", the name is cut back to its length
    // before the section, so no empty or open section is left.
    if (std::strlen(gName) == codesStart || !append("__")) gName[base] = '\0';
    return gName;
}
