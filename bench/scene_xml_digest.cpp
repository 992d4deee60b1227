// What the XML scene files make of a set of inputs, as text to diff between
// two builds: a change to the writer or reader that must keep their results
// shows here as a changed line.
//
//   scene_xml_digest [--keep folder] [file or folder ...]
//
// Built-in scenes (the test fixture with 0 to 3 keys per list, a scene of
// awkward texts, a small grid) are written with every flag combination: the
// line holds the result code and a hash of the bytes, then the digest of the
// scene read back from them. Every file named (folders recursively, in path
// order) is read: result code, scene digest, the error reports the scene
// library made during the read (count and hash) and its tracked blocks
// afterwards; a scene that was read is written again with each flag.
// Files ending in ".obj" are Wavefront models, built as scenes and taken as
// the built-in ones are. --keep copies the built-in scenes' and the models'
// files into the folder (seeds for more inputs).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/fixture_scene.h"
#include "support/grid_scene.h"
#include "support/obj_scene.h"
#include "xml_hooks.h"
#include "xml_test_util.h"
#include "zqr.h"
#include "zqrxml.h"

namespace {

uint64_t gReports = 0;
uint64_t gReportHash = 0;

int Report(int32_t code, int32_t itemType, int32_t value, uint32_t member) {
    const int64_t words[4] = {code, itemType, value, member};
    const auto* p = reinterpret_cast<const unsigned char*>(words);
    for (size_t i = 0; i < sizeof words; ++i) gReportHash = (gReportHash ^ p[i]) * 0x100000001b3ull;
    ++gReports;
    return 0;
}

void Restart() {
    zqSysExitSystem();
    zqSysInitSystem();
    zqSysSetErrorCallback(Report);
    gReports = 0;
    gReportHash = 0xcbf29ce484222325ull;
}

std::string Reports() {
    char text[64];
    std::snprintf(text, sizeof text, "reports=%llu:%016llx", static_cast<unsigned long long>(gReports),
                  static_cast<unsigned long long>(gReportHash));
    return text;
}


std::string BytesHash(const std::string& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
    char text[48];
    std::snprintf(text, sizeof text, "%zu:%016llx", bytes.size(), static_cast<unsigned long long>(h));
    return text;
}

const std::string kOut = "/tmp/scene_xml_digest_" + std::to_string(::getpid()) + ".xml";
std::string gKeep;

// Writes *scene with each flag combination and reads every file back.
void WriteAll(const std::string& label, ZQR_HANDLE* scene) {
    for (int32_t flags = 0; flags < 4; ++flags) {
        std::remove(kOut.c_str());
        const uint64_t before = gReports;
        int32_t error = -1;
        zquXMLExportZQRFile(scene, flags, kOut.c_str(), 0, &error);
        std::printf("%s write flags=%d code=%d bytes=%s reports=%llu\n", label.c_str(), flags, error,
                    BytesHash(xmltest::Slurp(kOut)).c_str(), static_cast<unsigned long long>(gReports - before));
    }
}

void ReadBack(const std::string& label, int32_t flags) {
    ZQR_HANDLE read;
    zqInitHandle(&read, 0);
    int32_t error = -1;
    zquXMLImportZQRFile(&read, kOut.c_str(), 0, &error);
    std::printf("%s read flags=%d code=%d digest=%s mem=%u\n", label.c_str(), flags, error,
                error == 0 ? SceneDigest(&read).c_str() : "-", zqMemCount(nullptr));
}

// Names that exercise the text conversion and the escapes of attribute text.
void BuildTextScene(ZQR_HANDLE* scene) {
    zqCreateHandle(scene, 1, ZQM_SCENE);
    std::string every;
    for (int c = 1; c < 256; ++c) every += static_cast<char>(c);
    const std::string texts[] = {
        "plain", "a&b<c>d\"e'f", "&amp;&#65;&lt;", "tab\tline\nreturn\r", "\x8D\xDE\x8E\xBF",
        "\xED\x40\xFA\x5C\x87\x40", "bad\x82", "\x81", every, std::string(600, 'x') + "\x88\x9F",
        "]]>--?>", "\xA0\xDF\xB1"};
    zqSetString(scene, 0, ZQM_NAME, texts[0].c_str());
    ZQR_HANDLE previous;
    zqInitHandle(&previous, 0);
    for (size_t k = 0; k < std::size(texts); ++k) {
        ZQR_HANDLE object, node;
        zqCreateHandle(&object, 1, ZQM_OBJECT);
        zqSetString(&object, 0, ZQM_NAME, texts[k].c_str());
        zqCreateHandle(&node, 1, ZQM_NODE);
        zqSetString(&node, 0, ZQM_NAME, texts[(k + 1) % std::size(texts)].c_str());
        zqSetHandle(&object, 0, ZQM_NODE, &node);
        if (k == 0) zqSetHandle(scene, 0, ZQM_OBJECT, &object);
        else zqSetHandle(&previous, 0, ZQM_NEXT, &object);
        previous = object;
    }
}

// Each flag combination: a scene built afresh, written, and read back.
template <typename Build>
void BuildWriteRead(const std::string& label, Build build) {
    for (int32_t flags = 0; flags < 4; ++flags) {
        Restart();
        ZQR_HANDLE scene;
        const int built = build(&scene);
        std::remove(kOut.c_str());
        int32_t error = -1;
        zquXMLExportZQRFile(&scene, flags, kOut.c_str(), 0, &error);
        std::printf("%s build=%d write flags=%d code=%d bytes=%s %s\n", label.c_str(), built, flags, error,
                    BytesHash(xmltest::Slurp(kOut)).c_str(), Reports().c_str());
        if (!gKeep.empty()) {
            std::error_code ec;
            std::filesystem::copy_file(kOut, gKeep + "/" + label + "_" + std::to_string(flags) + ".xml",
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
        Restart();
        ReadBack(label, flags);
    }
}

void Builtin() {
    struct Scene {
        std::string label;
        int (*build)(ZQR_HANDLE*, int32_t);
        int32_t arg;
    };
    const Scene scenes[] = {
        {"fixture0", BuildFixtureScene, 0},
        {"fixture1", BuildFixtureScene, 1},
        {"fixture2", BuildFixtureScene, 2},
        {"fixture3", BuildFixtureScene, 3},
        {"texts", [](ZQR_HANDLE* s, int32_t) { BuildTextScene(s); return 0; }, 0},
        {"grid", [](ZQR_HANDLE* s, int32_t q) { kxbench::BuildGridScene(s, q); return 0; }, 6},
    };
    for (const Scene& s : scenes) BuildWriteRead(s.label, [&](ZQR_HANDLE* scene) { return s.build(scene, s.arg); });
}

// A Wavefront OBJ model, built as a scene, the way a built-in scene is.
void ReadModel(const std::string& path) {
    const std::string label = std::filesystem::path(path).stem().string();
    BuildWriteRead(label, [&](ZQR_HANDLE* scene) {
        std::string why;
        if (kxbench::BuildObjScene(path, scene, &why)) return 0;
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    });
}

void ReadFile(const std::string& path) {
    Restart();
    ZQR_HANDLE scene;
    zqInitHandle(&scene, 0);
    int32_t error = -1;
    zquXMLImportZQRFile(&scene, path.c_str(), 0, &error);
    const std::string digest = error == 0 ? SceneDigest(&scene) : "-";
    std::printf("%s code=%d digest=%s %s mem=%u\n", path.c_str(), error, digest.c_str(), Reports().c_str(),
                zqMemCount(nullptr));
    if (error == 0) WriteAll(path, &scene);
}

}  // namespace

int main(int argc, char** argv) {
    xmltest::FixClock();
    int first = 1;
    if (argc > 2 && std::string(argv[1]) == "--keep") {
        gKeep = argv[2];
        first = 3;
    }
    zqSysInitSystem();
    Builtin();
    std::vector<std::string> files;
    for (int a = first; a < argc; ++a) {
        std::error_code ec;
        if (std::filesystem::is_directory(argv[a], ec)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[a], ec))
                if (entry.is_regular_file()) files.push_back(entry.path().string());
        } else {
            files.push_back(argv[a]);
        }
    }
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) {
        const std::string ext = std::filesystem::path(f).extension().string();
        if (ext == ".obj" || ext == ".OBJ") ReadModel(f);
        else ReadFile(f);
    }
    zqSysExitSystem();
    std::remove(kOut.c_str());
    return 0;
}
