// Board files from the writer chain expanded into host records, and the
// damaged forms of them the loader must refuse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board_fixture.h"
#include "kxdata.h"
#include "kxruntime.h"

using namespace kxdata_test;

namespace {

// The word at byte 20 of the file header holds where the relocation list starts, so the faults
// below can find its count and entries in whatever layout the writer chose.
size_t Kof0(const std::vector<uint8_t>& b) { return Word(b, 20); }

// Holds one open attempt and closes it at scope end. After a refusal the destructor passes
// kxdClose a null file. Pass it by reference: an implicit copy would close the same file twice.
struct Opened {
    KXD_FILE* file = nullptr;
    std::string error;
    ~Opened() { kxdClose(file); }
};

// Use a fresh Opened for each call, because a second call would overwrite the file pointer without
// closing the first one.
void Open(Opened& o, const std::vector<uint8_t>& bytes) {
    // The copy lives on the heap because the opened records point into the image. It is exactly as
    // long as the file, so a sanitizer sees a read even one byte past the end. An empty file still
    // gets one byte, since malloc(0) may return null.
    void* image = std::malloc(bytes.size() ? bytes.size() : 1);
    if (!bytes.empty()) std::memcpy(image, bytes.data(), bytes.size());
    // Starting as an empty string keeps the copy into o.error well defined even if the loader
    // writes no message.
    char error[256] = "";
    // The name passed here is the prefix that the refusal tests look for in the message.
    o.file = kxdOpenImage(image, bytes.size(), "t.qko", error, sizeof error);
    o.error = error;
}

// Looks at chunk 0 alone and checks its kind before the cast. It gives null for another kind,
// which the byte-flip test needs because a changed chunk may no longer be an object.
const KXS_OBJECT* ObjectOf(const Opened& o) {
    const KXD_CHUNK* c = kxdGetChunk(o.file, 0);
    return c && c->kind == KXD_KIND_OBJECT ? static_cast<const KXS_OBJECT*>(c->record) : nullptr;
}

TEST(Loader, ObjectExpandsIntoHostRecordsOverTheImage) {
    ObjectSpec spec;
    spec.materials = 3;
    spec.strips = {{0, 1, 2}, {1, 2, 3, 0}};
    Opened o;
    Open(o, ObjectFile(spec));
    // ASSERT rather than EXPECT: a refused file leaves a null pointer, and the lines below would
    // dereference it.
    ASSERT_NE(o.file, nullptr) << o.error;
    ASSERT_EQ(kxdGetChunkCount(o.file), 1);
    // The id depends on the platform set, while the kind does not, so both are checked.
    EXPECT_EQ(kxdGetChunk(o.file, 0)->id, kxdPlatformChunkId(KXD_KIND_OBJECT));
    const KXS_OBJECT* obj = ObjectOf(o);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->radius, 4.0f);
    EXPECT_EQ(obj->n_node, 2);
    EXPECT_EQ(obj->nodelist[1].parent, 0);
    EXPECT_EQ(obj->nodelist[0].invinit_mtx[5], 1.0f);
    EXPECT_EQ(obj->type, 0x20001u);

    size_t size;
    auto* image = static_cast<const uint8_t*>(kxdGetImage(o.file, &size));
    // Tells data used in place from data the loader allocated: a pointer counts as in the image
    // from its first byte up to, but not including, image + size.
    auto inImage = [&](const void* p) { return p >= image && p < image + size; };
    auto* v = static_cast<const KXS_VTXLIST_GL_DESC*>(obj->vtxlistptr_list[0].list);
    ASSERT_EQ(v->nArray, 1);
    EXPECT_TRUE(inImage(v->pArray[0].ptr));
    EXPECT_EQ(static_cast<const float*>(v->pArray[0].ptr)[3], 1.0f);  // vertex 1's x
    // With a single array the buffer start and the array start coincide.
    EXPECT_EQ(v->pBuf, v->pArray[0].ptr);
    auto* p = static_cast<const KXS_PRIMLIST_GL_DESC*>(obj->primlistptr_list[0].list);
    ASSERT_EQ(p->nPrim, 2);
    EXPECT_EQ(p->pCount[1], 4);
    EXPECT_EQ(p->pIndex[0], p->pBuf);
    // The strips share one run of indices: the first has 3, so the second begins at entry 3 and
    // its fourth index is entry 6 of the run.
    EXPECT_EQ(p->pIndex[1], p->pBuf + 3);
    EXPECT_EQ(p->pIndex[1][3], 0);
    // Pointers in the file are 32-bit words, so the table of index pointers has to be rebuilt at
    // host pointer width, while the indices themselves stay in the image.
    EXPECT_FALSE(inImage(p->pIndex));  // the host array of pointers

