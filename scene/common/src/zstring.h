// Scene string of both library generations: a counted byte string whose text
// lives in the tracked memory of the context that was the default when the
// string was made. Texts are bytes (single-byte or Shift_JIS); no code page is
// applied.
#pragma once

#include <cstdint>

struct zqMemContext;

namespace ZQR_CORE {

zqMemContext* ResolveMemContext(zqMemContext* context);

class String {
public:
    String() = default;
    String(const char* text);  // NOLINT(google-explicit-constructor): texts convert freely
    explicit String(char byte);
    String(const String& other);
    String& operator=(const String& other);
    ~String();

    void Clear();
    int32_t Length() const;
    bool IsEmpty() const { return text_ == nullptr; }
    const char* CStr() const;
    uint32_t Capacity() const { return capacity_; }

    String& Assign(const char* text);
    String& Assign(char byte);
    String& Assign(const String& other);
    String& Append(const char* text);
    String& Append(char byte);
    String& Append(const String& other);
    int32_t Insert(int32_t position, const char* text);
    int32_t Insert(int32_t position, char byte);
    int32_t Insert(int32_t position, const String& other);
    int32_t Erase(int32_t position, int32_t count);
    char At(int32_t position) const;
    int32_t Find(const char* text, int32_t start = 0) const;
    int32_t FindChar(char byte, int32_t start = 0) const;
    int32_t ReverseFind(const char* text) const;
    int32_t ReverseFindChar(char byte) const;
    // Byte-wise equality. A string without storage equals only a null text (or
    // another string without storage); one with storage never equals null, even
    // when its text is empty.
    int Equals(const char* text) const;
    int Equals(const String& other) const { return Equals(other.text_); }
    int NotEquals(const char* text) const { return !Equals(text); }
    int NotEquals(const String& other) const { return !Equals(other); }
    bool operator==(const String& other) const { return Equals(other) != 0; }
    bool operator!=(const String& other) const { return !Equals(other); }
    int Compare(const char* text) const;
    int Compare(const String& other) const { return Compare(other.CStr()); }
    int CompareNoCase(const char* text) const;
    int CompareNoCase(const String& other) const { return CompareNoCase(other.CStr()); }
    String Mid(int32_t position) const;
    String Substr(int32_t position) const { return Mid(position); }

    // Makes room for n more bytes after the current text; false when memory ran out
    // (the string is then unset).
    bool Grow(int32_t n);

private:
    int32_t InsertBytes(int32_t position, const char* bytes, int32_t n);
    String& AppendBytes(const char* bytes, int32_t n);

    char* text_ = nullptr;
    uint32_t capacity_ = 0;
    // A string is made with the item that holds it, so this is the item's
    // context: its texts stay there whoever is the default when it is renamed
    // or dies (another library's copy of this code names and deletes items of
    // a scene it did not make). Copies and assignments keep their own.
    zqMemContext* home_ = ResolveMemContext(nullptr);
};

String operator+(const String& a, const String& b);
String operator+(const String& a, const char* b);
String operator+(const String& a, char b);
String operator+(const char* a, const String& b);
String operator+(char a, const String& b);

}  // namespace ZQR_CORE
