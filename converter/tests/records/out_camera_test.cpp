#include <numbers>
#include <string>

#include "records/kxc_out_camera.h"
#include "records/out_chunk_reader.h"
#include "support/zqc_test_support.h"
#include "driver/zqc_internal.h"
#include "driver/zqc_stages.h"

namespace {

using outtest::Capture;
using outtest::CompileC;

constexpr float kPi = std::numbers::pi_v<float>;

class OutCamera : public ConverterTest {
protected:
    RecordScene records_;
};

TEST_F(OutCamera, CameraKindsChooseRecordAndFields) {
    const struct {
        int32_t kind;
        int32_t type;
        const char* structName;
        uint32_t size;  // record bytes: the pointer record follows
        const char* lastField;
    } cases[] = {
        {0, 255, "KXS_CAMERA_TARGET_ROLL", 48, "\t\tCAM_ROLL( "},
        {1, 383, "KXS_CAMERA_TARGET_UPVECTOR", 56, "\t\tCAM_UPVEC(  0.000000F,  1.000000F,  0.000000F )\n\t),"},
        {2, 639, "KXS_CAMERA_TARGET_UPTARGET", 56, "\t\tCAM_UPTGT(  0.000000F,  5.000000F,  0.000000F )\n"},
        {3, 3135, "KXS_CAMERA_ROTATION", 48, "\t\tCAM_ROTTYPE( KXE_ROTATETYPE_YZX ),\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.structName);
        KXC_CAMERA* cam = records_.AddCamera("cam");
        cam->kind = c.kind;
        cam->fieldOfView = kPi / 4;
        cam->aspect = 1.5f;
        cam->position = {1, 2, 3};
        cam->target = {4, 5, 6};
        cam->upVector = {0, 1, 0};
        cam->upTarget = {0, 5, 0};
        cam->roll = -kPi / 2;
        cam->rotationOrder = 2;
        cam->rotation = {kPi / 2, 0, 0};
        cam->user = 0xABCD;
        Capture out;
        out.Run([&](KXWriter* chain) { kxcOutputCamera(chain, cam); });
        const outtest::Chunk* chunk = out.file.Find("KZCA");
        ASSERT_NE(chunk, nullptr);
        const uint32_t ptr = uint32_t(chunk->mainOffset);
        EXPECT_EQ(out.file.I32(ptr), c.type);
        const uint32_t rec = out.file.Ptr(ptr + 4);
        EXPECT_EQ(ptr - rec, c.size);
        EXPECT_EQ(out.file.U32(rec), 0xABCDu);
        EXPECT_EQ(out.file.I32(rec + 4), 8192) << "fov pi/4";
        EXPECT_EQ(out.file.F32(rec + 8), 1.5f);
        EXPECT_EQ(out.file.F32(rec + 20), 1.0f);
        if (c.kind == 0) { EXPECT_EQ(out.file.I32(rec + 44), -16384); }
        if (c.kind == 1) { EXPECT_EQ(out.file.F32(rec + 48), 1.0f) << "up vector y"; }
        if (c.kind == 2) { EXPECT_EQ(out.file.F32(rec + 48), 5.0f) << "up target y"; }
        if (c.kind == 3) {
            EXPECT_EQ(out.file.I32(rec + 32), 3) << "order code 2 is YZX, runtime value 3";
            EXPECT_EQ(out.file.I32(rec + 36), 16384);
        } else {
            EXPECT_EQ(out.file.F32(rec + 32), 4.0f) << "target";
        }
        EXPECT_TRUE(out.Has(std::string(c.structName) + " kxcamera_cam[] =\n")) << out.source;
        EXPECT_TRUE(out.Has(c.lastField)) << out.source;
        EXPECT_TRUE(out.Has("\t\tCAM_FOVY(  45.00000"));
        EXPECT_EQ(CompileC(out.source, "camera"), "") << out.source;
    }
    KXC_CAMERA* odd = records_.AddCamera("odd");
    odd->kind = 4;
    Capture none;
    none.Run([&](KXWriter* chain) { kxcOutputCamera(chain, odd); });
    EXPECT_TRUE(none.file.chunks().empty());
}

TEST_F(OutCamera, LightKindsWriteTheirGroupsAndUnlimitedDistances) {
    const float large = 999999995904.0f;
    const struct {
        const char* what;
        int32_t kind;
        uint32_t flags;
        int32_t type;
        uint32_t size;
        // Offsets in the record of the falloff start/end or ranges checked below; 0 = none.
        uint32_t first, second;
        float firstValue, secondValue;
        const char* text;
    } cases[] = {
        {"parallel", 0, 0, 1, 36, 0, 0, 0, 0, "\t\tLIT_DIRECTION(  0.000000F,  0.000000F, -1.000000F )\n\t)\n"},
        {"point, no falloff end", 1, 2, 2, 44, 36, 40, 10.0f, large,
         "\t\tLIT_FALLOFFEND( KXD_FLOAT_LARGE_VALUE )\n"},
        {"target spot", 2, 0, 4, 64, 56, 60, 10.0f, 20.0f, "\t\tLIT_INNERANG( "},
        {"rotation spot", 3, 1, 8, 68, 60, 64, large, 20.0f, "\t\tLIT_ROTTYPE( KXE_ROTATETYPE_XYZ ),\n"},
        {"target directional", 4, 0, 16, 64, 48, 52, 30.0f, 40.0f, "\t\tLIT_OUTERRANGE(  40.000000F ),\n"},
        {"target directional, no outer range", 4, 4, 16, 64, 48, 52, 30.0f, large,
         "\t\tLIT_OUTERRANGE( KXD_FLOAT_LARGE_VALUE ),\n"},
        {"rotation directional, no inner range", 5, 8, 32, 68, 52, 56, large, 40.0f, "LIT_ROT_DIR(\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KXC_LIGHT* light = records_.AddLight("lamp");
        light->kind = c.kind;
        light->flags = c.flags;
        light->color = {1, 0.5f, 0.25f, 1};
        light->intensity = 2;
        light->direction = {0, 0, -1};
        light->falloffStart = 10;
        light->falloffEnd = 20;
        light->innerRange = 30;
        light->outerRange = 40;
        light->innerAngle = kPi / 8;
        light->outerAngle = kPi / 4;
        Capture out;
        out.Run([&](KXWriter* chain) { kxcOutputLight(chain, light); });
        const outtest::Chunk* chunk = out.file.Find("KZLI");
        ASSERT_NE(chunk, nullptr);
        const uint32_t ptr = uint32_t(chunk->mainOffset);
        EXPECT_EQ(out.file.I32(ptr), c.type);
        const uint32_t rec = out.file.Ptr(ptr + 4);
        EXPECT_EQ(ptr - rec, c.size);
        EXPECT_EQ(out.file.F32(rec + 8), 0.5f) << "colour green";
        EXPECT_EQ(out.file.F32(rec + 20), 2.0f) << "intensity";
        if (c.first) {
            EXPECT_EQ(out.file.F32(rec + c.first), c.firstValue);
            EXPECT_EQ(out.file.F32(rec + c.second), c.secondValue);
        }
        if (c.kind == 2) { EXPECT_EQ(out.file.I32(rec + 48), 4096) << "inner angle before the outer one"; }
        EXPECT_TRUE(out.Has(c.text)) << out.source;
        EXPECT_EQ(CompileC(out.source, "light"), "") << out.source;
    }
    KXC_LIGHT* odd = records_.AddLight("odd");
    odd->kind = 6;
    Capture none;
    none.Run([&](KXWriter* chain) { kxcOutputLight(chain, odd); });
    EXPECT_TRUE(none.file.chunks().empty());
}

}  // namespace
