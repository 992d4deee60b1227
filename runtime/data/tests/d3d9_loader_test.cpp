// Direct3D 9 files ("KZIF", as the Direct3D converter library writes them
// for the demo scene) and their big-endian Xbox 360 form ("KEIF") expanded
// into host records; the byte-order walk over hand-laid records.
#define KXDATA_DIRECT3D
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "byte_order.h"
#include "d3d9_image.h"
#include "kxdata.h"

using d3d9test::BigWord;
using d3d9test::Image;
using d3d9test::Word;

namespace {

namespace fs = std::filesystem;

// Tests the loading of Direct3D data and its conversion between byte orders, on files from disk
// and on images laid out by hand. Bytes go through Converted when the other byte order is wanted,
// then through Opened, and the Same functions compare the host records of two loads field by
// field. The fixture class selects the Direct3D platform before a test and the board platform
// after it, since that setting belongs to the library and not to an open file. The remap tests
// call the table functions directly and need no platform.
std::vector<uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The converter library's files, found from the source folder whatever the
// folder the program is started in.
const fs::path kData = KX_D3D9_TEST_DATA;

// Takes whatever the two folders contain, so a stray file there becomes a test input. A missing
// folder makes directory_iterator throw.
std::vector<fs::path> FixtureFiles() {
    std::vector<fs::path> files;
    for (const char* dir : {"dxg20", "dxg20_common"})
        for (const auto& e : fs::directory_iterator(kData / dir)) files.push_back(e.path());
    // Directory order is unspecified; sorting keeps the order of the runs and their messages the
    // same everywhere.
    std::sort(files.begin(), files.end());
    return files;
}

// Opens a private copy of the bytes and closes it at the end of the scope, so the caller's vector
// stays unchanged for later comparison. A refused open leaves file null and the reason in error.
struct Opened {
    KXD_FILE* file = nullptr;
    std::string error;
    Opened(const std::vector<uint8_t>& bytes, const char* name = "t.zko") {
        // The copy comes from malloc and is not freed by this type: it is handed over to
        // kxdOpenImage. An empty input still gets one byte, because malloc(0) may return null.
        void* image = std::malloc(bytes.size() ? bytes.size() : 1);
        if (!bytes.empty()) std::memcpy(image, bytes.data(), bytes.size());
        // Starting with an empty text makes error an empty string when the library reports
        // nothing.
        char text[256] = "";
        file = kxdOpenImage(image, bytes.size(), name, text, sizeof text);
        error = text;
    }
    ~Opened() { kxdClose(file); }
    const KXD_CHUNK* Chunk(int i) const { return kxdGetChunk(file, i); }
};

// The library converts in place, so the vector is taken by value and the caller keeps the
// original. A result of 0 counts as a failure, but the bytes are still returned because EXPECT
// does not stop the test.
std::vector<uint8_t> Converted(std::vector<uint8_t> bytes, kxdata::Direction dir) {
    char error[256] = "";
    Sint32 n = dir == kxdata::kSave ? kxdImageToBigEndian(bytes.data(), bytes.size(), error, sizeof error)
                                    : kxdImageToNative(bytes.data(), bytes.size(), error, sizeof error);
    EXPECT_GT(n, 0) << error;
    return bytes;
}

class Direct3DFiles : public ::testing::Test {
protected:
    void SetUp() override { kxdSetPlatform(KXD_PLATFORM_DIRECT3D); }
    // Tests that expect the board platform can run after these in the same program, whichever way
    // a test ended.
    void TearDown() override { kxdSetPlatform(KXD_PLATFORM_BOARD); }
};

// ---- deep comparison of two loads of the same data -----------------------

void SameBytes(const void* a, const void* b, size_t n, const char* what) {
    ASSERT_EQ(a == nullptr, b == nullptr) << what;
    if (a) {
        EXPECT_EQ(std::memcmp(a, b, n), 0) << what;
    }
}

void SameMaterial(const KXS_MATERIALPTR& a, const KXS_MATERIALPTR& b) {
    ASSERT_EQ(a.type, b.type);
    auto* x = static_cast<const KXS_MATERIAL_STDSHADER_DESC*>(a.ptr);
    auto* y = static_cast<const KXS_MATERIAL_STDSHADER_DESC*>(b.ptr);
    EXPECT_EQ(x->flag, y->flag);
    EXPECT_EQ(x->texType, y->texType);
    // The count has to agree before the loop below indexes both texture arrays with it.
    ASSERT_EQ(x->nTex, y->nTex);
    // sizeof does not evaluate its operand, so a null colour pointer is not followed here and is
    // compared as null.
    SameBytes(x->pColor, y->pColor, sizeof *x->pColor, "colour");
    SameBytes(x->pLogic, y->pLogic, sizeof *x->pLogic, "logic");
    for (int t = 0; t < x->nTex; ++t) {
        const auto &s = x->pTexDesc[t], &u = y->pTexDesc[t];
        EXPECT_EQ(s.mapType, u.mapType);
        EXPECT_EQ(s.index, u.index);
        EXPECT_EQ(s.wrapS, u.wrapS);
        EXPECT_EQ(s.wrapT, u.wrapT);
        EXPECT_EQ(s.blend, u.blend);
        EXPECT_EQ(s.scale[1], u.scale[1]);
        SameBytes(s.pFilterMode, u.pFilterMode, sizeof *s.pFilterMode, "filter");
        SameBytes(s.pLodParam, u.pLodParam, sizeof *s.pLodParam, "lod");
    }
}

// Picks the record layout from the type, which is why the types are asserted equal first. Anything
// other than the two DX types is read as a common list, so a new type needs a branch of its own.
void SameVertexList(const KXS_VTXLISTPTR& a, const KXS_VTXLISTPTR& b) {
    ASSERT_EQ(a.type, b.type);
    if (!a.list) {
        EXPECT_EQ(b.list, nullptr);
        return;
    }
    if (a.type == KXD_VTXTYPE_DX_VERTEXDESC || a.type == KXD_VTXTYPE_DX_VERTEXDESC_MORPH_TARGET) {
        auto* x = static_cast<const KXS_VTXLIST_DX_DESC*>(a.list);
        auto* y = static_cast<const KXS_VTXLIST_DX_DESC*>(b.list);
        ASSERT_EQ(x->format, y->format);
        ASSERT_EQ(x->stride, y->stride);
        ASSERT_EQ(x->num, y->num);
        ASSERT_EQ(x->blendNum, y->blendNum);
        // Without this an empty list on both sides would pass with no vertex compared.
        EXPECT_GT(x->num, 0);
        SameBytes(x->list, y->list, size_t(x->num) * size_t(x->stride), "vertices");
        SameBytes(x->mtx, y->mtx, 4 * size_t(x->blendNum), "blend matrices");
    } else {
        auto* x = static_cast<const KXS_VTXLIST_COMMON_DESC*>(a.list);
        auto* y = static_cast<const KXS_VTXLIST_COMMON_DESC*>(b.list);
        for (int k = 0; k < 4; ++k) {
            ASSERT_EQ(x->array[k].type, y->array[k].type);
            ASSERT_EQ(x->array[k].num, y->array[k].num);
            // An array slot with a count of 0 compares no bytes, only whether both pointers are
            // null.
            SameBytes(x->array[k].ptr, y->array[k].ptr, size_t(x->array[k].num) * x->array[k].size, "common array");
        }
    }
}

// Compares the plain fields, then each table. The counts are asserted before any loop, because the
// loops take their limit from x and index y with it.
void SameObject(const KXS_OBJECT* x, const KXS_OBJECT* y) {
    EXPECT_EQ(x->center[1], y->center[1]);
    EXPECT_EQ(x->radius, y->radius);
    EXPECT_EQ(x->type, y->type);
    EXPECT_EQ(x->version, y->version);
    EXPECT_EQ(x->bbzsize, y->bbzsize);
    ASSERT_EQ(x->n_mat, y->n_mat);
    ASSERT_EQ(x->n_node, y->n_node);
    ASSERT_EQ(x->n_vtxlist, y->n_vtxlist);
    ASSERT_EQ(x->n_primlist, y->n_primlist);
    ASSERT_EQ(x->n_subobj, y->n_subobj);
    SameBytes(x->nodelist, y->nodelist, sizeof(KXS_NODE) * size_t(x->n_node), "nodes");
    for (int m = 0; m < x->n_mat; ++m) SameMaterial(x->matptr_list[m], y->matptr_list[m]);
    for (int v = 0; v < x->n_vtxlist; ++v) SameVertexList(x->vtxlistptr_list[v], y->vtxlistptr_list[v]);
    for (int p = 0; p < x->n_primlist; ++p) {
        ASSERT_EQ(x->primlistptr_list[p].type, y->primlistptr_list[p].type);
        if (x->primlistptr_list[p].type == KXD_PRIMTYPE_DX_STRIPLIST) {
            auto* s = static_cast<const KXS_PRIMTYPE_DX_STRIPLIST*>(x->primlistptr_list[p].list);
            auto* t = static_cast<const KXS_PRIMTYPE_DX_STRIPLIST*>(y->primlistptr_list[p].list);
            ASSERT_EQ(s->stripNum, t->stripNum);
            ASSERT_EQ(s->indexNum, t->indexNum);
            // Strip lengths and indices are 16 bits wide, hence the factor 2.
            SameBytes(s->lenPtr, t->lenPtr, 2 * size_t(s->stripNum), "strip lengths");
            SameBytes(s->idxPtr, t->idxPtr, 2 * size_t(s->indexNum), "indices");
        } else {
            auto* s = static_cast<const KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_R*>(x->primlistptr_list[p].list);
            auto* t = static_cast<const KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_R*>(y->primlistptr_list[p].list);
            ASSERT_EQ(s->nStrip, t->nStrip);
            ASSERT_EQ(s->nIdxSet, t->nIdxSet);
            SameBytes(s->lenPtr, t->lenPtr, 2 * size_t(s->nStrip), "strip lengths");
            // The common form is read without a stored index total, so the strip lengths are added
            // up. Lengths 4 and 3 with two index sets make 2 * 7 * 2 = 28 bytes.
            size_t total = 0;
            for (int k = 0; k < s->nStrip; ++k) total += s->lenPtr[k];
            SameBytes(s->ptr, t->ptr, 2 * total * size_t(s->nIdxSet), "common indices");
        }
    }
    for (int s = 0; s < x->n_subobj; ++s) {
        const KXS_SUBOBJ &a = x->subobj_list[s], &b = y->subobj_list[s];
        EXPECT_EQ(a.type, b.type);
        ASSERT_EQ(a.nMsst, b.nMsst);
        SameBytes(a.msstList, b.msstList, sizeof(KXS_MESHSET) * size_t(a.nMsst), "meshsets");
        ASSERT_EQ(a.nTex, b.nTex);
        SameBytes(a.texNumList, b.texNumList, 4 * size_t(a.nTex), "texture numbers");
    }
}

void SameMotion(const KXS_MOTION* x, const KXS_MOTION* y) {
    EXPECT_EQ(x->type, y->type);
    EXPECT_EQ(x->end_frame, y->end_frame);
    EXPECT_EQ(x->framerate, y->framerate);
    ASSERT_EQ(x->n_submot, y->n_submot);
    for (int i = 0; i < x->n_submot; ++i) {
        const KXS_SUBMOTION &a = x->submotlist[i], &b = y->submotlist[i];
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(a.iptype, b.iptype);
        EXPECT_EQ(a.owner.id, b.owner.id);
        EXPECT_EQ(a.endkey, b.endkey);
        ASSERT_EQ(a.n_keyframe, b.n_keyframe);
        // Keys are compared as raw bytes, whatever their form: two keys of 8 bytes are 16 bytes.
        SameBytes(a.keylist, b.keylist, size_t(a.n_keyframe) * size_t(a.keysize), "keys");
    }
}

// The kind decides what the untyped record pointer is cast to, so it must agree first. A kind
// without a case here is compared by kind alone.
void SameChunk(const KXD_CHUNK* a, const KXD_CHUNK* b) {
    ASSERT_EQ(a->kind, b->kind);
    switch (a->kind) {
    case KXD_KIND_OBJECT: SameObject(static_cast<const KXS_OBJECT*>(a->record), static_cast<const KXS_OBJECT*>(b->record)); break;
    case KXD_KIND_NODE_MOTION:
    case KXD_KIND_MORPH_MOTION:
    case KXD_KIND_CAMERA_MOTION:
    case KXD_KIND_LIGHT_MOTION:
    case KXD_KIND_MATERIAL_MOTION:
        SameMotion(static_cast<const KXS_MOTION*>(a->record), static_cast<const KXS_MOTION*>(b->record));
        break;
    case KXD_KIND_CAMERA: {
        auto *x = static_cast<const KXS_CAMERAPTR*>(a->record), *y = static_cast<const KXS_CAMERAPTR*>(b->record);
        ASSERT_EQ(x->type, y->type);
        SameBytes(x->cam, y->cam, 48, "camera");
        break;
    }
    case KXD_KIND_LIGHT: {
        auto *x = static_cast<const KXS_LIGHTPTR*>(a->record), *y = static_cast<const KXS_LIGHTPTR*>(b->record);
        ASSERT_EQ(x->type, y->type);
        SameBytes(x->lit, y->lit, 36, "light");
        break;
    }
    case KXD_KIND_MORPHTARGETS: {
        auto *x = static_cast<const KXS_MORPHTARGETLIST*>(a->record), *y = static_cast<const KXS_MORPHTARGETLIST*>(b->record);
        ASSERT_EQ(x->n_mrphtgt, y->n_mrphtgt);
        // Each morph target has its own vertex lists, which go through the same comparison as
        // those of an object.
        for (int t = 0; t < x->n_mrphtgt; ++t) {
            ASSERT_EQ(x->mrphtgtptr_list[t].n_vtxlist, y->mrphtgtptr_list[t].n_vtxlist);
            for (int v = 0; v < x->mrphtgtptr_list[t].n_vtxlist; ++v)
                SameVertexList(x->mrphtgtptr_list[t].vtxlistptr_list[v], y->mrphtgtptr_list[t].vtxlistptr_list[v]);
        }
        break;
    }
    default: break;
    }
}

// ---- the converter's files ------------------------------------------------------

TEST_F(Direct3DFiles, ConverterFilesLoadIntoHostRecords) {
    // Kinds are collected over all the files, so the last loop can check that the set as a whole
    // covers each kind it names. Otherwise a kind missing from the folders would go untested
    // unnoticed.
    std::vector<int> kinds;
    for (const fs::path& p : FixtureFiles()) {
        SCOPED_TRACE(p.string());
        Opened o(ReadBytes(p));
        ASSERT_NE(o.file, nullptr) << o.error;
        // These files are already in the host's order, so the loader must not report a swap.
        EXPECT_EQ(kxdIsSwapped(o.file), 0);
        for (int i = 0; i < kxdGetChunkCount(o.file); ++i) {
            kinds.push_back(o.Chunk(i)->kind);
            EXPECT_EQ(o.Chunk(i)->id, kxdPlatformChunkId(o.Chunk(i)->kind));
            if (o.Chunk(i)->kind != KXD_KIND_OBJECT) continue;
            auto* obj = static_cast<const KXS_OBJECT*>(o.Chunk(i)->record);
            EXPECT_GT(obj->n_node, 0);
            EXPECT_GT(obj->n_subobj, 0);
            ASSERT_GT(obj->n_mat, 0);
            auto* m = static_cast<const KXS_MATERIAL_STDSHADER_DESC*>(obj->matptr_list[0].ptr);
            ASSERT_NE(m->pLogic, nullptr);
            // Stored depth functions must arrive as the library's own constant.
            EXPECT_EQ(m->pLogic->depthFunc, KXD_CMPFUNC_STDSHADER_LEQUAL);
        }
    }
    for (int kind : {KXD_KIND_OBJECT, KXD_KIND_NODE_MOTION, KXD_KIND_CAMERA, KXD_KIND_LIGHT, KXD_KIND_MORPHTARGETS})
        EXPECT_NE(std::count(kinds.begin(), kinds.end(), kind), 0) << kind;
}

TEST_F(Direct3DFiles, BigEndianFormLoadsToEqualFields) {
    for (const fs::path& p : FixtureFiles()) {
        SCOPED_TRACE(p.string());
        // Both forms come from the same bytes, so any difference between the two loads is due to
        // the conversion.
        std::vector<uint8_t> little = ReadBytes(p), big = Converted(little, kxdata::kSave);
        EXPECT_EQ(std::memcmp(big.data(), "KEIF", 4), 0);
        EXPECT_EQ(BigWord(big, 12), Word(little, 12));  // data offset, big-endian now
        EXPECT_EQ(Word(big, 4), Word(little, 4));        // chunk sizes stay little-endian
        Opened a(little), b(big);
        ASSERT_NE(a.file, nullptr) << a.error;
        ASSERT_NE(b.file, nullptr) << b.error;
        EXPECT_EQ(kxdIsSwapped(b.file), 1);
        ASSERT_EQ(kxdGetChunkCount(a.file), kxdGetChunkCount(b.file));
        for (int i = 0; i < kxdGetChunkCount(a.file); ++i) {
            // The entries keep the ids of the file's own row.
            uint32_t id = b.Chunk(i)->id;
            // The id is compared as it lies in memory, so its first two characters show which row
            // it came from.
            EXPECT_EQ(std::memcmp(&id, "KE", 2), 0);
            EXPECT_EQ(kxdChunkKind(id), b.Chunk(i)->kind);
            SameChunk(a.Chunk(i), b.Chunk(i));
        }
    }
}

TEST_F(Direct3DFiles, LoadThenSaveRestoresTheStoredBytes) {
    for (const fs::path& p : FixtureFiles()) {
        SCOPED_TRACE(p.string());
        std::vector<uint8_t> little = ReadBytes(p), big = Converted(little, kxdata::kSave);
        // A converter that changed nothing would pass both round trips below; this line rules that
        // out.
        EXPECT_NE(big, little);
        EXPECT_EQ(Converted(big, kxdata::kLoad), little);
        // The second round trip starts from the big-endian side, so a value that only survives in
        // one direction is caught.
        EXPECT_EQ(Converted(Converted(big, kxdata::kLoad), kxdata::kSave), big);
    }
}

// ---- hand-laid records ------------------------------------------------------------

TEST(ByteOrderRemap, TablesBothWays) {
    using namespace kxdata;
    // Gives a number as a little-endian host reads it from big-endian storage: 7 becomes 0x0700.
    auto be = [](uint16_t v) { return uint16_t(v >> 8 | v << 8); };
    // Here big is the number used in the big-endian form and d3d the one in the little-endian
    // form, both in plain host order.
    struct Case {
        const char* name;
        uint16_t (*remap)(uint16_t, Direction);
        uint16_t big, d3d;
    };
    const Case cases[] = {
        {"blend ONE_MINUS_SRC_ALPHA", RemapBlendFactor, 7, 6}, {"blend DST_COLOR", RemapBlendFactor, 8, 9},
        {"blend SRC_ALPHA_SATURATE", RemapBlendFactor, 16, 11}, {"depth LEQUAL", RemapCompareFunc, 3, 4},
        {"compare ALWAYS", RemapCompareFunc, 7, 8}, {"wrap CLAMP", RemapWrapMode, 2, 3},
        {"wrap CLAMP_TO_BORDER", RemapWrapMode, 6, 4}, {"filter NONE", RemapTextureFilter, 2, 0},
        {"filter ANISOTROPIC", RemapTextureFilter, 4, 3}, {"op REVSUBTRACT", RemapBlendOp, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading takes the swapped value and returns a plain one, and saving does the reverse.
        // For the first case 0x0700 loads as 6, and 6 saves as 0x0700.
        EXPECT_EQ(c.remap(be(c.big), kLoad), c.d3d);
        EXPECT_EQ(c.remap(c.d3d, kSave), be(c.big));
    }
    // Outside a table: 0, never a read past it.
    EXPECT_EQ(RemapBlendFactor(be(18), kLoad), 0);
    EXPECT_EQ(RemapBlendFactor(be(0xFFFF), kLoad), 0);
    EXPECT_EQ(RemapCompareFunc(9, kSave), 0);
    EXPECT_EQ(RemapWrapMode(0x8000, kSave), 0);
}

TEST(ByteOrderRemap, ComponentTableFirstRowDecides) {
    // The low bits do not disturb the answer for 0x700, while low bits alone, as in the last line,
    // give 0. In the same way 0x1800000 gives 2 although 0x1000000 alone gives 1.
    EXPECT_EQ(kxdata::SubMotionComponents(0x700 | 0x1F), 3);
    EXPECT_EQ(kxdata::SubMotionComponents(0x4000), 4);
    EXPECT_EQ(kxdata::SubMotionComponents(0x1800000), 2);
    EXPECT_EQ(kxdata::SubMotionComponents(0x1000000), 1);
    EXPECT_EQ(kxdata::SubMotionComponents(0x3), 0);
}

// An object of two materials sharing one colour and one logic record.
struct SharedObject {
    std::vector<uint8_t> file;
    uint32_t color = 0, logic = 0;
    SharedObject() {
        Image im;
        uint32_t obj = im.Begin("KZOB");
        uint32_t objWords = im.Here();
        // The whole 88-byte object record is reserved as zeros, so only the material count and
        // table need filling in and the other tables stay empty.
        for (int k = 0; k < 22; ++k) im.Put32(0);
        im.Set32(objWords + 16, 2);  // OBJ_N_MAT
        uint32_t mats = im.Here();
        im.SetPtr(objWords + 20, mats);
        uint32_t matPtr[2];
        for (int m = 0; m < 2; ++m) {
            im.Put32(KXD_MATTYPE_STDSHADERDESC);
            // Remembers where the pointer word is, as the description it names is written further
            // down.
            matPtr[m] = im.Put32(0);
        }
        color = im.Here();
        // Word k holds k / 4, so a value read from the wrong place shows: word 5 is 1.25.
        for (int k = 0; k < 19; ++k) im.PutF(0.25f * float(k));
        logic = im.Here();
        im.Put32(1);
        for (uint16_t v : {6, 5, 2, 1}) im.Put16(v);  // INVSRCALPHA, SRCALPHA, ONE, ZERO
        // Four different bytes make a wrong byte order visible in the loaded colour.
        im.Put32(0xAABBCCDD);
        im.Put16(1);  // ADD
        im.Put16(0x1503);
        im.Put16(8);  // ALWAYS
        im.Put16(4);  // LESSEQUAL
        im.Put32(0x80);
        for (int m = 0; m < 2; ++m) {
            uint32_t desc = im.Here();
            im.SetPtr(matPtr[m], desc);
            im.Put32(0);
            im.Put32(0);
            // Both descriptions name the same two offsets, which makes the records shared.
            im.PutPtr(color);
            im.PutPtr(logic);
            im.Put32(0);
            im.Put32(0);
            im.Put32(0);
        }
        im.End(obj);
        file = im.File();
        // Pointers in the image count from the start of the data, but the tests index the whole
        // file. The 32-byte header is therefore added only after the last use as a pointer target.
        color += 32;
        logic += 32;
    }
};

TEST_F(Direct3DFiles, SharedRecordsConvertOnce) {
    SharedObject s;
    std::vector<uint8_t> big = Converted(s.file, kxdata::kSave);
    // Converted twice, the colour would be back in little-endian order and
    // the blend factor remapped twice.
    EXPECT_EQ(BigWord(big, s.color + 4), Word(s.file, s.color + 4));
    // The first blend factor takes bytes 4 and 5 of the record, high byte first, so the remapped 7
    // reads 00 07.
    EXPECT_EQ(big[s.logic + 4], 0);
    EXPECT_EQ(big[s.logic + 5], 7);  // INVSRCALPHA as ONE_MINUS_SRC_ALPHA
    EXPECT_EQ(big[s.logic + 23], 3);  // LESSEQUAL as LEQUAL
    Opened o(big);
    ASSERT_NE(o.file, nullptr) << o.error;
    auto* obj = static_cast<const KXS_OBJECT*>(o.Chunk(0)->record);
    auto* a = static_cast<const KXS_MATERIAL_STDSHADER_DESC*>(obj->matptr_list[0].ptr);
    auto* b = static_cast<const KXS_MATERIAL_STDSHADER_DESC*>(obj->matptr_list[1].ptr);
    // Sharing survives the load: both materials point at one host record, not at two equal ones.
    EXPECT_EQ(a->pColor, b->pColor);
    EXPECT_EQ(a->pColor->diffuse[0], 0.25f * 5);
    // Loading maps the stored 7 back to 6, the number the image was built with.
    EXPECT_EQ(a->pLogic->srcFactorRgb, 6);
    EXPECT_EQ(a->pLogic->depthFunc, 4);
    EXPECT_EQ(a->pLogic->blendCol, 0xAABBCCDDu);
    EXPECT_EQ(a->pLogic->logicOp, 0x1503);
}

// A motion of two sub-motions: 16-bit frames and components, and a Bezier
// channel of float frames carrying four more floats per key.
TEST_F(Direct3DFiles, SubMotionKeysAdvanceByTheirForm) {
    Image im;
    uint32_t mot = im.Begin("KZMO");
    im.Put32(KXD_MOTIONTYPE_NODE);
    im.PutF(0);
    im.PutF(10);
    im.Put32(2);
    // The list follows the eight-word motion record, so its pointer is a placeholder until then.
    uint32_t listField = im.Put32(0);
    for (int k = 0; k < 3; ++k) im.Put32(0);
    uint32_t list = im.Here();
    im.SetPtr(listField, list);
    uint32_t keyFields[2];
    struct Sub {
        uint32_t type, iptype, keysize;
    } subs[2] = {{0x700 | 0x10 | 0x2, 0x2, 8}, {0x700 | 0x1, 0x10, 32}};
    for (const Sub& s : subs) {
        im.Put32(s.type);
        im.Put32(s.iptype);
        im.Put32(0);
        for (int k = 0; k < 4; ++k) im.PutF(0);
        im.Put32(2);
        im.Put32(s.keysize);
        // The index is the distance of s from the start of subs, which works only because s is a
        // reference into the array.
        keyFields[&s - subs] = im.Put32(0);
    }
    uint32_t keys16 = im.Here();
    im.SetPtr(keyFields[0], keys16);
    // Two keys of four numbers, with no byte repeated, so any misplaced byte is noticed.
    for (uint16_t v : {0x0102, 0x0304, 0x0506, 0x0708, 0x1112, 0x1314, 0x1516, 0x1718}) im.Put16(v);
    uint32_t bez = im.Here();
    im.SetPtr(keyFields[1], bez);
    for (int k = 0; k < 16; ++k) im.PutF(float(k));
    im.End(mot);
    std::vector<uint8_t> file = im.File(), big = Converted(file, kxdata::kSave);
    for (uint32_t k = 0; k < 8; ++k) {
        // Each pair of bytes is swapped within itself. Swapping four bytes at a time would also
        // exchange neighbouring numbers, such as the frame and the first component.
        EXPECT_EQ(big[32 + keys16 + 2 * k], file[32 + keys16 + 2 * k + 1]) << k;
        EXPECT_EQ(big[32 + keys16 + 2 * k + 1], file[32 + keys16 + 2 * k]) << k;
    }
    // The float keys are swapped as whole words instead, all 16 of them, including the extra
    // floats of each key.
    for (uint32_t k = 0; k < 16; ++k) EXPECT_EQ(BigWord(big, 32 + bez + 4 * k), Word(file, 32 + bez + 4 * k)) << k;
    EXPECT_EQ(Converted(big, kxdata::kLoad), file);
}

TEST_F(Direct3DFiles, UnknownCameraKeepsItsRecord) {
    Image im;
    uint32_t cam = im.Begin("KZCA");
    // Type 7 has no known layout, so the converter can swap the type word but not tell how the
    // record behind it is divided.
    im.Put32(7);
    uint32_t field = im.Put32(0);
    uint32_t rec = im.Here();
    im.SetPtr(field, rec);
    // The bytes within each word differ, so a swap of any kind would change the record.
    for (int k = 0; k < 12; ++k) im.Put32(0x01020304u + uint32_t(k));
    im.End(cam);
    std::vector<uint8_t> file = im.File(), big = Converted(file, kxdata::kSave);
    EXPECT_EQ(BigWord(big, 32 + cam), 7u);
    EXPECT_TRUE(std::equal(file.begin() + 32 + rec, file.begin() + 32 + rec + 48, big.begin() + 32 + rec));
}

TEST_F(Direct3DFiles, ForeignFilesAndChunkLimit) {
    std::vector<uint8_t> little = ReadBytes(kData / "dxg20/demo_cube.zko");
    // Only the first four bytes are altered; the rest is a file that loads, so the refusal comes
    // from the id.
    for (const char* id : {"KQIF", "KZOB", "XZIF"}) {
        std::vector<uint8_t> b = little;
        std::memcpy(b.data(), id, 4);
        Opened o(b);
        EXPECT_EQ(o.file, nullptr) << id;
        // The message carries the name given to Opened, so a user can tell which file was refused.
        EXPECT_NE(o.error.find("t.zko: "), std::string::npos) << o.error;
    }
    // The same unaltered file is refused once the other platform is selected. The setting is put
    // back before the second half, which needs Direct3D again.
    kxdSetPlatform(KXD_PLATFORM_BOARD);
    Opened board(little);
    EXPECT_EQ(board.file, nullptr);
    kxdSetPlatform(KXD_PLATFORM_DIRECT3D);

    // 256 chunks of no kind, then a camera: the camera is never examined.
    Image im;
    // Each chunk is ended as soon as it is begun and holds no data. The camera after them is chunk
    // 257.
    for (int k = 0; k < 256; ++k) im.End(im.Begin("KFN0"));
    uint32_t cam = im.Begin("KZCA");
    im.Put32(383);
    im.PutPtr(0);
    im.End(cam);
    for (bool big : {false, true}) {
        // The image is built anew each time round, because the conversion works on the bytes in
        // place.
        std::vector<uint8_t> f = im.File();
        char error[256];
        if (big) {
            // The converter reports the refusal with 0, and the open below must refuse the same
            // bytes as well.
            EXPECT_EQ(kxdImageToBigEndian(f.data(), f.size(), error, sizeof error), 0);
        }
        Opened o(f);
        EXPECT_EQ(o.file, nullptr);
        EXPECT_NE(o.error.find("no chunk of this platform"), std::string::npos) << o.error;
    }
}

TEST_F(Direct3DFiles, DamagedBigEndianFilesAreRefused) {
    std::vector<uint8_t> big = Converted(ReadBytes(kData / "dxg20/demo_cube.zko"), kxdata::kSave);
    // Header words are big-endian in this form: the data offset is at 12 and the offset of the
    // relocation list at 20.
    uint32_t dataOff = BigWord(big, 12), kof = BigWord(big, 20);
    // The texture list first, then the object chunk and its record offset.
    uint32_t rec = dataOff + 8 + Word(big, dataOff + 4) + 8;
    // Confirms that the sum landed on the object chunk; otherwise the cases would damage some
    // other bytes.
    ASSERT_EQ(std::memcmp(big.data() + rec - 8, "KEOB", 4), 0);
    struct Case {
        const char* name;
        size_t at;
        uint32_t bigValue;
    };
    const Case cases[] = {
        {"record offset past the data", rec, 0x7FFFFFF0},
        {"KOF0 count", kof + 8, 0x40000000},
        {"KOF0 entry unaligned", kof + 16, 2},
        {"data size", 16, 0x7FFFFFFF},
        {"chunk count", 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the intact file, so a refusal is due to that one change.
        std::vector<uint8_t> b = big;
        // Writes the value high byte first, so 0x40000000 is stored as 40 00 00 00.
        for (int k = 0; k < 4; ++k) b[c.at + k] = uint8_t(c.bigValue >> (24 - 8 * k));
        Opened o(b);
        EXPECT_EQ(o.file, nullptr);
        EXPECT_FALSE(o.error.empty());
    }
    // Every object count blown up in turn: refused, never read past the data.
    uint32_t obj = dataOff + BigWord(big, rec);
    for (uint32_t field : {16u, 24u, 32u, 40u, 56u}) {
        std::vector<uint8_t> b = big;
        // Only the top byte of the big-endian count is set, so it becomes at least 0x10000000
        // whatever the lower bytes hold.
        b[obj + field] = 0x10;
        Opened o(b);
        EXPECT_EQ(o.file, nullptr) << field;
    }
}

}  // namespace
