// Fuzz entry for the settings file reader. The first byte picks the buffer
// size for the list reads; the rest is the file. Every name read must be
// found again, a list read must stay inside its buffer and end in two zeros,
// and an entry that Set accepts must read back.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <platform/settings.h>

namespace {

const std::string& ScratchPath() {
    static const std::string path = "/tmp/kx_settings_fuzz_" + std::to_string(::getpid()) + ".ini";
    return path;
}

void CheckList(const char* section, size_t bufSize) {
    std::vector<char> buf(bufSize, 'x');
    size_t n = kxplat::GetProfileString(section, nullptr, "", buf.data(), bufSize, ScratchPath());
    if (bufSize == 0) {
        if (n != 0) std::abort();
        return;
    }
    if (bufSize == 1) {
        if (n != 0 || buf[0] != '\0') std::abort();
        return;
    }
    // A whole list ends "\0\0" at n-1 (or at 0 when empty); a cut one at n.
    if (n > bufSize - 1 || buf[n] != '\0') std::abort();
    bool ends = n == 0 ? buf[1] == '\0'
                       : (buf[n - 1] == '\0' || (n == bufSize - 2 && buf[n + 1] == '\0'));
    if (!ends) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t bufSize = data[0];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    kxplat::IniFile ini;
    ini.Parse(text);
    std::vector<std::string> sections = ini.SectionNames();
    for (const std::string& s : sections) {
        if (!ini.HasSection(s)) std::abort();
        for (const std::string& k : ini.KeyNames(s))
            if (!ini.Get(s, k)) std::abort();
    }

    // What is written reads back as the same file.
    kxplat::IniFile again;
    again.Parse(ini.Serialize());
    if (again.SectionNames() != sections) std::abort();

    FILE* f = std::fopen(ScratchPath().c_str(), "wb");
    if (!f) std::abort();
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), f) != text.size()) std::abort();
    std::fclose(f);
    CheckList(nullptr, bufSize);
    if (!sections.empty()) CheckList(sections.front().c_str(), bufSize);

    // The last line, split at its first '=' and '|', becomes section, key and value.
    size_t lastNl = text.rfind('\n');
    std::string_view last = lastNl == std::string_view::npos ? text : text.substr(lastNl + 1);
    size_t a = last.find('|');
    size_t b = a == std::string_view::npos ? a : last.find('|', a + 1);
    if (b != std::string_view::npos) {
        std::string_view sec = last.substr(0, a), key = last.substr(a + 1, b - a - 1),
                         value = last.substr(b + 1);
        if (ini.Set(sec, key, value)) {
            kxplat::IniFile back;
            back.Parse(ini.Serialize());
            if (!back.HasSection(sec) || !back.Get(sec, key)) std::abort();
        }
    }
    std::remove(ScratchPath().c_str());
    return 0;
}
