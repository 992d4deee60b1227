// std_shader_fixture.h - a started device with the standard-shader table,
// our shader sources, and small standard-shader materials.
#pragma once

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "device_fixture.h"

// A standard-shader material: colour, logic and texture map records.
struct StdMaterial {
    // Adds one map per type, so a type listed twice gives two maps. Link comes last because it
    // takes maps.data(), which push_back can move.
    explicit StdMaterial(std::vector<Uint32> mapTypes = {}, Uint32 flags = 0)
    {
        color.diffuse[0] = color.diffuse[1] = color.diffuse[2] = color.diffuse[3] = 1.0f;
        color.ambient[3] = color.specular[3] = color.emission[3] = 1.0f;
        color.shininess = 16.0f;
        logic.logFlag = KXD_MATLOGICFLAG_STDSHADER_ENABLE_DEPTH_TEST;
        logic.depthFunc = D3DCMP_LESSEQUAL;
        for (Uint32 type : mapTypes) {
            KXS_MATERIAL_STDSHADER_TEXMAP_DESC d{};
            d.mapType = type;
            d.blend = 1.0f;
            d.wrapS = d.wrapT = 1;
            maps.push_back(d);
            // Only the low 20 bits go into the combined type: 0x100001 would add 0x00001.
            desc.texType |= type & 0xFFFFF;
        }
        desc.flag = flags;
        Link();
    }
    // A copy's desc and entry would still point at the records of the original.
    StdMaterial(const StdMaterial &) = delete;
    StdMaterial &operator=(const StdMaterial &) = delete;
    // Has to run again whenever maps grows or shrinks, as it stores the address and the count.
    void Link()
    {
        desc.pColor = &color;
        desc.pLogic = &logic;
        desc.nTex = static_cast<Sint32>(maps.size());
        desc.pTexDesc = maps.empty() ? nullptr : maps.data();
        entry.type = KXD_MATTYPE_STDSHADERDESC;
        entry.ptr = &desc;
    }
    KXS_MATERIAL_STDSHADER_COLOR color{};
    KXS_MATERIAL_STDSHADER_LOGIC logic{};
    std::vector<KXS_MATERIAL_STDSHADER_TEXMAP_DESC> maps;
    KXS_MATERIAL_STDSHADER_DESC_USER_PROFILE desc{};
    KXS_MATERIALPTR entry{};
};

class StdShaderDeviceTest : public D3dDeviceTest {
protected:
    void SetUp() override
    {
        D3dDeviceTest::SetUp();
        // A skip or fatal failure in the base set-up returns only from that function, so it is
        // checked here before the device is used.
        if (IsSkipped() || HasFatalFailure()) return;
        StartTable(nullptr);
        vertexText = Read("kxstdshader.vsh");
        pixelText = Read("kxstdshader.psh");
    }
    void TearDown() override
    {
        kxDeleteStdShaderPrograms();
        Sint32 s[KXE_STDSET_COUNT];
        kxInitStdShaderSettings(s);
        // The table was given storage in a member of this fixture; starting over with none keeps
        // it from pointing there once the fixture is gone.
        kxInitStdShader(s, nullptr, 0);
        kxSetShaderErrorCallback(nullptr);
        kxInitLights();
        D3dDeviceTest::TearDown();
    }
    // Programs are deleted first, before assign replaces the storage behind the table. Null
    // settings keep the defaults; otherwise KXE_STDSET_COUNT entries are copied, so the caller's
    // array must have that many.
    void StartTable(const Sint32 *settings, Sint32 capacity = 256)
    {
        kxDeleteStdShaderPrograms();
        Sint32 s[KXE_STDSET_COUNT];
        kxInitStdShaderSettings(s);
        if (settings) std::memcpy(s, settings, sizeof s);
        memory.assign(static_cast<size_t>(kxGetStdShaderWorkSize(capacity)) / 8 + 1, 0);
        kxInitStdShader(s, memory.data(), capacity);
    }
    // A file that can't be opened gives an empty string, with no error here.
    static std::string Read(const char *name)
    {
        std::ifstream in(std::string(KX_D3D9_SHADERS) + "/" + name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    Sint32 Compile()
    {
        return kxCompileStdShaderPrograms(vertexText.data(), static_cast<Sint32>(vertexText.size()), pixelText.data(),
                                          static_cast<Sint32>(pixelText.size()));
    }
    // A draw context for one meshset of `material` over `format` vertices.
    KXDrawContext Context(StdMaterial &material, Uint32 format, Uint32 drawFlags = 0, Uint32 drawFlags2 = 0)
    {
        // The context points at this member, so a second call also changes the format seen through
        // the first context. The material must outlive the context too.
        vertexDesc.format = format;
        vertexEntry.type = 1;
        vertexEntry.list = &vertexDesc;
        KXDrawContext c{};
        c.previousMaterial = -1;
        c.previousVertexList = -1;
        c.materialEntry = &material.entry;
        c.vertexListEntry = &vertexEntry;
        c.subObjectType = 0x101;
        c.drawFlags = drawFlags;
        c.drawFlags2 = drawFlags2;
        return c;
    }

    std::vector<uint64_t> memory;
    std::string vertexText, pixelText;
    KXS_VTXLIST_DX_DESC vertexDesc{};
    KXS_VTXLISTPTR vertexEntry{};
};
