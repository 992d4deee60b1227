/*
 * Exports a scene to an XML file and imports one back, through a converter object or the C
 * functions at the end. The C functions check their arguments, build a converter for one call and
 * run its Write or Read. Both of those check scene, path and document switch in that order, so the
 * first failure decides the error code, and then leave the real work to the scene writer or
 * reader. The rotation type is a converter member whose address goes to both.
 */
#include <cstdio>

#include "platform/path.h"
#include "xml_hooks.h"
#include "xml_values.h"
#include "xml_writer.h"
#include "zqrxml.h"

namespace zqxml {

namespace {

// A local static is built on first use, so a caller running during static initialisation still
// finds it constructed. An empty function means the real clock.
std::function<std::tm()>& Clock() {
    static std::function<std::tm()> clock;
    return clock;
}

bool gDocumentsFail = false;

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace

void SetClockForTest(std::function<std::tm()> clock) { Clock() = std::move(clock); }

void SetDocumentsFailForTest(bool fail) { gDocumentsFail = fail; }

std::string zquXMLDateNow() {
    const std::tm t = Clock() ? Clock()() : LocalNow();
    // ctime's form in the C locale, whatever the process locale is.
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    // The double modulo keeps the index in range for negative fields too: a tm_wday of -1 gives
    // (-1 + 7) % 7 = 6, "Sat".
    std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %d", kDays[(t.tm_wday % 7 + 7) % 7],
                  kMonths[(t.tm_mon % 12 + 12) % 12], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
    return text;
}

bool zquXMLCanMakeDocument() { return !gDocumentsFail; }

}  // namespace zqxml

namespace {
#ifdef ZQR_FILES_MAYA_BUILD
#define ZQR_XML_VERSION "Ver.0.99.02"
#else
#define ZQR_XML_VERSION "Ver.0.99.01"
#endif
// The macro stays in use beside this constant because zquXMLExportGetVersion joins it to
// neighbouring literals, which a pointer cannot do.
constexpr const char* kVersion = ZQR_XML_VERSION;
constexpr const char* kDefaultTool = "ZQR to XML";
}  // namespace

// The date is taken at construction, not when Write runs.
ZQR_XmlConverter::ZQR_XmlConverter()
    : version_(kVersion), date_(zqxml::zquXMLDateNow()), toolName_(kDefaultTool) {}

ZQR_XmlConverter::ZQR_XmlConverter(ZQR_HANDLE* scene, const char* path, const char* toolName, int32_t domSelector)
    : ZQR_XmlConverter() {
    scene_ = scene;
    // A null or empty path leaves path_ empty, which Write and Read report as ZQRXML_ERR_NOPATH.
    if (path && *path) path_ = path;
    if (toolName && *toolName) toolName_ = toolName;
    domSelector_ = domSelector;
}

ZQR_XmlConverter::~ZQR_XmlConverter() = default;

// A null scene keeps the one already set. On success *error is not touched.
void ZQR_XmlConverter::SetScene(ZQR_HANDLE* scene, int32_t* error) {
    if (!scene) {
        if (error) *error = ZQRXML_ERR_NOSCENE;
        return;
    }
    scene_ = scene;
}

void ZQR_XmlConverter::SetPath(const char* path) { path_ = path ? path : ""; }

void ZQR_XmlConverter::Write(ZQR_HANDLE* scene, int32_t* error) {
    if (!scene) {
        if (error) *error = ZQRXML_ERR_NOSCENE;
        return;
    }
    scene_ = scene;
    Write(error);
}

void ZQR_XmlConverter::Write(int32_t* error) {
    int32_t local = 0;
    // Binding to a local when error is null lets the rest assign result without testing the
    // pointer.
    int32_t& result = error ? *error : local;
    result = ZQRXML_SUCCESS;
    if (!scene_) {
        result = ZQRXML_ERR_NOSCENE;
        return;
    }
    if (path_.empty()) {
        result = ZQRXML_ERR_NOPATH;
        return;
    }
    if (!zqxml::zquXMLCanMakeDocument()) {
        result = ZQRXML_ERR_NODOCUMENT;
        return;
    }
    zquXMLSetJapaneseNames(japaneseNames_);
    zquXMLSetWriteAll(writeAll_);
    // The document goes out as the scene is walked (the declaration, version
    // 1.0 and Shift_JIS, first). A target that cannot be written still gets
    // the whole walk, whose reads report as they always did, before 259.
    kxplat::xml::StreamWriter out("Shift_JIS");
    const bool opened = out.OpenFile(kxplat::ToNativePath(path_));
    const int32_t code = zqxml::WriteSceneDocument(out, scene_, version_, date_, toolName_, &rotationType_);
    // A failed walk outranks a failed open: its code is returned even when the file could not be
    // opened.
    if (code != 0) {
        out.Abort();
        result = code;
        return;
    }
    if (!opened || !out.Finish()) result = ZQRXML_ERR_NOTSAVED;
}

void ZQR_XmlConverter::Read(int32_t* error) {
    int32_t local = 0;
    int32_t& result = error ? *error : local;
    result = ZQRXML_SUCCESS;
    if (!scene_) {
        result = ZQRXML_ERR_NOSCENE;
        return;
    }
    if (path_.empty()) {
        result = ZQRXML_ERR_NOPATH;
        return;
    }
    if (!zqxml::zquXMLCanMakeDocument()) {
        result = ZQRXML_ERR_NODOCUMENT;
        return;
    }
    // A name written on Windows may differ from the file's only in letter case.
    std::string native = kxplat::ToNativePath(path_);
    // With no match the path stays as given, and the load reports the failure.
    if (std::optional<std::string> found = kxplat::ResolveCaseInsensitive(native)) native = *found;
    result = zqxml::zquXMLReadSceneFile(native, scene_, &rotationType_);
}

extern "C" {

void zquXMLExportZQRFile(ZQR_HANDLE* scene, int32_t flags, const char* path, int32_t domSelector, int32_t* error) {
    int32_t local = 0;
    int32_t& result = error ? *error : local;
    if (!scene) {
        result = ZQRXML_ERR_NOSCENE;
        return;
    }
    // An empty path passes here and is caught by Write with the same code.
    if (!path) {
        result = ZQRXML_ERR_NOPATH;
        return;
    }
    ZQR_XmlConverter converter(scene, path, "", 0);
    if (flags & ZQRXML_FLAG_JAPANESE) converter.SetJapaneseNames(1);
    if (flags & ZQRXML_FLAG_WRITEALL) converter.SetWriteAll(1);
    converter.SetDomVersion(domSelector);
    converter.Write(&result);
}

void zquXMLImportZQRFile(ZQR_HANDLE* scene, const char* path, int32_t domSelector, int32_t* error) {
    int32_t local = 0;
    int32_t& result = error ? *error : local;
    if (!scene) {
        result = ZQRXML_ERR_NOSCENE;
        return;
    }
    if (!path || !*path) {
        result = ZQRXML_ERR_NOPATH;
        return;
    }
    ZQR_XmlConverter converter(scene, path, "", 0);
    converter.SetDomVersion(domSelector);
    converter.Read(&result);
}

// The text is one literal fixed at compile time, so the caller must not free it; date and time are
// those of compiling this source.
const char* zquXMLExportGetVersion(void) { return "ZQR to XML " ZQR_XML_VERSION " Build:" __DATE__ " " __TIME__ "\n"; }

}  // extern "C"
