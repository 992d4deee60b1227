// The row in force and what the core derives from it.
#include "driver/zqc_target.h"

#include <map>
#include <string>

#include "driver/zqc_internal.h"
#include "kxwriter.h"

namespace {

// Keeps the target row that later conversions use in one shared pointer and derives the platform
// letter, byte order, chunk ids and version texts from it. Questions about the row in force go
// through Current(), which falls back to the default row while the pointer is null. A selection
// therefore has to come before the queries it is meant to affect.
const ZQCTarget* g_target = nullptr;

const ZQCTarget* Current() { return g_target ? g_target : zqcTargetRow(ZQC_TARGET_DXG20); }

}  // namespace

const ZQCTarget* zqcTargetRow(ZQCTargetId id) {
    return id >= 0 && id < ZQC_TARGET_COUNT ? &zqcTargetTable()[id] : nullptr;
}

// An id outside the table yields null here, which brings back the default row instead of reporting
// an error.
void zqcSelectTarget(ZQCTargetId id) { g_target = zqcTargetRow(id); }

void zqcSelectTargetRow(const ZQCTarget* row) { g_target = row; }

const ZQCTarget* zqcCurrentTarget() { return Current(); }

char zqcTargetLetter(const KXRConvertOptions* options) {
    const ZQCTarget* t = Current();
    return options && options->reverseEndian && t->reverseLetter ? t->reverseLetter : t->letter;
}

bool zqcTargetBigEndian(const KXRConvertOptions* options) {
    const ZQCTarget* t = Current();
    // The reversed letter marks the other byte order.
    const bool reversed = options && options->reverseEndian && t->reverseLetter;
    // Unequal works as exclusive or: a big-endian target gives false when reversed, a
    // little-endian one true.
    return t->bigEndian != reversed;
}

uint32_t zqcTargetChunkId(uint32_t dataKindBit) {
    return kxwDataChunkId(zqcTargetLetter(zqcGetOutputOptions()), dataKindBit);
}

const char* zqcVersionText(const ZQCTarget* row) {
    // Keyed by the text, not the row: a test's own row may come and go.
    static std::map<std::string, std::string> texts;
    const std::string target = row && row->targetText ? row->targetText : "";
    // An existing entry is left alone, so each text is built once. Map entries do not move when
    // others are added, which keeps earlier returned pointers valid.
    auto [at, added] = texts.try_emplace(target);
    if (added)
        at->second = "KX Converter for " + target + " Version " + zqcConverterVersionNumber() + " Build: " __DATE__
                     " " __TIME__;
    return at->second.c_str();
}

const char* zqcGetVersion(void) {
    static std::map<std::string, std::string> texts;
    const ZQCTarget* row = Current();
    const std::string target = row->targetText ? row->targetText : "";
    auto [at, added] = texts.try_emplace(target);
    if (added)
        at->second = "Zqr to KXC for " + target + " Version " + zqcReaderVersionNumber() + " Build: " __DATE__
                     " " __TIME__;
    return at->second.c_str();
}

int zqcCheckTargetBackEnd() {
    const ZQCTarget* t = Current();
    if (t->backEnd) return 0;
    kxcError(KXC_ERR_FLAG_MAPPING, "%s: the %s back-end is not available in this build (%s); nothing was converted.",
             t->libraryName, t->targetText, t->missing);
    return KXC_ERR_FLAG_MAPPING;
}
