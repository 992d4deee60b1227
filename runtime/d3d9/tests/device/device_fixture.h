// device_fixture.h - a started library on a layer device under EGL, with a
// dynamic vertex ring, and small helpers for state and pixel checks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kxd3d9.h"
#include "kxd3d9_testing.h"
#include "kxruntime_d3d9.h"

// Gives each test its own device. A test may call Stop and then Start again for another size or
// configuration, since Stop undoes what Start made.
class D3dDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KXD3D_REQUIRE_GL();
        Start(64, 64);
    }
    void TearDown() override { Stop(); }

    void Start(int width, int height, DWORD vs = D3DVS_VERSION(3, 0), DWORD ps = D3DPS_VERSION(3, 0),
               Sint32 vertexRequest = 4, Sint32 pixelRequest = 4, DWORD textures = 8)
    {
        // The layer's configuration is global and has to be in place before the device is created;
        // resetting it first drops earlier settings.
        KxD3dLayer() = KxD3dLayerConfig{};
        KxD3dLayer().maxSimultaneousTextures = textures;
        KxD3dLayer().vertexShaderVersion = vs;
        KxD3dLayer().pixelShaderVersion = ps;
        D3DPRESENT_PARAMETERS pp{};
        device = kxd3d_test::CreateDevice(width, height, &pp);
        ASSERT_NE(device, nullptr);
        // Stored rather than asserted, because some tests expect a start that reports failure.
        started = kxInitDevice(device, &pp, vertexRequest, pixelRequest);
        device->CreateVertexBuffer(ringBytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &ring,
                                   nullptr);
        kxSetDynamicVertexBuffer(ring, static_cast<Sint32>(ringBytes));
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    }
    void Stop()
    {
        // Makes a second Stop, or one after a failed creation, do nothing.
        if (!device) return;
        // Order matters: the library lets go of the ring before it is released, then drops its own
        // resources. A device count of 0 at the end proves that no reference is left.
        kxSetDynamicVertexBuffer(nullptr, 0);
        if (ring) ring->Release();
        ring = nullptr;
        kxReleaseDevice();
        EXPECT_EQ(device->Release(), 0u);
        device = nullptr;
        KxD3dLayer() = KxD3dLayerConfig{};
    }
    DWORD State(D3DRENDERSTATETYPE s)
    {
        DWORD v = 0;
        device->GetRenderState(s, &v);
        return v;
    }
    DWORD Sampler(DWORD stage, D3DSAMPLERSTATETYPE s)
    {
        DWORD v = 0;
        device->GetSamplerState(stage, s, &v);
        return v;
    }
    std::vector<std::string> Lines(const char *prefix)
    {
        std::vector<std::string> out;
        for (const std::string &l : KxD3dRecording(device))
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    uint32_t Pixel(int x, int y) { return kxd3d_test::Pixel(device, x, y); }

    UINT ringBytes = 0x10000;
    IDirect3DDevice9 *device = nullptr;
    IDirect3DVertexBuffer9 *ring = nullptr;
    // A value that shows no start has run yet.
    Sint32 started = -99;
};