    // Three descriptions, one logic record and one colour record.
    auto* m0 = static_cast<const KXS_MATERIAL_STDSHADER_DESC*>(obj->matptr_list[0].ptr);
    auto* m2 = static_cast<const KXS_MATERIAL_STDSHADER_DESC*>(obj->matptr_list[2].ptr);
    // The descriptions differ, yet the logic and colour records they name must keep their
    // identity: one record in the file gives one host address, not a copy for each material.
    EXPECT_NE(m0, m2);
    EXPECT_EQ(m2->user, 2u);
    EXPECT_EQ(m0->pLogic, m2->pLogic);
    EXPECT_EQ(m0->pColor, m2->pColor);
    EXPECT_EQ(m0->pLogic->blendOp, 0x8006);
    EXPECT_EQ(m0->pLogic->alphaRef, 0.5f);
    EXPECT_EQ(m0->pColor->shininess, 8.0f);
    EXPECT_EQ(obj->subobj_list[0].msstList[0].radius, 2.0f);
}

// Four material pointers name the same description here, so all four host pointers must be equal.
// Expanding the description once per pointer would fail this test.
TEST(Loader, SharedDescriptionStaysOneHostRecord) {
    ObjectSpec spec;
    spec.materials = 4;
    spec.sharedDesc = true;
    Opened o;
    Open(o, ObjectFile(spec));
    ASSERT_NE(o.file, nullptr) << o.error;
    const KXS_OBJECT* obj = ObjectOf(o);
    for (int m = 1; m < 4; ++m) EXPECT_EQ(obj->matptr_list[m].ptr, obj->matptr_list[0].ptr);
}

TEST(Loader, CameraAndLightRecordsCoverTheLibrarysCopySize) {
    Opened cam, light;
    Open(cam, CameraFile(true));
    Open(light, LightFile(true));
    ASSERT_NE(cam.file, nullptr) << cam.error;
    ASSERT_NE(light.file, nullptr) << light.error;
    // The motion follows the camera as a chunk of its own, so the two are told apart by index and
    // kind.
    ASSERT_EQ(kxdGetChunkCount(cam.file), 2);
    auto* c = static_cast<const KXS_CAMERAPTR*>(kxdGetChunk(cam.file, 0)->record);
    auto* up = static_cast<const KXS_CAMERA_TARGET_UPVECTOR*>(c->cam);
    EXPECT_EQ(up->fovy, 8192);
    EXPECT_EQ(up->pos[2], 10.0f);
    EXPECT_EQ(up->upvec[1], 1.0f);
    auto* motion = static_cast<const KXS_MOTION*>(kxdGetChunk(cam.file, 1)->record);
    EXPECT_EQ(kxdGetChunk(cam.file, 1)->kind, KXD_KIND_CAMERA_MOTION);
    EXPECT_EQ(static_cast<const float*>(motion->submotlist[0].keylist)[3], 2.0f);

    auto* l = static_cast<const KXS_LIGHTPTR*>(kxdGetChunk(light.file, 0)->record);
    EXPECT_EQ(static_cast<const KXS_LIGHT_PARALLEL*>(l->lit)->direction[1], -1.0f);

    // With the extra type bit a parallel light is still 36 bytes in the
    // file, but the library copies kxGetLightSize bytes of it.
    std::vector<uint8_t> marked = LightFile();
    // Word 40 is the record's offset counted from byte 32, where the data begins. The record's
    // first word is its type, so this adds bit 0x10000 to type 1 and leaves the light's own bytes
    // alone.
    SetWord(marked, 32 + Word(marked, 40), 0x10001);
    Opened m;
    Open(m, marked);
    ASSERT_NE(m.file, nullptr) << m.error;
    l = static_cast<const KXS_LIGHTPTR*>(kxdGetChunk(m.file, 0)->record);
    // Makes sure the loop below runs at least once; with a size of 36 it would check nothing.
    ASSERT_GT(kxGetLightSize(l->type), 36);
    auto* bytes = static_cast<const uint8_t*>(l->lit);
    // Bytes from 36 up to the library's size must exist and be zero. A host record of only 36
    // bytes would make the library's copy, and this loop, read past its end.
    for (int i = 36; i < kxGetLightSize(l->type); ++i) ASSERT_EQ(bytes[i], 0) << i;
}

