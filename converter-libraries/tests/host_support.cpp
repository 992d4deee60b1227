/*
 * Loads converter libraries by name and builds the scenes, pictures and folders that the tests run
 * them on. A scene is put together from handles: a record is made, filled and attached to its
 * owner, while links across the tree are stored as ids taken from records that already exist. The
 * scene functions return handles that a test can alter further before it starts a run. Temporary
 * folders last as long as their TempDir object, and their files can be listed, read back and split
 * into chunk ids.
 */
#include "host_support.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace hosttest {

std::string LibraryPath(const std::string& name) { return std::string(ZQRTOKX_LIBRARY_DIR) + "/" + name + ".so"; }

// A failed load is not reported here; callers ask Loaded() and Error() before using an export.
Library::Library(const std::string& name) { module_.Load(LibraryPath(name)); }

// Takes only the name from the library's own descriptor, has an option list set up by that name
// and returns the list's type. The result is null if an export is missing or the setup returns
// anything but 0.
const KXRChunkType* HostOptionType(Library& lib) {
    auto own = lib.Get<dllGetConvertOptionsFunc>("dllGetConvertOptions");
    auto init = lib.Get<int32_t (*)(KxrOptions*, const char*)>("kxrInitKxrOptionsByName");
    const KXRChunkType* type = own ? own() : nullptr;
    KxrOptions list{};
    // The order matters: type and init are tested before type->name is read and init is called.
    return type && init && init(&list, type->name) == 0 ? list.getType() : nullptr;
}

// Writes an uncompressed 32-bit TGA with the top row first. Width and height are stored low byte
// first, so 300 becomes 44, 1.
void WriteTga(const std::filesystem::path& path, int width, int height) {
    std::vector<uint8_t> b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(width), uint8_t(width >> 8),
                              uint8_t(height), uint8_t(height >> 8), 32, 0x28};
    // The bytes are blue, green, red and alpha: blue tells the row and green the column. Texel x
    // 3, y 1 is 4, 12, 0x80, 0xFF. The values repeat from 64 on, since 4 * 64 no longer fits a
    // byte.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) b.insert(b.end(), {uint8_t(4 * y), uint8_t(4 * x), 0x80, 0xFF});
    // The stream is a temporary, so the file is flushed and closed when this statement ends.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// One triangle with one material under a single root node. Without textured the object gets no
