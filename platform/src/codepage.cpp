#include "platform/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <functional>
#include <memory>

#include "sjis.h"

namespace kxplat {

namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of `in`; an unconvertible UTF-8 character goes to
    // `replace` (with its code point) when given, else the conversion fails.
    std::optional<std::string> Run(std::string_view in,
                                   const std::function<void(std::string&, uint32_t)>& replace = nullptr) {
        if (!ok()) return std::nullopt;
        std::string out;
        out.reserve(in.size() * 2 + 16);
        if (!Append(in, out, replace)) return std::nullopt;
        return out;
    }

    // Converts all of `in` onto the end of `out`; false as Run fails.
    bool Append(std::string_view in, std::string& out,
                const std::function<void(std::string&, uint32_t)>& replace = nullptr) {
        if (!ok()) return false;
        char* src = const_cast<char*>(in.data());
        size_t left = in.size();
        char buffer[4096];
        while (left > 0) {
            char* dst = buffer;
            size_t room = sizeof buffer;
            const size_t r = iconv(cd_, &src, &left, &dst, &room);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (r != static_cast<size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            if (errno == EILSEQ && replace) {
                // Skip one UTF-8 character of the input.
                size_t n = 1;
                const auto lead = static_cast<unsigned char>(*src);
                if (lead >= 0xF0) n = 4;
                else if (lead >= 0xE0) n = 3;
                else if (lead >= 0xC0) n = 2;
                if (n > left) return false;
                uint32_t cp = n == 1 ? lead : lead & (0xFF >> (n + 1));
                for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(src[k]) & 0x3F);
                replace(out, cp);
                src += n;
                left -= n;
                continue;
            }
            return false;  // invalid or truncated input
        }
        char* dst = buffer;
        size_t room = sizeof buffer;
        iconv(cd_, nullptr, nullptr, &dst, &room);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        return true;
    }

private:
    iconv_t cd_;
};

bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

}  // namespace

namespace {

// Whether iconv's CP932 gives every byte below 0x80 as the same byte of
// UTF-8, so runs of them can be copied instead of converted.
bool AsciiStandsForItself() {
    static const bool same = [] {
        std::string ascii;
        for (int c = 0; c < 0x80; ++c) ascii += static_cast<char>(c);
        Converter c("UTF-8", "CP932");
        const std::optional<std::string> out = c.Run(ascii);
        return out && *out == ascii;
    }();
    return same;
}

}  // namespace

namespace {

// Conversions of short runs already made, keyed by their bytes: a document's
// names repeat, and iconv per run costs far more than the lookup. Runs
// convert without state, so a remembered run gives what iconv would.
class RunMemo {
public:
    static constexpr size_t kMaxRun = 32;
    static constexpr size_t kMaxKept = 768;  // of 1024 slots, so probes stay short

    // The UTF-8 of `run` when remembered.
    std::optional<std::string_view> Find(std::string_view run) const {
        if (run.size() > kMaxRun) return std::nullopt;
        for (size_t i = Home(run);; i = (i + 1) & (kSlots - 1)) {
            const Slot& s = slots_[i];
            if (s.run == 0) return std::nullopt;
            if (s.run == run.size() && Same(pool_.data() + s.at, run.data(), run.size()))
                return std::string_view(pool_).substr(s.at + s.run, s.utf8);
        }
    }

    void Keep(std::string_view run, std::string_view utf8) {
        if (run.empty() || run.size() > kMaxRun || utf8.size() > 0xFFFF || kept_ >= kMaxKept) return;
        size_t i = Home(run);
        while (slots_[i].run != 0) i = (i + 1) & (kSlots - 1);
        slots_[i] = {static_cast<uint32_t>(pool_.size()), static_cast<uint16_t>(run.size()),
                     static_cast<uint16_t>(utf8.size())};
        pool_.append(run).append(utf8);
        ++kept_;
    }

private:
    static constexpr size_t kSlots = 1024;
    struct Slot {
        uint32_t at = 0;  // run's bytes, then its UTF-8, in pool_
        uint16_t run = 0;  // 0: empty
        uint16_t utf8 = 0;
    };

    // Runs are a few bytes long: word at a time, inline, beats byte loops
    // and calls to memcmp.
    static uint64_t Word(const char* p, size_t n) {
        uint64_t w = 0;
        if (n >= 8) std::memcpy(&w, p, 8);
        else
            for (size_t k = 0; k < n; ++k) w |= static_cast<uint64_t>(static_cast<unsigned char>(p[k])) << (8 * k);
        return w;
    }
    static bool Same(const char* a, const char* b, size_t n) {
        for (size_t k = 0; k < n; k += 8)
            if (Word(a + k, n - k) != Word(b + k, n - k)) return false;
        return true;
    }
    static size_t Home(std::string_view run) {
        uint64_t h = run.size();
        for (size_t k = 0; k < run.size(); k += 8) h = (h ^ Word(run.data() + k, run.size() - k)) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> 40) & (kSlots - 1);
    }

    std::unique_ptr<Slot[]> slots_ = std::make_unique<Slot[]>(kSlots);
    std::string pool_;
    size_t kept_ = 0;
};