TEST(Loader, ChunkCountAbove256WalksTheFirst256) {
    std::vector<uint8_t> bytes = NodeNameFile(300);
    Opened o;
    Open(o, bytes);
    ASSERT_NE(o.file, nullptr) << o.error;
    // The count is capped rather than refused: 300 chunks in the file give 256, with valid indices
    // 0 to 255.
    EXPECT_EQ(kxdGetChunkCount(o.file), 256);
    auto* names = static_cast<const KXS_NODENAMELIST*>(kxdGetChunk(o.file, 255)->record);
    // Each list carries its own chunk number, so 255 here shows that the last slot holds chunk 255
    // and not a repeat of an earlier one.
    EXPECT_EQ(names->namelist[0].idx, 255);
    EXPECT_STREQ(names->namelist[0].name, "root");
}

// A fault in the object, and the field the refusal names.
struct ObjectFault {
    // Becomes part of the test's name, so GoogleTest needs it unique and made of letters, digits
    // or underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*apply)(ObjectSpec&);
    const char* field;
};

// Node braces read matrix, parent, child, sibling. A parent must have a lower index than its node,
// links may not lead back, and an index equal to a count is already out of range. In SiblingCycle
// node 1 names itself as sibling, so a walk along siblings would never end.
const ObjectFault kObjectFaults[] = {
    {"ParentAfterChild", [](ObjectSpec& s) { s.nodes = {{0, 1, -1, -1}, {0, -1, 0, -1}}; }, "NODE_PARENT"},
    {"ChildLinkBackToRoot", [](ObjectSpec& s) { s.nodes = {{0, -1, 1, -1}, {0, 0, 0, -1}}; }, "NODE_CHILD"},
    {"SiblingCycle", [](ObjectSpec& s) { s.nodes = {{0, -1, 1, -1}, {0, 0, -1, 1}}; }, "NODE_SIBLING"},
    {"ChildOutOfRange", [](ObjectSpec& s) { s.nodes = {{0, -1, 7, -1}, {0, 0, -1, -1}}; }, "NODE_CHILD"},
    {"NodeMatrixAtPaletteSize", [](ObjectSpec& s) { s.nodes[1].matrix = 2; }, "NODE_MATRIX"},
    {"MeshsetMaterial", [](ObjectSpec& s) { s.msstMaterial = 1; }, "MSST_MATERIAL"},
    {"MaterialKindOfNoFamily", [](ObjectSpec& s) { s.materialType = 0x10; }, "MAT_TYPE"},
    {"FixedAndShortKindsTogether", [](ObjectSpec& s) { s.materialType = 0x9; }, "MAT_TYPE"},
    {"MeshsetNode", [](ObjectSpec& s) { s.msstNode = -1; }, "MSST_NODE"},
    {"MeshsetVertexList", [](ObjectSpec& s) { s.msstVtxList = 1; }, "MSST_VTXLIST"},
    {"MeshsetPrimitiveList", [](ObjectSpec& s) { s.msstPrimList = 1; }, "MSST_PRIMLIST"},
    {"StripIndexAtVertexCount", [](ObjectSpec& s) { s.strips = {{0, 1, 2}, {2, 4}}; }, "PDESC_P_INDEX"},
    {"SeventeenPaletteEntries",
     [](ObjectSpec& s) {
         // These four bytes are one matrix index per vertex and are needed to give the list a
         // palette at all; the fault is the count set next.
         s.matrixIndices = {0, 1, 2, 3};
         // One more than 16, the largest palette that the skinning and the palette uniforms take.
         s.nMtx = 17;
     },
     "VDESC_N_MTX"},
    {"MatrixIndexByteAtPaletteSize",
     [](ObjectSpec& s) {
         // With a palette of two entries the valid index bytes are 0 and 1, so the 2 on the third
         // and fourth vertices is the first value out of range.
         s.matrixIndices = {0, 1, 2, 2};
         s.nMtx = 2;
     },
     "MTXIDX"},
};

class ObjectFaults : public ::testing::TestWithParam<ObjectFault> {};