// picture and the material no texture.
Scene TriangleScene(bool textured) {
    Scene s{Make(ZQM_SCENE), Make(ZQM_OBJECT), Make(ZQM_NODE), Make(ZQM_MATERIAL)};
    zqSetString(&s.scene, 0, ZQM_NAME, "host");
    zqSetString(&s.object, 0, ZQM_NAME, "tri");
    zqSetString(&s.root, 0, ZQM_NAME, "root");
    zqSetHandle(&s.object, 0, ZQM_NODE, &s.root);
    zqSetHandle(&s.scene, 0, ZQM_OBJECT, &s.object);

    zqSetString(&s.materials, 0, ZQM_NAME, "mat");
    if (textured) {
        ZQR_HANDLE pictures = Make(ZQM_PICTURE);
        zqSetString(&pictures, 0, ZQM_FILENAME, "wood.tga");
        zqSetValueSint32(&pictures, 0, ZQM_WIDTH, 64);
        zqSetValueSint32(&pictures, 0, ZQM_HEIGHT, 64);
        zqSetHandle(&s.object, 0, ZQM_PICTURE, &pictures);
        ZQR_HANDLE textures = Make(ZQM_TEXTURE);
        // The texture names its picture by id, so the picture has to be made first.
        zqSetValueSint32(&textures, 0, ZQM_PICTURE, IdOf(&pictures));
        zqSetHandle(&s.materials, 0, ZQM_TEXTURE, &textures);
    }
    zqSetHandle(&s.object, 0, ZQM_MATERIAL, &s.materials);
    // The link between polygon and material: the polygon below stores the id of this cluster, and
    // the cluster stores that of the material.
    ZQR_HANDLE clusters = Make(ZQM_MATERIALCLUSTER);
    zqSetValueSint32(&clusters, 0, ZQM_MATERIAL, IdOf(&s.materials));
    zqSetHandle(&s.object, 0, ZQM_MATERIALCLUSTER, &clusters);

    ZQR_HANDLE model = Make(ZQM_MODEL);
    ZQR_HANDLE vertices = Make(ZQM_VERTEX, 3);
    const float positions[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (int v = 0; v < 3; ++v)
        zqSetValueFloatX3(&vertices, v, ZQM_POSITION, positions[v][0], positions[v][1], positions[v][2]);
    // A single normal along z, which all three corners refer to.
    ZQR_HANDLE normals = Make(ZQM_VECTOR3);
    zqSetValueFloatX3(&normals, 0, ZQM_VALUE, 0, 0, 1);
    ZQR_HANDLE uvs = Make(ZQM_UV, 3);
    for (int v = 0; v < 3; ++v) zqSetValueFloatX2(&uvs, v, ZQM_VALUE, positions[v][0], positions[v][1]);
    zqSetHandle(&model, 0, ZQM_VERTEX, &vertices);
    zqSetHandle(&model, 0, ZQM_NORMAL, &normals);
    zqSetHandle(&model, 0, ZQM_UV, &uvs);
    ZQR_HANDLE polygons = Make(ZQM_POLYGON);
    zqSetValueSint32(&polygons, 0, ZQM_MATERIALCLUSTER, IdOf(&clusters));
    ZQR_HANDLE corners = Make(ZQM_POLYVTX, 3);
    // Corner k takes vertex k and texture coordinate k, and carries a UV layer of its own.
    for (int k = 0; k < 3; ++k) {
        zqSetValueSint32(&corners, k, ZQM_VERTEX, IdOf(&vertices, k));
        zqSetValueSint32(&corners, k, ZQM_NORMAL, IdOf(&normals));
        ZQR_HANDLE layers = Make(ZQM_UVLAYER);
        zqSetValueSint32(&layers, 0, ZQM_UV, IdOf(&uvs, k));
        zqSetHandle(&corners, k, ZQM_UVLAYER, &layers);
    }
    zqSetHandle(&polygons, 0, ZQM_POLYVTX, &corners);
    zqSetHandle(&model, 0, ZQM_POLYGON, &polygons);
    zqSetHandle(&s.root, 0, ZQM_ITEM, &model);
    return s;
}

ZQR_HANDLE FixtureScene() { return readtest::DemoScene("tip").scene; }

// The demo scene with one morph target on the first child of the root, which must carry a model
// with at least two vertices. A null picture leaves the file name as it is.
ZQR_HANDLE FixtureSceneWithMorph(const char* picture) {
    readtest::SceneParts s = readtest::DemoScene("tip");
    if (picture) {
        ZQR_HANDLE pictures{};
        zqGetHandle(&s.object, 0, ZQM_PICTURE, &pictures);
        zqSetString(&pictures, 0, ZQM_FILENAME, picture);
    }
    ZQR_HANDLE body{}, model{}, vertices{};
    zqGetHandle(&s.root, 0, ZQM_CHILD, &body);
    zqGetHandle(&body, 0, ZQM_ITEM, &model);
    zqGetHandle(&model, 0, ZQM_VERTEX, &vertices);
    ZQR_HANDLE targets = readtest::Make(ZQM_MORPHTARGET);
    zqSetString(&targets, 0, ZQM_NAME, "lift");
    zqSetValueBool(&targets, 0, ZQM_USEPOSITION, 1);
    // Only the first two vertices are moved, each named by its id: vertex 0 to (0, 0, 3) and
    // vertex 1 to (1, 0, 3).
    ZQR_HANDLE moved = readtest::Make(ZQM_VECTOR3, 2);
    for (int32_t v = 0; v < 2; ++v) {
        zqSetValueSint32(&moved, v, ZQM_ID, readtest::IdOf(&vertices, v));
        zqSetValueFloatX3(&moved, v, ZQM_VALUE, float(v), 0.0f, 3.0f);
    }
    zqSetHandle(&targets, 0, ZQM_VERTEX, &moved);
    // The target hangs on the node through two levels: the node's motion holds an item motion, and
    // that holds the target.
    ZQR_HANDLE itemMotion = readtest::Make(ZQM_MODELMOT);
    zqSetHandle(&itemMotion, 0, ZQM_MORPHTARGET, &targets);
    ZQR_HANDLE motion = readtest::Make(ZQM_MOTION);
    zqSetHandle(&motion, 0, ZQM_ITEM, &itemMotion);
    zqSetHandle(&body, 0, ZQM_MOTION, &motion);
    return s.scene;
}

// Each pair is a file name and a technique name. materialShader is an index into the pairs and
// must be below their number; a negative one stores -1 in the material instead of an id.
void AddCustomShaders(Scene* s, const std::vector<std::pair<std::string, std::string>>& shaders,
                      int32_t materialShader) {
    ZQR_HANDLE list = Make(ZQM_CUSTOMSHADER, int32_t(shaders.size()));
    for (size_t i = 0; i < shaders.size(); ++i) {
        zqSetString(&list, int32_t(i), ZQM_FILENAME, shaders[i].first.c_str());
        zqSetString(&list, int32_t(i), ZQM_TECHNIQUENAME, shaders[i].second.c_str());
    }
    zqSetHandle(&s->object, 0, ZQM_CUSTOMSHADER, &list);
    zqSetValueSint32(&s->materials, 0, ZQM_CUSTOMSHADER, materialShader < 0 ? -1 : IdOf(&list, materialShader));
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zqrtokx_XXXXXX").string();
    // mkdtemp replaces the six X in place and so needs the writable buffer. On failure path_ stays
    // empty.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // An empty path is left alone, and the error code keeps a failed removal from throwing out of
    // the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> TempDir::Files() const {
    std::vector<std::string> names;
    std::error_code ec;
    // Lists this folder only, not what lies in its subfolders. A folder that cannot be opened
    // gives an empty list.
    for (const auto& e : std::filesystem::directory_iterator(path_, ec)) names.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting lets tests compare the list directly.
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be opened gives the same empty result as an empty one.
std::vector<uint8_t> TempDir::Bytes(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Walks chunks of a four-byte id, a four-byte size stored low byte first, and the body. Returns an
// empty list if the sizes do not add up to the whole input.
std::vector<std::string> ChunkIds(const std::vector<uint8_t>& bytes) {
    std::vector<std::string> ids;
    size_t at = 0;
    while (at + 8 <= bytes.size()) {
        ids.emplace_back(bytes.begin() + long(at), bytes.begin() + long(at) + 4);
        const uint8_t* p = bytes.data() + at + 4;
        const uint32_t size = uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        // at + 8 is within the input here, so the subtraction cannot wrap, whereas adding an
        // arbitrary size to at could on a 32-bit build.
        if (size > bytes.size() - at - 8) return {};
        at += 8 + size;
        if (ids.back() == "KEND") break;
    }
    // Bytes after KEND, or a rest shorter than a chunk header, void the whole list; input that
    // ends exactly after a chunk passes even without KEND.
    return at == bytes.size() ? ids : std::vector<std::string>{};
}

}  // namespace hosttest
