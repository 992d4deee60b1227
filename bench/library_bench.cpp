// Converter libraries side by side, as the front end calls them: each
// library is loaded by absolute path and converts one generated scene
// (200,000 triangles on 100 of 2,000 nodes, 500 materials, 20 morph
// targets) in a child process of its own, so every library's time and peak
// resident size are its own. DirectX Generation 2.0 is the reference.
//   library_bench [library folder] [library names...]
#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ZqrToKx.h"

namespace {

constexpr int kNodes = 2000, kMeshes = 100, kQuadsX = 40, kQuadsY = 25, kMaterialsPerMesh = 5, kMorphs = 20;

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

// A grid of quads cycling through `clusters`; the vertex ids go to `ids`.
ZQR_HANDLE MakeGrid(float offsetX, const std::vector<int32_t>& clusters, std::vector<int32_t>* ids) {
    const int32_t columns = kQuadsX + 1, rows = kQuadsY + 1;
    ZQR_HANDLE model = Make(ZQM_MODEL);
    ZQR_HANDLE vertices = Make(ZQM_VERTEX, columns * rows);
    ZQR_HANDLE normals = Make(ZQM_VECTOR3, 1);
    zqSetValueFloatX3(&normals, 0, ZQM_VALUE, 0, 0, 1);
    ids->assign(size_t(columns * rows), 0);
    for (int32_t v = 0; v < columns * rows; ++v) {
        zqSetValueFloatX3(&vertices, v, ZQM_POSITION, offsetX + float(v % columns) * 0.1f, float(v / columns) * 0.1f, 0);
        (*ids)[size_t(v)] = IdOf(&vertices, v);
    }
    zqSetHandle(&model, 0, ZQM_VERTEX, &vertices);
    zqSetHandle(&model, 0, ZQM_NORMAL, &normals);
    const int32_t normalId = IdOf(&normals, 0);
    ZQR_HANDLE polygons = Make(ZQM_POLYGON, kQuadsX * kQuadsY);
    for (int32_t p = 0; p < kQuadsX * kQuadsY; ++p) {
        const int32_t v = (p / kQuadsX) * columns + p % kQuadsX;
        const int32_t corners[4] = {v, v + 1, v + columns + 1, v + columns};
        zqSetValueSint32(&polygons, p, ZQM_MATERIALCLUSTER, clusters[size_t(p / kQuadsX) % clusters.size()]);
        ZQR_HANDLE list = Make(ZQM_POLYVTX, 4);
        for (int32_t k = 0; k < 4; ++k) {
            zqSetValueSint32(&list, k, ZQM_VERTEX, (*ids)[size_t(corners[k])]);
            zqSetValueSint32(&list, k, ZQM_NORMAL, normalId);
        }
        zqSetHandle(&polygons, p, ZQM_POLYVTX, &list);
    }
    zqSetHandle(&model, 0, ZQM_POLYGON, &polygons);
    return model;
}

// One morph target lifting the first row of the grid.
void AddMorph(ZQR_HANDLE* node, const std::vector<int32_t>& ids, int number) {
    ZQR_HANDLE motion = Make(ZQM_MOTION), item = Make(0x21000), targets = Make(ZQM_MORPHTARGET);
    const std::string name = "morph" + std::to_string(number);
    zqSetString(&targets, 0, ZQM_NAME, name.c_str());
    zqSetValueBool(&targets, 0, ZQM_USEPOSITION, 1);
    ZQR_HANDLE values = Make(0x201000, kQuadsX + 1);
    for (int32_t v = 0; v <= kQuadsX; ++v) {
        zqSetValueSint32(&values, v, ZQM_ID, ids[size_t(v)]);
        const float p[3] = {float(v) * 0.1f, 0, 0.5f};
        zqSetFloatX(&values, v, ZQM_VALUE, p);
    }
    zqSetHandle(&targets, 0, ZQM_VERTEX, &values);
    zqSetHandle(&item, 0, ZQM_MORPHTARGET, &targets);
    zqSetHandle(&motion, 0, ZQM_ITEM, &item);
    zqSetHandle(node, 0, ZQM_MOTION, &motion);
}

ZQR_HANDLE BuildScene() {
    ZQR_HANDLE scene = Make(ZQM_SCENE), object = Make(ZQM_OBJECT), root = Make(ZQM_NODE);
    zqSetString(&scene, 0, ZQM_NAME, "bench");
    zqSetString(&object, 0, ZQM_NAME, "board");
    zqSetString(&root, 0, ZQM_NAME, "root");
    zqSetHandle(&object, 0, ZQM_NODE, &root);
    zqSetHandle(&scene, 0, ZQM_OBJECT, &object);

    const int32_t materialCount = kMeshes * kMaterialsPerMesh;
    ZQR_HANDLE materials = Make(ZQM_MATERIAL, materialCount);
    ZQR_HANDLE clusters = Make(ZQM_MATERIALCLUSTER, materialCount);
    for (int32_t m = 0; m < materialCount; ++m) {
        const std::string name = "mat" + std::to_string(m);
        zqSetString(&materials, m, ZQM_NAME, name.c_str());
        zqSetValueFloatX3(&materials, m, ZQM_DIFFUSE, float(m % 7) / 7.0f, 0.5f, float(m % 3) / 3.0f);
        zqSetValueSint32(&clusters, m, ZQM_MATERIAL, IdOf(&materials, m));
    }
    zqSetHandle(&object, 0, ZQM_MATERIAL, &materials);
    zqSetHandle(&object, 0, ZQM_MATERIALCLUSTER, &clusters);

    ZQR_HANDLE previous{};
    std::vector<int32_t> ids;
    for (int n = 0; n < kNodes - 1; ++n) {
        ZQR_HANDLE node = Make(ZQM_NODE);
        const std::string name = "node" + std::to_string(n);
        zqSetString(&node, 0, ZQM_NAME, name.c_str());
        zqSetValueFloatX3(&node, 0, ZQM_TRANSLATION, float(n % 50), float(n / 50), 0);
        if (n == 0) zqSetHandle(&root, 0, ZQM_CHILD, &node);
        else zqSetHandle(&previous, 0, ZQM_SIBLING, &node);
        previous = node;
        if (n < kMeshes) {
            std::vector<int32_t> own;
            for (int k = 0; k < kMaterialsPerMesh; ++k) own.push_back(IdOf(&clusters, n * kMaterialsPerMesh + k));
            ZQR_HANDLE model = MakeGrid(float(n) * 5.0f, own, &ids);
            zqSetHandle(&node, 0, ZQM_ITEM, &model);
            if (n < kMorphs) AddMorph(&node, ids, n);
        }
    }
    return scene;
}

struct Run {
    int result = -1;
    double seconds = 0, peakMegabytes = 0;
    int files = 0;
};

int g_files = 0;
void OnFile(KXCOutputFileInfo*) { ++g_files; }
void OnError(int code, const char* text) { std::fprintf(stderr, "  error %d: %s\n", code, text); }

// What a name's suffix asks of the run.
struct Variant {
    bool nodeEx = false;
    bool reverseEndian = false;
    bool noDisplayList = false;
    bool qmplus = false;
};

// Loads the library and converts, in a child process; the child reports
// through a pipe, its peak size comes from wait4.
Run Convert(const std::string& path, ZQR_HANDLE* scene, const std::string& folder, Variant variant) {
    int pipeEnds[2];
    Run run;
    if (pipe(pipeEnds) != 0) return run;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        Run own;
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            std::fprintf(stderr, "  %s\n", dlerror());
        } else {
            auto get = [&](const char* name) { return dlsym(module, name); };
            reinterpret_cast<void (*)(KXCErrorCallback)>(get("kxcSetErrorCallback"))(OnError);
            reinterpret_cast<void (*)(KXCOutputFileCallback)>(get("kxcSetOutputFileCallback"))(OnFile);
            // The library's own record has the earlier field layout: hold a record
            // of the current build, which the library takes over by field name.
            const KXRChunkType* ownType = reinterpret_cast<dllGetConvertOptionsFunc>(get("dllGetConvertOptions"))();
            KxrOptions list{};
            const KXRChunkType* type = nullptr;
            if (ownType && reinterpret_cast<int32_t (*)(KxrOptions*, const char*)>(get("kxrInitKxrOptionsByName"))(
                           &list, ownType->name) == 0)
                type = list.getType();
            if (!type) {
                std::fprintf(stderr, "  no option type\n");
                _exit(2);
            }
            KXRConvertOptions record{};
            type->setDefaults(&record);
            KXRConvertOptions* options = &record;
            std::snprintf(options->outputDirName, sizeof options->outputDirName, "%s", folder.c_str());
            options->outputFileType = 1;  // binary only
            options->outputTexture = 0;
            options->outputObject = 1;
            options->outputMorphTargetList = 1;
            options->separateMorphTargetList = 1;  // its own file: the file count shows whether it was written
            options->morphVtxPosition = 1;
            options->priorityNodeObject = variant.nodeEx ? 1 : 0;
            options->reverseEndian = variant.reverseEndian ? 1 : 0;
            if (variant.noDisplayList) options->displayList = 0;
            if (variant.qmplus) options->objectFormat = 1;  // PlayStation 2 QMPLUS records
            // The option check refuses the GameCube default "auto" bone count.
            if (options->vtxMaxBoneCount < 0) options->vtxMaxBoneCount = 4;
            const auto start = std::chrono::steady_clock::now();
            own.result = reinterpret_cast<ZqrToKxOutputFunc>(get("ZqrToKxOutput"))(scene, type, &record);
            own.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            own.files = g_files;
        }
        if (write(pipeEnds[1], &own, sizeof own) != ssize_t(sizeof own)) _exit(2);
        _exit(0);
    }
    close(pipeEnds[1]);
    if (read(pipeEnds[0], &run, sizeof run) != ssize_t(sizeof run)) run.result = -1;
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.peakMegabytes = double(usage.ru_maxrss) / 1024.0;
    if (WIFSIGNALED(status)) std::fprintf(stderr, "  the conversion ended by signal %d\n", WTERMSIG(status));
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path libraries = argc >= 2 ? argv[1] : ZQRTOKX_LIBRARY_DIR;
    // A name with ":nodeex" converts with the target's node records in place of subobjects, one with
    // ":reverse" in the target's other byte order, one with ":nodl" with strip arrays in place of display lists,
    // one with ":qmplus" in the PlayStation 2 QMPLUS form.
    std::vector<std::string> names = {"ZqrToKxDXG20",      "ZqrToKxQV", "ZqrToKxPS3",        "ZqrToKxPSP",
                                      "ZqrToKxPSP:nodeex", "ZqrToKxXB", "ZqrToKxXB:reverse", "ZqrToKxGC",
                                      "ZqrToKxGC:nodl",    "ZqrToKxPS2", "ZqrToKxPS2:qmplus"};
    if (argc >= 3) names.assign(argv + 2, argv + argc);

    zqSysInitSystem();
    const auto buildStart = std::chrono::steady_clock::now();
    ZQR_HANDLE scene = BuildScene();
    const double build = std::chrono::duration<double>(std::chrono::steady_clock::now() - buildStart).count();
    std::printf("library_bench: %d triangles on %d of %d nodes, %d materials, %d morph targets (built in %.2f s)\n",
                2 * kMeshes * kQuadsX * kQuadsY, kMeshes, kNodes, kMeshes * kMaterialsPerMesh, kMorphs, build);

    const auto folder = std::filesystem::temp_directory_path() / ("library_bench_" + std::to_string(getpid()));
    double reference = 0;
    int failures = 0;
    for (const std::string& name : names) {
        const size_t colon = name.find(':');
        const std::string library = name.substr(0, colon);
        const std::string suffix = colon != std::string::npos ? name.substr(colon + 1) : "";
        const Variant variant{suffix == "nodeex", suffix == "reverse", suffix == "nodl", suffix == "qmplus"};
        const auto out = folder / (library + (suffix.empty() ? "" : "_" + suffix));
        std::filesystem::create_directories(out);
        const Run run =
            Convert(std::filesystem::absolute(libraries / (library + ".so")).string(), &scene, out.string(), variant);
        if (name == names.front() && run.result == 0) reference = run.seconds;
        std::printf("  %-18s result %4d  %8.3f s", name.c_str(), run.result, run.seconds);
        if (reference > 0 && run.result == 0) std::printf("  (%.2fx the first)", run.seconds / reference);
        std::printf("  %3d files  peak resident %.1f MB\n", run.files, run.peakMegabytes);
        if (run.result != 0) ++failures;
        // The object file and the separate morph target file.
        if (run.result == 0 && run.files < 2) {
            std::printf("  %-18s wrote no morph target file\n", name.c_str());
            ++failures;
        }
    }
    std::filesystem::remove_all(folder);
    return failures == 0 ? 0 : 1;
}