// The fault goes into the spec before the file is written, so the frame and relocation list are
// built around it and the refusal comes from checking the object's fields.
TEST_P(ObjectFaults, AreRefusedNamingTheField) {
    ObjectSpec spec;
    GetParam().apply(spec);
    Opened o;
    Open(o, ObjectFile(spec));
    EXPECT_EQ(o.file, nullptr);
    // A substring match: the test fixes which field is blamed and leaves the rest of the wording
    // free.
    EXPECT_NE(o.error.find(GetParam().field), std::string::npos) << o.error;
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the file's name.
    EXPECT_EQ(o.error.rfind("t.qko: ", 0), 0u) << o.error;
}

INSTANTIATE_TEST_SUITE_P(Loader, ObjectFaults, ::testing::ValuesIn(kObjectFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// The accepted side of the matrix index limit: bytes 0 and 1 with a palette of two. Together with
// the refused 2 above it pins the boundary exactly.
TEST(Loader, MatrixIndicesBelowThePaletteLoad) {
    ObjectSpec spec;
    spec.matrixIndices = {0, 1, 1, 0};
    spec.nMtx = 2;
    Opened o;
    Open(o, ObjectFile(spec));
    ASSERT_NE(o.file, nullptr) << o.error;
    auto* v = static_cast<const KXS_VTXLIST_GL_DESC*>(ObjectOf(o)->vtxlistptr_list[0].list);
    EXPECT_EQ(v->nMtx, 2);
    EXPECT_EQ(v->pMtx[1], 1);
}

// Damage to the file's frame: header words, chunk sizes, relocation entries.
struct FrameFault {
    const char* name;
    // Works on the finished bytes, not on the spec, so nothing else in the file is adjusted to
    // match the damage.
    void (*apply)(std::vector<uint8_t>&);
    const char* field;
};

// Header words used here: 8 chunk count, 16 data length, 20 relocation list offset. The data
// starts at byte 32 with the first chunk: id at 32, size at 36, record offset at 40. The list has
// its count at +8 and entries from +16. Record offsets, pointers and entries count from byte 32.
// The huge values also probe 32-bit arithmetic: 0x40000000 entries of 4 bytes come to 0 when
// wrapped, and a size of 0xFFFFFFF0 added to 40 gives 24.
const FrameFault kFrameFaults[] = {
    {"ForeignFirstWord", [](std::vector<uint8_t>& b) { b[1] = 'Z'; }, "not a board runtime data file"},
    {"DataPastTheFile", [](std::vector<uint8_t>& b) { SetWord(b, 16, uint32_t(b.size())); }, "data offset"},
    {"Kof0PastTheFile", [](std::vector<uint8_t>& b) { SetWord(b, 20, uint32_t(b.size()) - 8); }, "KOF0 offset"},
    {"Kof0CountHuge", [](std::vector<uint8_t>& b) { SetWord(b, Kof0(b) + 8, 0x40000000u); }, "KOF0 count"},
    {"Kof0EntryUnaligned", [](std::vector<uint8_t>& b) { SetWord(b, Kof0(b) + 16, Word(b, Kof0(b) + 16) + 2); }, "KOF0 entry"},
    {"Kof0EntryPastTheData", [](std::vector<uint8_t>& b) { SetWord(b, Kof0(b) + 16, Word(b, 16)); }, "KOF0 entry"},
    // The object's node count word is data, not a pointer.
    {"Kof0EntryOnACount",
     [](std::vector<uint8_t>& b) { SetWord(b, Kof0(b) + 16, Word(b, 32 + 8) + 40); },
     "KOF0"},
    {"PointerMissingFromKof0",
     [](std::vector<uint8_t>& b) {
         uint32_t n = Word(b, Kof0(b) + 8);
         // Shortening the count by one hides the last entry while its pointer stays in the data,
         // so the loader must notice a pointer it follows that the list does not name.
         SetWord(b, Kof0(b) + 8, n - 1);
     },
     "not in KOF0"},
    {"ChunkCountZero", [](std::vector<uint8_t>& b) { SetWord(b, 8, 0); }, "chunk count"},
    {"ChunkCountPastTheData", [](std::vector<uint8_t>& b) { SetWord(b, 8, 2); }, "chunk count"},
    {"ChunkSizeHuge", [](std::vector<uint8_t>& b) { SetWord(b, 36, 0xFFFFFFF0u); }, "chunk size"},
    {"RecordOffsetPastTheData", [](std::vector<uint8_t>& b) { SetWord(b, 40, Word(b, 16) - 8); }, "KXS_OBJECT"},
    {"NodeCountHuge", [](std::vector<uint8_t>& b) { SetWord(b, 32 + Word(b, 40) + 40, 0x7FFFFFFF); }, "OBJ_NODELIST"},
    {"NegativeMaterialCount", [](std::vector<uint8_t>& b) { SetWord(b, 32 + Word(b, 40) + 16, 0xFFFFFFFFu); }, "OBJ_N_MAT"},
    {"PointerOutOfTheData",
     [](std::vector<uint8_t>& b) { SetWord(b, 32 + Word(b, 40) + 48, Word(b, 16) + 64); },
     "OBJ_NODELIST"},
};

class FrameFaults : public ::testing::TestWithParam<FrameFault> {};

TEST_P(FrameFaults, AreRefusedNamingTheField) {
    // A fresh file for each fault, so the damage never adds up. It is built first because the
    // faults read its offsets to find their targets.
    std::vector<uint8_t> bytes = ObjectFile(ObjectSpec{});
    GetParam().apply(bytes);
    Opened o;
    Open(o, bytes);
    EXPECT_EQ(o.file, nullptr);
    EXPECT_NE(o.error.find(GetParam().field), std::string::npos) << o.error;
}

INSTANTIATE_TEST_SUITE_P(Loader, FrameFaults, ::testing::ValuesIn(kFrameFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// The frame is complete but holds no data chunk, and that alone must be a reason to refuse.
TEST(Loader, HeaderRelocationListAndEndAloneAreRefused) {
    Opened o;
    Open(o, EmptyFile());
    EXPECT_EQ(o.file, nullptr);
    EXPECT_NE(o.error.find("chunk"), std::string::npos) << o.error;
}

// Every prefix of a sound file, and every byte of it changed, is either
// refused or loads into records whose reads stay in bounds (the sanitizers
// watch the walk below).
TEST(Loader, TruncatedAndFlippedFilesNeverReadOutOfBounds) {
    ObjectSpec spec;
    spec.matrixIndices = {0, 1, 1, 0};
    spec.nMtx = 2;
    std::vector<uint8_t> good = ObjectFile(spec);
    // Covers lengths from 0 to one byte short of the whole file. Each prefix gets a block of its
    // own length in Open, so reads past the cut can be caught.
    for (size_t n = 0; n < good.size(); ++n) {
        Opened o;
        Open(o, std::vector<uint8_t>(good.begin(), good.begin() + long(n)));
        // The name and end chunks follow the relocation list: only their loss still loads.
        if (n < Kof0(good) + Word(good, 24)) {
            // Below the end of the relocation list (its offset plus the size in word 24) a refusal
            // is required. Beyond it either outcome passes, and the open itself is the test.
            EXPECT_EQ(o.file, nullptr) << n;
        }
    }
    int loaded = 0;
    for (size_t i = 0; i < good.size(); ++i) {
        // Low bit, top bit and all bits: a byte of 0x02 becomes 0x03, 0x82 and 0xFD, which gives
        // small steps past a limit as well as large and negative values.
        for (uint8_t x : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xFF)}) {
            std::vector<uint8_t> bad = good;
            bad[i] ^= x;
            Opened o;
            Open(o, bad);
            // A refusal is a valid outcome for a changed byte; only files that load are walked.
            if (!o.file) continue;
            ++loaded;
            const KXS_OBJECT* obj = ObjectOf(o);
            if (!obj) continue;
            // Summing the values gives the reads a use; the result itself is not checked.
            float sum = 0;
            for (int k = 0; k < obj->n_node; ++k) sum += obj->nodelist[k].radius;
            for (int s = 0; s < obj->n_subobj; ++s)
                for (int m = 0; m < obj->subobj_list[s].nMsst; ++m) {
                    // The list indices of the meshset are used below without a check of their own,
                    // on purpose: the loader has to have bounded them.
                    const KXS_MESHSET& ms = obj->subobj_list[s].msstList[m];
                    auto* v = static_cast<const KXS_VTXLIST_GL_DESC*>(obj->vtxlistptr_list[ms.vtxList].list);
                    auto* p = static_cast<const KXS_PRIMLIST_GL_DESC*>(obj->primlistptr_list[ms.primList].list);
                    for (int t = 0; t < p->nPrim; ++t)
                        for (int k = 0; k < p->pCount[t]; ++k) {
                            // The index is multiplied by the stride in bytes, so both must have
                            // been checked against the data. At a stride of 12, index 3 reads
                            // bytes 36 to 39.
                            const uint8_t* e = static_cast<const uint8_t*>(v->pArray[0].ptr) + p->pIndex[t][k] * v->pArray[0].stride;
                            float x;
                            // A flipped stride need not be a multiple of four, so the float is
                            // copied out byte by byte instead of being read through a possibly
                            // misaligned pointer.
                            std::memcpy(&x, e, 4);
                            sum += x;
                        }
                }
            (void)sum;
        }
    }
    // Without this, a loader that refused every changed file would pass and the walk above would
    // never run.
    EXPECT_GT(loaded, 0);  // flips of plain values still load
}

}  // namespace

// ---- the older fixed-function material kinds ------------------------------------

namespace {

TEST(Loader, FixedFunctionMaterialKindsLoadWithTheirRecords) {
    ObjectSpec spec;
    spec.materials = 2;
    // Kind 1 and, further down, kind 8 are each valid alone; the fault table above shows that
    // setting both bits is refused.
    spec.materialType = 1;
    Opened one;
    Open(one, ObjectFile(spec));
    ASSERT_NE(one.file, nullptr) << one.error;
    const KXS_OBJECT* obj = ObjectOf(one);
    ASSERT_EQ(obj->matptr_list[0].type, Uint32{KXD_MATTYPE_GL_FIXEDDESC});
    auto* d = static_cast<const KXS_MATERIAL_GL_DESC*>(obj->matptr_list[1].ptr);
    // The writer numbers the materials in their user word, so 1 shows that this is the second
    // description.
    EXPECT_EQ(d->user, 1u);
    ASSERT_NE(d->pFront, nullptr);
    EXPECT_EQ(d->pFront, d->pBack);  // one offset, one record
    EXPECT_EQ(d->pFront->shininess, 8.0f);
    ASSERT_NE(d->pLogic, nullptr);
    EXPECT_EQ(d->pLogic->alphaRef, 0.5f);
    ASSERT_EQ(d->nTex, 1);
    const KXS_MATERIAL_GL_TEXDESC& t = d->pTexDesc[0];
    EXPECT_EQ(t.mapType, 0x100u);
    EXPECT_EQ(t.envMode, 0x2100u);
    EXPECT_EQ(t.envColor[3], 0.4f);
    EXPECT_EQ(t.offset[1], 0.25f);
    EXPECT_EQ(t.scale[0], 2.0f);
    EXPECT_EQ(t.wrapT, 0x812Fu);
    ASSERT_NE(t.pCombine, nullptr);
    EXPECT_EQ(t.pCombine->combineRgb, 0x2100);
    EXPECT_EQ(t.pCombine->operandRgb[2], 0x2106);
    EXPECT_EQ(t.pCombine->combineAlpha, 0x2107);
    EXPECT_EQ(t.pCombine->operandAlpha[2], 0x210D);
    ASSERT_NE(t.pBorderColor, nullptr);
    EXPECT_EQ(t.pBorderColor->b, 0.75f);
    ASSERT_NE(t.pFilterMode, nullptr);
    EXPECT_EQ(t.pFilterMode->anisotropy, 4.0f);
    ASSERT_NE(t.pLodParam, nullptr);
    EXPECT_EQ(t.pLodParam->maxLevel, 1000);
    EXPECT_EQ(t.pTexInfo, nullptr);
    // Reserved words are carried over from the file rather than cleared.
    EXPECT_EQ(t.reserved[1], 9u);
    // Both materials name the same texture block: one host block.
    EXPECT_EQ(static_cast<const KXS_MATERIAL_GL_DESC*>(obj->matptr_list[0].ptr)->pTexDesc, d->pTexDesc);

    spec.materialType = 8;
    // A second holder, because the first file must stay open and be closed separately; obj is
    // pointed at the new file from here on.
    Opened eight;
    Open(eight, ObjectFile(spec));
    ASSERT_NE(eight.file, nullptr) << eight.error;
    obj = ObjectOf(eight);
    ASSERT_EQ(obj->matptr_list[0].type, Uint32{KXD_MATTYPE_GL_SHORTDESC});
    auto* e = static_cast<const KXS_MATERIAL_GL_SHORT_DESC*>(obj->matptr_list[1].ptr);
    ASSERT_NE(e->pColor, nullptr);
    EXPECT_EQ(e->pColor->diffuse[0], 0.5f);
    ASSERT_NE(e->pLogic, nullptr);
    EXPECT_EQ(e->pLogic->word[4], 0x104u);
    ASSERT_EQ(e->nTex, 1);
    const KXS_MATERIAL_GL_SHORT_TEXDESC& u = e->pTexDesc[0];
    EXPECT_EQ(u.offset[0], 0.5f);
    ASSERT_NE(u.pFilterMode, nullptr);
    EXPECT_EQ(u.pFilterMode->minFilter, 0x2703);
    EXPECT_EQ(u.wrapS, 0x2901u);
    EXPECT_EQ(u.pCombine->sourceAlpha[0], 0x2108);
}

}  // namespace

// ---- common vertex and strip lists (the converter's vertex format 1) ------------

#include "d3d9_image.h"

#include <optional>

namespace {

// A board object over one common position array and one common strip; with
// `bone` the positions carry two weights, on palette entries 0 and `bone`
// (the object has one).
std::vector<uint8_t> CommonListObject(uint16_t lastIndex, int32_t idxType, std::optional<int32_t> bone = {}) {
    // Writes the object by hand so that single fields can be wrong. Put32 and PutPtr append, while
    // SetPtr and Set32 fill fields reserved earlier. The object record comes first, zeroed, and
    // its pointers are filled in as each target is about to be written.
    d3d9test::Image im;
    uint32_t obj = im.Begin("KQOB");
    uint32_t o = im.Here();
    for (int k = 0; k < 22; ++k) im.Put32(0);
    // One each of the counted things, among them the palette size at 52, so index 0 is the only
    // valid one throughout.
    for (uint32_t field : {16u, 24u, 32u, 40u, 52u, 56u}) im.Set32(o + field, 1);
    uint32_t desc = im.Here();
    for (int k = 0; k < 7; ++k) im.Put32(0);
    im.SetPtr(o + 20, im.Here());
    im.Put32(KXD_MATTYPE_GL_STDSHADERDESC);
    im.PutPtr(desc);
    uint32_t positions = im.Here();
    for (int v = 0; v < 4; ++v) {
        // Vertex v gets 3v, 3v+1, 3v+2, so the last one is 9, 10, 11 and its z identifies both the
        // vertex and the component.
        for (int k = 0; k < 3; ++k) im.PutF(float(3 * v + k));
        if (!bone) continue;
        im.Put32(0);
        // Only the last vertex carries the tested index, so a check that stops early or looks at
        // the first vertex alone would miss it.
        im.Put32(uint32_t(v == 3 ? *bone : 0));
        im.PutF(0.5f);
    }
    uint32_t cmn = im.Here();
    im.Put32(bone ? KXD_VTXARRAYTYPE_POS | KXD_VTXARRAYTYPE_WGT2 : KXD_VTXARRAYTYPE_POS);
    im.Put32(4);
    // Three floats are 12 bytes; two matrix indices and one weight add 12 more. This size must
    // match what the loop above wrote.
    im.Put32(bone ? 24 : 12);
    im.PutPtr(positions);
    // Three more array entries of four words, all with a count of 0. They are what an index type
    // naming another array runs into.
    for (int k = 0; k < 12; ++k) im.Put32(0);
    im.SetPtr(o + 28, im.Here());
    im.Put32(KXD_VTXTYPE_COMMON_VTXDESC);
    im.PutPtr(cmn);
    uint32_t len = im.Here();
    im.Put16(4);
    // Pads the 16-bit strip length to a full word, so that what follows stays aligned to four
    // bytes.
    im.Put16(0);
    uint32_t idx = im.Here();
    for (uint16_t v : {uint16_t(0), uint16_t(1), uint16_t(2), lastIndex}) im.Put16(v);
    uint32_t strip = im.Here();
    im.Put32(uint32_t(idxType));
    im.Put32(1);
    im.Put32(1);
    im.PutPtr(len);
    im.PutPtr(idx);
    im.SetPtr(o + 36, im.Here());
    im.Put32(KXD_PRIMTYPE_COMMON_TRIANGLE_STRIP_R);
    im.PutPtr(strip);
    im.Pad();
    im.SetPtr(o + 48, im.Here());
    // One node of 36 words. Words 1 and 2 have all bits set, which reads as -1 both as 32-bit and
    // as 16-bit fields; the rest is zero.
    for (int k = 0; k < 36; ++k) im.Put32(k == 1 || k == 2 ? 0xFFFFFFFFu : 0);
    uint32_t meshset = im.Here();
    // All zero, so every index in the meshset names the single entry of its list.
    for (int k = 0; k < 12; ++k) im.Put32(0);
    im.SetPtr(o + 60, im.Here());
    im.Put32(0x101);
    im.Put32(1);
    im.PutPtr(meshset);
    im.Put32(0);
    im.Put32(0);
    im.End(obj);
    return im.File("KQIF");
}

TEST(Loader, CommonListsLoadAndTheirIndicesAreChecked) {
    Opened good;
    Open(good, CommonListObject(3, 1));
    ASSERT_NE(good.file, nullptr) << good.error;
    const KXS_OBJECT* obj = ObjectOf(good);
    ASSERT_EQ(obj->vtxlistptr_list[0].type, KXD_VTXTYPE_COMMON_VTXDESC);
    auto* v = static_cast<const KXS_VTXLIST_COMMON_DESC*>(obj->vtxlistptr_list[0].list);
    EXPECT_EQ(v->array[0].num, 4);
    // Float 11 is the z of vertex 3: 3 * 3 + 2 = 11.
    EXPECT_EQ(static_cast<const float*>(v->array[0].ptr)[11], 11.0f);
    auto* s = static_cast<const KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_R*>(obj->primlistptr_list[0].list);
    EXPECT_EQ(s->ptr[3], 3);

    struct Case {
        const char* name;
        uint16_t last;
        int32_t idxType;
        const char* field;
    };
    // The index type is a set of bits naming the arrays that the indices address. Bit 1 is the
    // positions, with 4 elements, so index 4 is one too many. Type 0 names no array. Type 2 names
    // an array with no elements, so even index 0 is out of range.
    for (Case c : {Case{"index past the array", 4, 1, "CMN_PRIM_PTR"}, Case{"no array named", 3, 0, "CMN_PRIM_IDXTYPE"},
                   Case{"array without elements", 3, 2, "CMN_PRIM_PTR"}}) {
        Opened bad;
        Open(bad, CommonListObject(c.last, c.idxType));
        EXPECT_EQ(bad.file, nullptr) << c.name;
        EXPECT_NE(bad.error.find(c.field), std::string::npos) << c.name << ": " << bad.error;
    }
}

TEST(Loader, WriterChainCommonListsLoad) {
    ObjectSpec spec;
    spec.common = true;
    spec.strips = {{0, 1, 2}, {1, 2, 3, 0}};
    Opened o;
    Open(o, ObjectFile(spec));
    ASSERT_NE(o.file, nullptr) << o.error;
    const KXS_OBJECT* obj = ObjectOf(o);
    ASSERT_EQ(obj->primlistptr_list[0].type, KXD_PRIMTYPE_COMMON_TRIANGLE_STRIP_R);
    auto* s = static_cast<const KXS_PRIMLIST_COMMON_TRIANGLE_STRIP_R*>(obj->primlistptr_list[0].list);
    EXPECT_EQ(s->nStrip, 2);
    EXPECT_EQ(s->lenPtr[1], 4);
    // The strips lie end to end in one flat run with no pointer per strip: 3 + 4 indices, so entry
    // 6 is the last index of the second strip.
    EXPECT_EQ(s->ptr[6], 0);
}

TEST(Loader, WeightedCommonPositionsNameMatricesOfThePalette) {
    Opened good;
    // Bone 0 is the one entry of the palette, so the same layout loads here and the refusals below
    // can come only from the index.
    Open(good, CommonListObject(3, 1, 0));
    ASSERT_NE(good.file, nullptr) << good.error;
    auto* v = static_cast<const KXS_VTXLIST_COMMON_DESC*>(ObjectOf(good)->vtxlistptr_list[0].list);
    EXPECT_EQ(static_cast<const KXS_COMMON_PW2*>(v->array[0].ptr)[3].pos.z, 11.0f);
    // 1 is the first index past a palette of one, 0x7FFFFFFF overflows if a check adds to it, and
    // -1 slips through a signed check that tests the upper limit alone.
    for (int32_t bone : {1, 0x7FFFFFFF, -1}) {
        Opened bad;
        Open(bad, CommonListObject(3, 1, bone));
        EXPECT_EQ(bad.file, nullptr) << bone;
        EXPECT_NE(bad.error.find("matrix index"), std::string::npos) << bad.error;
    }
}

}  // namespace
