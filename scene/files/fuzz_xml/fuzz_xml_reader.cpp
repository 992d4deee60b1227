// Feeds arbitrary bytes to the XML scene reader. Every input must end in a
// result code, never a crash, and whatever scene it builds is freed again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "xml_hooks.h"
#include "zqr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] { return zqSysInitSystem() == 0; }();
    (void)started;
    ZQR_HANDLE scene;
    zqInitHandle(&scene, 0);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (zqxml::zquXMLReadSceneBytes(bytes, &scene) == 0) zqDeleteHandle(&scene);
    // Items the reader could not link are freed with the library period.
    zqSysExitSystem();
    zqSysInitSystem();
    return 0;
}
