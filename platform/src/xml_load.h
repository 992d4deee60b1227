// What the document model and the compact tree share when they parse: one
// parser set-up, so a document loads in one exactly when it loads in the
// other.
#pragma once

#include <libxml/parser.h>

#include <string>
#include <string_view>

namespace kxplat::xml::detail {

// No entity substitution, no DTD loading, no network; errors are returned,
// not printed.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

void InitOnce();

// Names under which Shift_JIS is declared (compared without case).
bool IsShiftJisName(std::string name);

// libxml2 reports some input errors (bad bytes for the declared encoding)
// through its generic handler even with XML_PARSE_NOERROR; a library prints
// nothing of its own, so the handler is silenced while parsing.
class QuietErrors {
public:
    QuietErrors();
    ~QuietErrors();
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    xmlGenericErrorFunc handler_;
    void* context_;
};

// The bytes the parser is given: a document declared Shift_JIS is turned
// into UTF-8 here (through iconv's CP932, never libxml2's own table) and
// parsed as UTF-8; any other document goes to libxml2 as it is. False, with
// `error` set, when the bytes cannot be parsed at all.
struct Prepared {
    std::string converted;       // the UTF-8 text, when there was a conversion
    std::string_view bytes;      // what to parse: `converted` or the input
    const char* encoding = nullptr;  // the encoding to force, or null
};
bool Prepare(std::string_view input, Prepared* out, std::string* error);
// Whether every byte is below 0x80.
bool IsAscii(std::string_view bytes);

// The text of the last parser error, or a general one.
std::string LastErrorText();

// Big anonymous mappings in huge pages, for the buffers as large as a
// document: one fault per 2 MB instead of per 4 KB. A mapping of 8 MB or
// more that is given back is kept, one at a time, for the next such mapping
// asked for, whose first touch then costs nothing (once libxml2 holds its copy
// of the file, the file's pages become the room of its UTF-8 form). Sizes
// are rounded up, and a kept mapping may be larger than asked.
void* MapBig(size_t* size);
// Grows a mapping of MapBig, moving it when it must; null when refused.
void* RemapBig(void* p, size_t oldSize, size_t* size);
void UnmapBig(void* p, size_t size);
// Gives the kept mapping back to the system.
void DropSpare();

}  // namespace kxplat::xml::detail
