#include "xml_load.h"

#include <libxml/xmlmemory.h>
#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/codepage.h"

namespace kxplat::xml::detail {

namespace {

void Silent(void*, const char*, ...) {}

// The encoding named by the XML declaration, "" when there is none.
std::string DeclaredEncoding(std::string_view bytes) {
    if (bytes.substr(0, 5) != "<?xml") return "";
    const size_t end = bytes.find("?>");
    const std::string_view decl = bytes.substr(0, end == std::string_view::npos ? std::min<size_t>(bytes.size(), 256) : end);
    const size_t at = decl.find("encoding");
    if (at == std::string_view::npos) return "";
    size_t i = decl.find_first_of("\"'", at);
    if (i == std::string_view::npos) return "";
    const char quote = decl[i];
    const size_t close = decl.find(quote, i + 1);
    if (close == std::string_view::npos) return "";
    return std::string(decl.substr(i + 1, close - i - 1));
}


constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kBig = size_t{8} << 20;

size_t Rounded(size_t size) { return (size + kHugePage - 1) / kHugePage * kHugePage; }

std::mutex& SpareLock() {
    static std::mutex lock;
    return lock;
}
struct Spare {
    void* p = nullptr;
    size_t size = 0;
};
Spare& TheSpare() {
    static Spare spare;
    return spare;
}

// libxml2's own buffers for a big document (its copy of the bytes and their
// UTF-8 form) are each as big as the file. Its blocks of 8 MB and more are
// therefore big mappings; every other block, and every block made before,
// goes to the functions libxml2 had.
class BigBlocks {
public:
    // Only over the C library's allocator, whose block sizes can be asked.
    static void Install() {
        xmlFreeFunc f = nullptr;
        xmlMallocFunc m = nullptr;
        xmlReallocFunc r = nullptr;
        xmlStrdupFunc d = nullptr;
        if (xmlMemGet(&f, &m, &r, &d) != 0 || f != ::free || m != ::malloc || r != ::realloc) return;
        xmlMemSetup(Free, Malloc, Realloc, d);
    }

private:
    static std::mutex& Lock() {
        static std::mutex lock;
        return lock;
    }
    static std::unordered_map<void*, size_t>& Blocks() {
        static auto* blocks = new std::unordered_map<void*, size_t>();
        return *blocks;
    }
    static void* Map(size_t size) {
        void* p = MapBig(&size);
        if (!p) return nullptr;
        std::lock_guard<std::mutex> hold(Lock());
        Blocks()[p] = size;
        return p;
    }
    static void* Malloc(size_t size) {
        if (size < kBig) return ::malloc(size);
        void* p = Map(size);
        return p ? p : ::malloc(size);
    }
    static void Free(void* p) {
        if (!p) return;
        size_t size = 0;
        {
            std::lock_guard<std::mutex> hold(Lock());
            auto found = Blocks().find(p);
            if (found != Blocks().end()) {
                size = found->second;
                Blocks().erase(found);
            }
        }
        if (size) UnmapBig(p, size);
        else ::free(p);
    }
    static void* Realloc(void* p, size_t size) {
        if (!p) return Malloc(size);
        {
            std::lock_guard<std::mutex> hold(Lock());
            auto found = Blocks().find(p);
            if (found != Blocks().end()) {
                if (size <= found->second) return p;
                void* q = RemapBig(p, found->second, &size);
                if (!q) return nullptr;
                Blocks().erase(found);
                Blocks()[q] = size;
                return q;
            }
        }
        if (size < kBig) return ::realloc(p, size);
        // A block of the C library grows big: its bytes move to a mapping.
        void* q = Map(size);
        if (!q) return ::realloc(p, size);
        std::memcpy(q, p, std::min(::malloc_usable_size(p), size));
        ::free(p);
        return q;
    }
};

}  // namespace

bool IsShiftJisName(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name == "shift_jis" || name == "shift-jis" || name == "sjis" || name == "cp932" ||
           name == "windows-31j" || name == "x-sjis" || name == "ms_kanji" || name == "csshiftjis";
}

void InitOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        BigBlocks::Install();
        xmlInitParser();
    });
}

QuietErrors::QuietErrors() : handler_(xmlGenericError), context_(xmlGenericErrorContext) {
    xmlSetGenericErrorFunc(nullptr, Silent);
}

QuietErrors::~QuietErrors() { xmlSetGenericErrorFunc(context_, handler_); }

bool IsAscii(std::string_view bytes) {
    // CP932 and UTF-8 agree on every byte below 0x80.
    uint64_t high = 0;
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word;
        __builtin_memcpy(&word, bytes.data() + i, 8);
        high |= word;
    }
    for (; i < bytes.size(); ++i) high |= static_cast<unsigned char>(bytes[i]);
    return (high & 0x8080808080808080ull) == 0;
}

bool Prepare(std::string_view input, Prepared* out, std::string* error) {
    out->bytes = input;
    out->encoding = nullptr;
    if (IsShiftJisName(DeclaredEncoding(input))) {
        if (!IsAscii(input)) {
            std::optional<std::string> utf8 = Cp932ToUtf8(input);
            if (!utf8) {
                if (error) *error = "the document is not valid Shift_JIS";
                return false;
            }
            out->converted = std::move(*utf8);
            out->bytes = out->converted;
        }
        out->encoding = "UTF-8";
    }
    if (out->bytes.size() > static_cast<size_t>(INT32_MAX)) {
        if (error) *error = "the document is too large";
        return false;
    }
    return true;
}

void* MapBig(size_t* size) {
    *size = Rounded(*size);
    if (*size >= kBig) {
        Spare kept;
        {
            std::lock_guard<std::mutex> hold(SpareLock());
            kept = std::exchange(TheSpare(), Spare{});
        }
        if (kept.p && kept.size >= *size) {
            *size = kept.size;
            return kept.p;
        }
        // Smaller than asked: it grows, its touched pages kept.
        if (kept.p) {
            if (void* p = RemapBig(kept.p, kept.size, size)) return p;
            ::munmap(kept.p, kept.size);
        }
    }
    void* p = ::mmap(nullptr, *size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    ::madvise(p, *size, MADV_HUGEPAGE);
    return p;
}

void* RemapBig(void* p, size_t oldSize, size_t* size) {
    *size = Rounded(*size);
    void* q = ::mremap(p, oldSize, *size, MREMAP_MAYMOVE);
    if (q == MAP_FAILED) return nullptr;
    ::madvise(q, *size, MADV_HUGEPAGE);
    return q;
}

void UnmapBig(void* p, size_t size) {
    if (!p) return;
    if (size >= kBig) {
        std::lock_guard<std::mutex> hold(SpareLock());
        Spare& spare = TheSpare();
        if (size > spare.size) {
            std::swap(spare.p, p);
            std::swap(spare.size, size);
        }
    }
    if (p) ::munmap(p, size);
}

void DropSpare() {
    Spare kept;
    {
        std::lock_guard<std::mutex> hold(SpareLock());
        kept = std::exchange(TheSpare(), Spare{});
    }
    if (kept.p) ::munmap(kept.p, kept.size);
}

std::string LastErrorText() {
    const xmlError* e = xmlGetLastError();
    std::string text = e && e->message ? std::string(e->message) : std::string("the document is not well-formed");
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace kxplat::xml::detail
