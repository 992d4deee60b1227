// A whole conversion of a generated skinned scene with the DirectX Generation
// 2.0 defaults and textures off: grids of quads (1M triangles by default)
// along a chain of bones, every vertex weighted to two bones. Prints the
// time of scene building and of each conversion phase, the size of the
// written files and the peak resident size.
//   convert_bench [meshes quads-x quads-y] [output folder]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kxr.h"
#include "zqc.h"
#include "zqr.h"

namespace {

using Clock = std::chrono::steady_clock;

// Timeline of one conversion: main sets start just before zqcConvertScene, OnPhase appends a mark
// as each phase is announced, and main turns neighbouring marks into durations afterwards.
struct PhaseTimes {
    Clock::time_point start;
    std::vector<std::pair<int, double>> marks;  // phase, seconds since start
};

// These are globals because the callbacks receive no user pointer; main reads the results once the
// conversion has returned.
PhaseTimes g_times;
uint64_t g_writtenBytes = 0;
int g_files = 0;
int g_warnings = 0;

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

void OnPhase(int phase) { g_times.marks.emplace_back(phase, Since(g_times.start)); }
void OnError(int code, const char* text) { std::fprintf(stderr, "error %d: %s\n", code, text); }
void OnWarning(const char*) { ++g_warnings; }
void OnLog(const char*) {}
void OnFile(KXCOutputFileInfo* info) {
    std::error_code ec;
    // The error_code form does not throw out of the callback. A file whose size cannot be read
    // still counts in g_files but adds no bytes.
    const auto size = std::filesystem::file_size(info->path, ec);
    if (!ec) g_writtenBytes += size;
    ++g_files;
}

// Ends the program when creation fails, so callers use the handle without a check. The count items
// share one handle and are told apart by index in later calls.
ZQR_HANDLE Make(int32_t type, int32_t count = 1) {
    ZQR_HANDLE h;
    if (zqCreateHandle(&h, count, type) != ZQR_SUCCESS) {
        std::fprintf(stderr, "cannot create %d items of type 0x%x\n", count, type);
        std::exit(1);
    }
    return h;
}

int32_t IdOf(ZQR_HANDLE* list, int32_t index) {
    int32_t id = -1;
    zqGetValueSint32(list, index, ZQM_ID, &id);
    return id;
}

constexpr int kBones = 8;

// One skinned grid of quads; each row follows the two bones around it.
ZQR_HANDLE MakeGrid(int32_t quadsX, int32_t quadsY, float offsetX, float length, const std::vector<int32_t>& boneIds,
                    int32_t cluster) {
    const int32_t columns = quadsX + 1, rows = quadsY + 1, vertexCount = columns * rows;
    ZQR_HANDLE model = Make(ZQM_MODEL);
    ZQR_HANDLE vertices = Make(ZQM_VERTEX, vertexCount);
    ZQR_HANDLE normals = Make(ZQM_VECTOR3, 1);
    zqSetValueFloatX3(&normals, 0, ZQM_VALUE, 0, 0, 1);
    std::vector<int32_t> vertexIds(static_cast<size_t>(vertexCount));
    for (int32_t r = 0; r < rows; ++r) {
        // Each row follows the two bones around it.
        const float along = float(r) / length;
        // With 125 quads in y, length is 15.625: row 20 gives along = 1.28, hence bones 1 and 2
        // with weights 0.72 and 0.28. Row 125 gives along = 8, which the clamp brings back to bone
        // 7, the last index.
        const int lower = std::min(kBones - 1, int(along));
        const int upper = std::min(kBones - 1, lower + 1);
        // At the last bone both weight entries name the same bone. Setting t to 0 keeps their
        // weights at 1 and 0, where along - lower would reach 1 in the top row.
        const float t = upper == lower ? 0.0f : along - float(lower);
        for (int32_t c = 0; c < columns; ++c) {
            const int32_t v = r * columns + c;
            zqSetValueFloatX3(&vertices, v, ZQM_POSITION, offsetX + float(c), float(r), 0);
            ZQR_HANDLE weights = Make(ZQM_WEIGHT, 2);
            zqSetValueSint32(&weights, 0, ZQM_NODE, boneIds[size_t(lower)]);
            zqSetValueFloat(&weights, 0, ZQM_WEIGHT, 1.0f - t);
            zqSetValueSint32(&weights, 1, ZQM_NODE, boneIds[size_t(upper)]);
            zqSetValueFloat(&weights, 1, ZQM_WEIGHT, t);
            zqSetHandle(&vertices, v, ZQM_WEIGHT, &weights);
            // Polygon corners refer to vertices by id, not by index, so the ids are collected here
            // for the polygon loop.
            vertexIds[size_t(v)] = IdOf(&vertices, v);
        }
    }
    zqSetHandle(&model, 0, ZQM_VERTEX, &vertices);
    zqSetHandle(&model, 0, ZQM_NORMAL, &normals);
    const int32_t normalId = IdOf(&normals, 0);

    ZQR_HANDLE polygons = Make(ZQM_POLYGON, quadsX * quadsY);
    for (int32_t r = 0; r < quadsY; ++r) {
        for (int32_t c = 0; c < quadsX; ++c) {
            const int32_t p = r * quadsX + c, v = r * columns + c;
            // The corners run around the quad: for v = 0 and 251 columns they are 0, 1, 252, 251.
            // Seen from +z this is counter-clockwise, in agreement with the normal. Taking them
            // row by row would give a polygon that crosses itself.
            const int32_t corners[4] = {v, v + 1, v + columns + 1, v + columns};
            zqSetValueSint32(&polygons, p, ZQM_MATERIALCLUSTER, cluster);
            ZQR_HANDLE list = Make(ZQM_POLYVTX, 4);
            for (int32_t k = 0; k < 4; ++k) {
                zqSetValueSint32(&list, k, ZQM_VERTEX, vertexIds[size_t(corners[k])]);
                zqSetValueSint32(&list, k, ZQM_NORMAL, normalId);
            }
            zqSetHandle(&polygons, p, ZQM_POLYVTX, &list);
        }
    }
    zqSetHandle(&model, 0, ZQM_POLYGON, &polygons);
    return model;
}


// Root, a chain of bones and the mesh nodes; the grids lie along the chain.
ZQR_HANDLE BuildScene(int32_t meshes, int32_t quadsX, int32_t quadsY) {
    ZQR_HANDLE scene = Make(ZQM_SCENE), object = Make(ZQM_OBJECT), root = Make(ZQM_NODE);
    zqSetString(&scene, 0, ZQM_NAME, "bench");
    zqSetString(&object, 0, ZQM_NAME, "grid");
    zqSetString(&root, 0, ZQM_NAME, "root");
    zqSetHandle(&object, 0, ZQM_NODE, &root);
    zqSetHandle(&scene, 0, ZQM_OBJECT, &object);

    // Grid units per bone. The bone spacing and the weights in MakeGrid must use the same value,
    // or rows would follow bones that do not lie beside them.
    const float length = float(quadsY) / float(kBones);
    std::vector<int32_t> boneIds;
    ZQR_HANDLE parent = root;
    for (int b = 0; b < kBones; ++b) {
        ZQR_HANDLE bone = Make(ZQM_NODE);
        const std::string name = "bone" + std::to_string(b);
        zqSetString(&bone, 0, ZQM_NAME, name.c_str());
        // Translations are relative to the parent, so bone 0 sits on the root and each later bone
        // lies length above the one before it.
        const float y = b == 0 ? 0.0f : length;
        zqSetValueFloatX3(&bone, 0, ZQM_TRANSLATION, 0, y, 0);
        zqSetValueFloatX3(&bone, 0, ZQM_INITTRANSLATION, 0, y, 0);
        zqSetValueFloatX3(&bone, 0, ZQM_ROTATION, 0, 0, 0.05f);
        zqSetHandle(&parent, 0, ZQM_CHILD, &bone);
        // The ids are kept in chain order because MakeGrid indexes them by position along the
        // chain.
        boneIds.push_back(IdOf(&bone, 0));
        parent = bone;
    }
    ZQR_HANDLE materials = Make(ZQM_MATERIAL);
    zqSetString(&materials, 0, ZQM_NAME, "skin");
    zqSetHandle(&object, 0, ZQM_MATERIAL, &materials);
    ZQR_HANDLE clusters = Make(ZQM_MATERIALCLUSTER);
    zqSetValueSint32(&clusters, 0, ZQM_MATERIAL, IdOf(&materials, 0));
    zqSetHandle(&object, 0, ZQM_MATERIALCLUSTER, &clusters);
    const int32_t cluster = IdOf(&clusters, 0);

    // The child slot of the root already holds bone0, so the mesh nodes are linked behind it as
    // siblings: bone0, mesh0, mesh1 and so on.
    ZQR_HANDLE previous{};
    zqGetHandle(&root, 0, ZQM_CHILD, &previous);
    for (int32_t m = 0; m < meshes; ++m) {
        ZQR_HANDLE meshNode = Make(ZQM_NODE);
        const std::string name = "mesh" + std::to_string(m);
        zqSetString(&meshNode, 0, ZQM_NAME, name.c_str());
        zqSetHandle(&previous, 0, ZQM_SIBLING, &meshNode);
        previous = meshNode;
        // Grids are quadsX wide and start quadsX + 2 apart, which leaves a gap of 2 units: with
        // 250 quads, mesh 1 starts at x = 252.
        ZQR_HANDLE model = MakeGrid(quadsX, quadsY, float(m * (quadsX + 2)), length, boneIds, cluster);
        zqSetHandle(&meshNode, 0, ZQM_ITEM, &model);
    }
    return scene;
}

// The figure is a high-water mark of the process and does not fall when memory is freed, so the
// reading after scene building is a lower bound for the final one.
double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

const char* PhaseName(int phase) {
    switch (phase) {
        case 0: return "scene reading";
        case 1: return "conversion";
        case 3: return "textures";
        case 2: return "output";
        default: return "?";
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Meshsets hold at most 65,536 vertices: the triangles come in several
    // meshes of 250 x 125 quads (31,626 vertices each).
    int32_t meshes = 16, quadsX = 250, quadsY = 125;
    if (argc >= 4) {
        meshes = std::atoi(argv[1]);
        quadsX = std::atoi(argv[2]);
        quadsY = std::atoi(argv[3]);
    }
    // atoi gives 0 for text that is not a number, which the first tests reject. The limit counts
    // quads, so it allows up to 100 million triangles.
    if (meshes <= 0 || quadsX <= 0 || quadsY <= 0 || int64_t(meshes) * quadsX * quadsY > 50'000'000) {
        std::fprintf(stderr, "usage: convert_bench [meshes quads-x quads-y] [output folder]\n");
        return 2;
    }
    const std::filesystem::path folder = argc >= 5 ? std::filesystem::path(argv[4])
                                                   : std::filesystem::temp_directory_path() /
                                                         ("convert_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);

    zqSysInitSystem();
    kxcSetErrorCallback(OnError);
    kxcSetWarningCallback(OnWarning);
    kxcSetPrintLogCallback(OnLog);
    kxcSetPhaseCallback(OnPhase);
    kxcSetOutputFileCallback(OnFile);

    const auto buildStart = Clock::now();
    ZQR_HANDLE scene = BuildScene(meshes, quadsX, quadsY);
    const double build = Since(buildStart);
    const double peakAfterBuild = PeakMegabytes();

    KXRConvertOptions options{};
    kxrSetDefaultDirectXG20ConvertOptions(&options);
    // The overrides follow the defaults call, which would otherwise replace them.
    options.outputTexture = 0;
    options.outputFileType = 1;  // binary only
    std::snprintf(options.outputDirName, sizeof options.outputDirName, "%s", folder.c_str());

    g_times.start = Clock::now();
    const int result = zqcConvertScene(scene, &options);
    const double total = Since(g_times.start);

    std::printf("convert_bench: %d meshes of %d x %d quads (%lld triangles), %d bones, textures off\n", meshes,
                quadsX, quadsY, 2LL * meshes * quadsX * quadsY, kBones);
    std::printf("  %-16s %9.3f s\n", "scene building", build);
    for (size_t i = 0; i < g_times.marks.size(); ++i) {
        // A phase ends where the next one begins, and the last ends with the conversion. Marks at
        // 0.0, 0.4 and 1.0 s with a total of 1.5 s print 0.4, 0.6 and 0.5 s. Time before the first
        // mark shows only in the total.
        const double end = i + 1 < g_times.marks.size() ? g_times.marks[i + 1].second : total;
        std::printf("  %-16s %9.3f s\n", PhaseName(g_times.marks[i].first), end - g_times.marks[i].second);
    }
    std::printf("  %-16s %9.3f s\n", "conversion total", total);
    std::printf("  result %d, %d files, %.1f MB written, %d warnings\n", result, g_files,
                double(g_writtenBytes) / 1048576.0, g_warnings);
    std::printf("  peak resident size %.1f MB (%.1f MB after scene building)\n", PeakMegabytes(), peakAfterBuild);
    // Only the temporary folder is deleted; a folder named on the command line keeps its files.
    // OnFile has already taken the sizes.
    if (argc < 5) std::filesystem::remove_all(folder);
    return result == 0 ? 0 : 1;
}