// Room for the UTF-8 of `bytes`, so the output never moves while it grows:
// a character of CP932 is one code point of the BMP, at most 3 bytes of
// UTF-8, and takes at least one byte at or above 0x80 when not ASCII.
size_t Utf8Bound(std::string_view bytes) {
    size_t high = 0;
    size_t i = 0;
    for (uint64_t word; i + 8 <= bytes.size(); i += 8) {
        std::memcpy(&word, bytes.data() + i, 8);
        // One bit a byte, summed by the multiply into the top byte.
        high += static_cast<size_t>((((word >> 7) & 0x0101010101010101ull) * 0x0101010101010101ull) >> 56);
    }
    for (; i < bytes.size(); ++i) high += static_cast<unsigned char>(bytes[i]) >> 7;
    return bytes.size() + 2 * high + 16;
}

}  // namespace

std::optional<std::string> Cp932ToUtf8(std::string_view bytes) {
    Converter c("UTF-8", "CP932");
    if (!AsciiStandsForItself()) return c.Run(bytes);
    if (!c.ok()) return std::nullopt;
    // Most of a scene's text is ASCII (numbers, the English vocabulary):
    // iconv sees only the runs of other characters, each with its trail bytes.
    std::string out;
    out.reserve(Utf8Bound(bytes));
    std::optional<RunMemo> memo;
    int runs = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        size_t j = i;
        for (uint64_t word; j + 8 <= n; j += 8) {
            std::memcpy(&word, p + j, 8);
            if (word & 0x8080808080808080ull) break;
        }
        while (j < n && p[j] < 0x80) ++j;
        out.append(bytes.data() + i, j - i);
        if (j == n) break;
        size_t k = j;
        // The byte after a lead byte belongs to it, whatever its value.
        while (k < n && p[k] >= 0x80) k += detail::IsSjisLead(p[k]) ? 2 : 1;
        k = std::min(k, n);
        const std::string_view run = bytes.substr(j, k - j);
        // Short texts (GUI labels) mostly have one run: nothing to remember.
        if (!memo && ++runs == 2) memo.emplace();
        if (memo) {
            if (const std::optional<std::string_view> utf8 = memo->Find(run)) {
                out.append(*utf8);
                i = k;
                continue;
            }
        }
        const size_t start = out.size();
        if (!c.Append(run, out)) return std::nullopt;
        if (memo) memo->Keep(run, std::string_view(out).substr(start));
        i = k;
    }
    return out;
}

std::optional<std::string> Utf8ToCp932(std::string_view text, char replacement) {
    if (!IsValidUtf8(text)) return std::nullopt;
    Converter c("CP932", "UTF-8");
    return c.Run(text, [replacement](std::string& out, uint32_t) { out += replacement; });
}

std::optional<std::string> Utf8ToCp932Xml(std::string_view text) {
    if (!IsValidUtf8(text)) return std::nullopt;
    Converter c("CP932", "UTF-8");
    return c.Run(text, [](std::string& out, uint32_t cp) {
        char ref[16];
        std::snprintf(ref, sizeof ref, "&#x%X;", static_cast<unsigned>(cp));
        out += ref;
    });
}

std::optional<std::string> Cp932ToUtf8Exact(std::string_view bytes, Cp932Fault* fault) {
    const bool wide = std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    std::optional<std::string> utf8 = Cp932ToUtf8(bytes);
    if (utf8 && !wide) return utf8;
    // Some characters have two codes and Unicode keeps one of them.
    Converter back("CP932", "UTF-8");
    if (utf8) {
        const std::optional<std::string> again = back.Run(*utf8);
        if (again && *again == bytes) return utf8;
    }
    if (fault) {
        Converter forth("UTF-8", "CP932");
        *fault = Cp932Fault{};
        for (size_t i = 0; i < bytes.size();) {
            const size_t n = detail::CharLen(bytes, i);
            const std::string_view one = bytes.substr(i, n);
            const std::optional<std::string> u = forth.Run(one);
            const std::optional<std::string> b = u ? back.Run(*u) : std::nullopt;
            if (!b || *b != one) {
                *fault = Cp932Fault{i, n, b.value_or(std::string())};
                break;
            }
            i += n;
        }
    }
    return std::nullopt;
}

std::string HexBytes(std::string_view bytes) {
    std::string out = "0x";
    char digits[4];
    for (const char c : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(c));
        out += digits;
    }
    return out;
}

std::string NoCp932CharacterText(std::string_view bytes) {
    const bool one = bytes.size() == 1;
    return std::string(one ? "the byte " : "the bytes ") + HexBytes(bytes) + ", which " + (one ? "is" : "are") +
           " no Shift_JIS (CP932) character";
}

std::optional<std::string> Utf8ToCp932Exact(std::string_view text, uint32_t* codePoint) {
    if (codePoint) *codePoint = 0;
    if (!IsValidUtf8(text)) return std::nullopt;
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(text);
    Converter to("CP932", "UTF-8");
    Converter back("UTF-8", "CP932");
    if (std::optional<std::string> bytes = to.Run(text)) {
        const std::optional<std::string> again = back.Run(*bytes);
        if (again && *again == text) return bytes;
    }
    if (codePoint) {
        for (size_t i = 0; i < text.size();) {
            const auto lead = static_cast<unsigned char>(text[i]);
            const size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            const std::string_view one = text.substr(i, n);
            const std::optional<std::string> b = to.Run(one);
            const std::optional<std::string> u = b ? back.Run(*b) : std::nullopt;
            if (!u || *u != one) {
                uint32_t cp = n == 1 ? lead : lead & (0xFF >> (n + 1));
                for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(one[k]) & 0x3F);
                *codePoint = cp;
                break;
            }
            i += n;
        }
    }
    return std::nullopt;
}

}  // namespace kxplat
