#include "zstring.h"

#include <strings.h>

#include <cstring>

#include "zqr_common.h"

namespace ZQR_CORE {

String::String(const char* text) { Assign(text); }
String::String(char byte) { Assign(byte); }
String::String(const String& other) { Assign(other); }

String& String::operator=(const String& other) {
    if (this != &other) Assign(other);
    return *this;
}

String::~String() { Clear(); }

void String::Clear() {
    zqMemFree(home_, text_);
    text_ = nullptr;
    capacity_ = 0;
}

int32_t String::Length() const { return text_ ? static_cast<int32_t>(std::strlen(text_)) : 0; }

const char* String::CStr() const { return text_ ? text_ : ""; }

bool String::Grow(int32_t n) {
    const int32_t length = Length();
    const uint32_t size = static_cast<uint32_t>(length) + static_cast<uint32_t>(n) + 1;
    auto* grown = static_cast<char*>(zqMemRealloc(home_, text_, size));
    if (!grown) {
        // The old text stays allocated in the context until it is freed as a whole.
        text_ = nullptr;
        capacity_ = 0;
        return false;
    }
    text_ = grown;
    capacity_ = size;
    std::memset(text_ + length, 0, static_cast<size_t>(n) + 1);
    return true;
}

String& String::Assign(const char* text) {
    if (text == text_ && text) return *this;
    if (text && text_ && text > text_ && text < text_ + capacity_) {
        String copy(text);  // assigning a part of ourselves
        return Assign(copy);
    }
    Clear();
    if (!text) return *this;
    // Emptied above: the block is made at its size and filled whole, with
    // no growing step (every name and text set goes through here).
    const size_t n = std::strlen(text);
    auto* made = static_cast<char*>(zqMemAlloc(home_, static_cast<uint32_t>(n + 1)));
    if (!made) return *this;
    std::memcpy(made, text, n + 1);
    text_ = made;
    capacity_ = static_cast<uint32_t>(n + 1);
    return *this;
}

String& String::Assign(char byte) {
    Clear();
    if (Grow(1)) text_[0] = byte;
    return *this;
}

String& String::Assign(const String& other) {
    if (this == &other) return *this;
    if (!other.text_) {
        Clear();
        return *this;
    }
    return Assign(other.text_);
}

String& String::AppendBytes(const char* bytes, int32_t n) {
    const int32_t length = Length();
    if (n <= 0) {
        if (!text_) Grow(0);
        return *this;
    }
    if (text_ && bytes >= text_ && bytes < text_ + capacity_) {
        String copy(*this);
        return AppendBytes(copy.CStr() + (bytes - text_), n);
    }
    if (Grow(n)) std::memcpy(text_ + length, bytes, static_cast<size_t>(n));
    return *this;
}

String& String::Append(const char* text) {
    return text ? AppendBytes(text, static_cast<int32_t>(std::strlen(text))) : *this;
}
String& String::Append(char byte) { return AppendBytes(&byte, 1); }
String& String::Append(const String& other) { return AppendBytes(other.CStr(), other.Length()); }

int32_t String::InsertBytes(int32_t position, const char* bytes, int32_t n) {
    int32_t length = Length();
    if (!bytes || n <= 0) return length;
    if (text_ && bytes >= text_ && bytes < text_ + capacity_) {
        String copy(*this);
        return InsertBytes(position, copy.CStr() + (bytes - text_), n);
    }
    if (position < 0) position = 0;
    if (position > length) position = length;
    if (!Grow(n)) return 0;
    std::memmove(text_ + position + n, text_ + position, static_cast<size_t>(length - position) + 1);
    std::memcpy(text_ + position, bytes, static_cast<size_t>(n));
    return length + n;
}

int32_t String::Insert(int32_t position, const char* text) {
    return text ? InsertBytes(position, text, static_cast<int32_t>(std::strlen(text))) : Length();
}
int32_t String::Insert(int32_t position, char byte) { return InsertBytes(position, &byte, 1); }
int32_t String::Insert(int32_t position, const String& other) {
    return InsertBytes(position, other.CStr(), other.Length());
}

int32_t String::Erase(int32_t position, int32_t count) {
    const int32_t length = Length();
    if (position < 0 || position >= length) return length;
    if (count < 0 || count >= length - position) {
        text_[position] = '\0';  // count -1 (or past the end) cuts the text here
        return position;
    }
    std::memmove(text_ + position, text_ + position + count, static_cast<size_t>(length - position - count) + 1);
    return length - count;
}

char String::At(int32_t position) const {
    return static_cast<uint32_t>(position) < static_cast<uint32_t>(Length()) ? text_[position] : '\0';
}

int32_t String::Find(const char* text, int32_t start) const {
    if (!text_ || !text) return -1;
    const int32_t length = Length();
    if (start < 0) start = 0;
    if (start > length) return -1;
    const char* hit = std::strstr(text_ + start, text);
    return hit ? static_cast<int32_t>(hit - text_) : -1;
}

int32_t String::FindChar(char byte, int32_t start) const {
    if (!text_) return -1;
    const int32_t length = Length();
    if (start < 0) start = 0;
    for (int32_t i = start; i < length; ++i)
        if (text_[i] == byte) return i;
    return -1;
}

int32_t String::ReverseFind(const char* text) const {
    if (!text_ || !text) return -1;
    const int32_t length = Length();
    const int32_t n = static_cast<int32_t>(std::strlen(text));
    for (int32_t i = length - n; i >= 0; --i)
        if (std::memcmp(text_ + i, text, static_cast<size_t>(n)) == 0) return i;
    return -1;
}

int32_t String::ReverseFindChar(char byte) const {
    if (!text_) return -1;
    for (int32_t i = Length() - 1; i >= 0; --i)
        if (text_[i] == byte) return i;
    return -1;
}

int String::Equals(const char* text) const {
    if (!text_ || !text) return text_ == nullptr && text == nullptr;
    return std::strcmp(text_, text) == 0;
}

int String::Compare(const char* text) const {
    const int r = std::strcmp(CStr(), text ? text : "");  // strcmp compares bytes as unsigned
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int String::CompareNoCase(const char* text) const { return strcasecmp(CStr(), text ? text : ""); }

String String::Mid(int32_t position) const {
    String s;
    if (position >= 0 && position < Length()) s.Assign(text_ + position);
    else s.Assign("");
    return s;
}

String operator+(const String& a, const String& b) { return String(a).Append(b); }
String operator+(const String& a, const char* b) { return String(a).Append(b); }
String operator+(const String& a, char b) { return String(a).Append(b); }
String operator+(const char* a, const String& b) { return String(a).Append(b); }
String operator+(char a, const String& b) { return String(a).Append(b); }

}  // namespace ZQR_CORE

