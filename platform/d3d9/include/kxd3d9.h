// kxd3d9.h - a small Direct3D 9 device layer drawing through OpenGL: the
// device, its states and resources, and the D3DX calls the runtime library's
// Direct3D 9 build and its viewer use. Names and values follow the Direct3D 9
// API so that code written for it reads the same; only what those callers use
// is here.
//
// The layer draws into an OpenGL context that is current when the device is
// created and stays current while it is used (EGL surfaceless in tests, the
// viewer's canvas in the program). Shader "HLSL" is the project's GLSL 1.10
// dialect, described at D3DXCompileShader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

typedef int32_t HRESULT;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef int32_t INT;
typedef int32_t BOOL;
typedef uint32_t ULONG;
typedef uint32_t D3DCOLOR;
typedef void *HWND;
typedef const void *D3DXHANDLE;

#define D3D_OK 0
#define S_OK 0
#define E_FAIL ((HRESULT)0x80004005)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define D3DERR_INVALIDCALL ((HRESULT)0x8876086C)
#define D3DERR_NOTAVAILABLE ((HRESULT)0x8876086A)
#define D3DXERR_INVALIDDATA ((HRESULT)0x88760B59)
#define FAILED(hr) ((HRESULT)(hr) < 0)
#define SUCCEEDED(hr) ((HRESULT)(hr) >= 0)
#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

#define D3D_SDK_VERSION 32
#define D3DADAPTER_DEFAULT 0
#define D3DVS_VERSION(major, minor) (0xFFFE0000u | ((major) << 8) | (minor))
#define D3DPS_VERSION(major, minor) (0xFFFF0000u | ((major) << 8) | (minor))
#define D3DSHADER_VERSION_MAJOR(v) (((v) >> 8) & 0xFF)
#define D3DSHADER_VERSION_MINOR(v) ((v)&0xFF)
#define D3DCOLOR_ARGB(a, r, g, b) \
    ((D3DCOLOR)((((a)&0xFF) << 24) | (((r)&0xFF) << 16) | (((g)&0xFF) << 8) | ((b)&0xFF)))
#define MAKEFOURCC(a, b, c, d) ((DWORD)(uint8_t)(a) | ((DWORD)(uint8_t)(b) << 8) | ((DWORD)(uint8_t)(c) << 16) | ((DWORD)(uint8_t)(d) << 24))

enum D3DDEVTYPE { D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF = 2, D3DDEVTYPE_SW = 3, D3DDEVTYPE_NULLREF = 4 };

#define D3DCREATE_SOFTWARE_VERTEXPROCESSING 0x20u
#define D3DCREATE_HARDWARE_VERTEXPROCESSING 0x40u
#define D3DCREATE_MIXED_VERTEXPROCESSING 0x80u

enum D3DFORMAT : uint32_t {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 20,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24,
    D3DFMT_A1R5G5B5 = 25,
    D3DFMT_A4R4G4B4 = 26,
    D3DFMT_A8 = 28,
    D3DFMT_D24S8 = 75,
    D3DFMT_D24X8 = 77,
    D3DFMT_D16 = 80,
    D3DFMT_INDEX16 = 101,
    D3DFMT_INDEX32 = 102,
    D3DFMT_DXT1 = 0x31545844,
    D3DFMT_DXT2 = 0x32545844,
    D3DFMT_DXT3 = 0x33545844,
    D3DFMT_DXT4 = 0x34545844,
    D3DFMT_DXT5 = 0x35545844,
};

enum D3DPOOL { D3DPOOL_DEFAULT = 0, D3DPOOL_MANAGED = 1, D3DPOOL_SYSTEMMEM = 2, D3DPOOL_SCRATCH = 3 };
enum D3DRESOURCETYPE { D3DRTYPE_SURFACE = 1, D3DRTYPE_TEXTURE = 3, D3DRTYPE_VERTEXBUFFER = 6, D3DRTYPE_INDEXBUFFER = 7 };

#define D3DUSAGE_RENDERTARGET 0x1u
#define D3DUSAGE_DEPTHSTENCIL 0x2u
#define D3DUSAGE_WRITEONLY 0x8u
#define D3DUSAGE_SOFTWAREPROCESSING 0x10u
#define D3DUSAGE_DYNAMIC 0x200u

#define D3DLOCK_READONLY 0x10u
#define D3DLOCK_NOSYSLOCK 0x800u
#define D3DLOCK_NOOVERWRITE 0x1000u
#define D3DLOCK_DISCARD 0x2000u

#define D3DCLEAR_TARGET 0x1u
#define D3DCLEAR_ZBUFFER 0x2u
#define D3DCLEAR_STENCIL 0x4u

enum D3DSWAPEFFECT { D3DSWAPEFFECT_DISCARD = 1, D3DSWAPEFFECT_FLIP = 2, D3DSWAPEFFECT_COPY = 3 };
enum D3DMULTISAMPLE_TYPE { D3DMULTISAMPLE_NONE = 0 };
#define D3DPRESENT_INTERVAL_DEFAULT 0x0u
#define D3DPRESENT_INTERVAL_ONE 0x1u
#define D3DPRESENT_INTERVAL_IMMEDIATE 0x80000000u

enum D3DRENDERSTATETYPE {
    D3DRS_ZENABLE = 7,
    D3DRS_FILLMODE = 8,
    D3DRS_SHADEMODE = 9,
    D3DRS_ZWRITEENABLE = 14,
    D3DRS_ALPHATESTENABLE = 15,
    D3DRS_LASTPIXEL = 16,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ZFUNC = 23,
    D3DRS_ALPHAREF = 24,
    D3DRS_ALPHAFUNC = 25,
    D3DRS_DITHERENABLE = 26,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_FOGENABLE = 28,
    D3DRS_SPECULARENABLE = 29,
    D3DRS_STENCILENABLE = 52,
    D3DRS_LIGHTING = 137,
    D3DRS_COLORWRITEENABLE = 168,
    D3DRS_BLENDOP = 171,
    D3DRS_SCISSORTESTENABLE = 174,
    D3DRS_SLOPESCALEDEPTHBIAS = 175,
    D3DRS_BLENDFACTOR = 193,
    D3DRS_DEPTHBIAS = 195,
    D3DRS_SEPARATEALPHABLENDENABLE = 206,
    D3DRS_SRCBLENDALPHA = 207,
    D3DRS_DESTBLENDALPHA = 208,
    D3DRS_BLENDOPALPHA = 209,
};
#define KXD3D_RENDERSTATE_COUNT 256

enum D3DBLEND {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
    D3DBLEND_SRCALPHASAT = 11,
};
enum D3DBLENDOP {
    D3DBLENDOP_ADD = 1,
    D3DBLENDOP_SUBTRACT = 2,
    D3DBLENDOP_REVSUBTRACT = 3,
    D3DBLENDOP_MIN = 4,
    D3DBLENDOP_MAX = 5,
};
enum D3DCMPFUNC {
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8,
};
enum D3DCULL { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
enum D3DFILLMODE { D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3 };
enum D3DZBUFFERTYPE { D3DZB_FALSE = 0, D3DZB_TRUE = 1 };

enum D3DSAMPLERSTATETYPE {
    D3DSAMP_ADDRESSU = 1,
    D3DSAMP_ADDRESSV = 2,
    D3DSAMP_ADDRESSW = 3,
    D3DSAMP_BORDERCOLOR = 4,
    D3DSAMP_MAGFILTER = 5,
    D3DSAMP_MINFILTER = 6,
    D3DSAMP_MIPFILTER = 7,
    D3DSAMP_MIPMAPLODBIAS = 8,
    D3DSAMP_MAXMIPLEVEL = 9,
    D3DSAMP_MAXANISOTROPY = 10,
    D3DSAMP_SRGBTEXTURE = 11,
    D3DSAMP_ELEMENTINDEX = 12,
    D3DSAMP_DMAPOFFSET = 13,
};
#define KXD3D_SAMPLERSTATE_COUNT 14
#define KXD3D_STAGE_COUNT 16
enum D3DTEXTUREFILTERTYPE { D3DTEXF_NONE = 0, D3DTEXF_POINT = 1, D3DTEXF_LINEAR = 2, D3DTEXF_ANISOTROPIC = 3 };
enum D3DTEXTUREADDRESS {
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_MIRROR = 2,
    D3DTADDRESS_CLAMP = 3,
    D3DTADDRESS_BORDER = 4,
    D3DTADDRESS_MIRRORONCE = 5,
};

enum D3DPRIMITIVETYPE {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

enum D3DDECLTYPE {
    D3DDECLTYPE_FLOAT1 = 0,
    D3DDECLTYPE_FLOAT2 = 1,
    D3DDECLTYPE_FLOAT3 = 2,
    D3DDECLTYPE_FLOAT4 = 3,
    D3DDECLTYPE_D3DCOLOR = 4,
    D3DDECLTYPE_UBYTE4 = 5,
    D3DDECLTYPE_SHORT2 = 6,
    D3DDECLTYPE_SHORT4 = 7,
    D3DDECLTYPE_UBYTE4N = 8,
    D3DDECLTYPE_SHORT2N = 9,
    D3DDECLTYPE_SHORT4N = 10,
    D3DDECLTYPE_USHORT2N = 11,
    D3DDECLTYPE_USHORT4N = 12,
    D3DDECLTYPE_UDEC3 = 13,
    D3DDECLTYPE_DEC3N = 14,
    D3DDECLTYPE_FLOAT16_2 = 15,
    D3DDECLTYPE_FLOAT16_4 = 16,
    D3DDECLTYPE_UNUSED = 17,
};
enum D3DDECLMETHOD { D3DDECLMETHOD_DEFAULT = 0 };
enum D3DDECLUSAGE {
    D3DDECLUSAGE_POSITION = 0,
    D3DDECLUSAGE_BLENDWEIGHT = 1,
    D3DDECLUSAGE_BLENDINDICES = 2,
    D3DDECLUSAGE_NORMAL = 3,
    D3DDECLUSAGE_PSIZE = 4,
    D3DDECLUSAGE_TEXCOORD = 5,
    D3DDECLUSAGE_TANGENT = 6,
    D3DDECLUSAGE_BINORMAL = 7,
    D3DDECLUSAGE_TESSFACTOR = 8,
    D3DDECLUSAGE_POSITIONT = 9,
    D3DDECLUSAGE_COLOR = 10,
    D3DDECLUSAGE_FOG = 11,
    D3DDECLUSAGE_DEPTH = 12,
    D3DDECLUSAGE_SAMPLE = 13,
};

struct D3DVERTEXELEMENT9 {
    uint16_t Stream;
    uint16_t Offset;
    uint8_t Type;
    uint8_t Method;
    uint8_t Usage;
    uint8_t UsageIndex;
};
#define D3DDECL_END() {0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0}
#define MAXD3DDECLLENGTH 64

struct D3DPRESENT_PARAMETERS {
    UINT BackBufferWidth;
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    DWORD MultiSampleQuality;
    D3DSWAPEFFECT SwapEffect;
    HWND hDeviceWindow;
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    UINT FullScreen_RefreshRateInHz;
    UINT PresentationInterval;
};

// The capabilities the callers read.
struct D3DCAPS9 {
    D3DDEVTYPE DeviceType;
    UINT AdapterOrdinal;
    DWORD VertexShaderVersion;
    DWORD PixelShaderVersion;
    DWORD MaxSimultaneousTextures;
    DWORD MaxTextureBlendStages;
    DWORD MaxTextureWidth;
    DWORD MaxTextureHeight;
    DWORD MaxAnisotropy;
    DWORD MaxVertexShaderConst;
    DWORD MaxStreams;
    DWORD MaxPrimitiveCount;
    DWORD MaxVertexIndex;
};

struct D3DDISPLAYMODE {
    UINT Width;
    UINT Height;
    UINT RefreshRate;
    D3DFORMAT Format;
};

struct D3DVIEWPORT9 {
    DWORD X, Y, Width, Height;
    float MinZ, MaxZ;
};

struct D3DSURFACE_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    DWORD MultiSampleQuality;
    UINT Width;
    UINT Height;
};

struct D3DLOCKED_RECT {
    INT Pitch;
    void *pBits;
};

struct RECT {
    int32_t left, top, right, bottom;
};

struct D3DVERTEXBUFFER_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    UINT Size;
    DWORD FVF;
};
struct D3DINDEXBUFFER_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    UINT Size;
};

// D3DX row-major matrix: m[row][col], translation in row 3. The same 16
// floats as the runtime library's column-major matrices.
struct D3DXMATRIX {
    float m[4][4];
};
struct D3DXVECTOR3 {
    float x, y, z;
};
struct D3DXVECTOR4 {
    float x, y, z, w;
};

// ---- reference-counted objects ----------------------------------------------

struct IUnknownKx {
    ULONG AddRef();
    ULONG Release();
    // Current count (the layer's own; tests use it to find leaks).
    ULONG RefCount() const { return refs_; }

protected:
    IUnknownKx() = default;
    virtual ~IUnknownKx() = default;
    IUnknownKx(const IUnknownKx &) = delete;
    IUnknownKx &operator=(const IUnknownKx &) = delete;

private:
    ULONG refs_ = 1;
};

struct IDirect3DDevice9;
namespace kxd3d {
struct DeviceState;
struct TextureData;
struct BufferData;
struct ShaderData;
struct ConstantTableData;
}  // namespace kxd3d

struct IDirect3DResource9 : IUnknownKx {
    HRESULT GetDevice(IDirect3DDevice9 **device);

protected:
    explicit IDirect3DResource9(IDirect3DDevice9 *device);
    ~IDirect3DResource9() override;
    IDirect3DDevice9 *device_;
};

struct IDirect3DTexture9;
struct IDirect3DSurface9 : IDirect3DResource9 {
    HRESULT GetDesc(D3DSURFACE_DESC *desc);
    HRESULT LockRect(D3DLOCKED_RECT *locked, const RECT *rect, DWORD flags);
    HRESULT UnlockRect();

    // A level of a texture, or the back buffer (texture null, level -1).
    IDirect3DSurface9(IDirect3DDevice9 *device, IDirect3DTexture9 *texture, int level);
    ~IDirect3DSurface9() override;
    IDirect3DTexture9 *texture_;
    int level_;
    std::vector<uint8_t> readback_;  // the back buffer's rows while locked
};

struct IDirect3DTexture9 : IDirect3DResource9 {
    DWORD GetLevelCount();
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC *desc);
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9 **surface);
    HRESULT LockRect(UINT level, D3DLOCKED_RECT *locked, const RECT *rect, DWORD flags);
    HRESULT UnlockRect(UINT level);

    IDirect3DTexture9(IDirect3DDevice9 *device, kxd3d::TextureData *data);
    ~IDirect3DTexture9() override;
    kxd3d::TextureData *data_;
};

struct IDirect3DVertexBuffer9 : IDirect3DResource9 {
    HRESULT Lock(UINT offset, UINT size, void **data, DWORD flags);
    HRESULT Unlock();
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC *desc);

    IDirect3DVertexBuffer9(IDirect3DDevice9 *device, kxd3d::BufferData *data);
    ~IDirect3DVertexBuffer9() override;
    kxd3d::BufferData *data_;
};

struct IDirect3DIndexBuffer9 : IDirect3DResource9 {
    HRESULT Lock(UINT offset, UINT size, void **data, DWORD flags);
    HRESULT Unlock();
    HRESULT GetDesc(D3DINDEXBUFFER_DESC *desc);

    IDirect3DIndexBuffer9(IDirect3DDevice9 *device, kxd3d::BufferData *data);
    ~IDirect3DIndexBuffer9() override;
    kxd3d::BufferData *data_;
};

struct IDirect3DVertexDeclaration9 : IDirect3DResource9 {
    HRESULT GetDeclaration(D3DVERTEXELEMENT9 *elements, UINT *count);

    IDirect3DVertexDeclaration9(IDirect3DDevice9 *device, const D3DVERTEXELEMENT9 *elements);
    std::vector<D3DVERTEXELEMENT9> elements_;  // without the end marker
    uint64_t serial_;                          // unique for the process
};

struct IDirect3DVertexShader9 : IDirect3DResource9 {
    IDirect3DVertexShader9(IDirect3DDevice9 *device, kxd3d::ShaderData *data);
    ~IDirect3DVertexShader9() override;
    kxd3d::ShaderData *data_;
};

struct IDirect3DPixelShader9 : IDirect3DResource9 {
    IDirect3DPixelShader9(IDirect3DDevice9 *device, kxd3d::ShaderData *data);
    ~IDirect3DPixelShader9() override;
    kxd3d::ShaderData *data_;
};

struct IDirect3DBaseTexture9;  // the callers only pass IDirect3DTexture9

struct IDirect3DDevice9 : IUnknownKx {
    HRESULT GetDeviceCaps(D3DCAPS9 *caps);
    HRESULT TestCooperativeLevel();

    HRESULT Clear(DWORD count, const RECT *rects, DWORD flags, D3DCOLOR colour, float z, DWORD stencil);
    HRESULT BeginScene();
    HRESULT EndScene();
    HRESULT Present(const RECT *source, const RECT *dest, HWND window, const void *dirty);
    HRESULT SetViewport(const D3DVIEWPORT9 *viewport);
    HRESULT GetViewport(D3DVIEWPORT9 *viewport);

    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD *value);
    HRESULT SetSamplerState(DWORD stage, D3DSAMPLERSTATETYPE type, DWORD value);
    HRESULT GetSamplerState(DWORD stage, D3DSAMPLERSTATETYPE type, DWORD *value);
    HRESULT SetTexture(DWORD stage, IDirect3DTexture9 *texture);
    // Adds a reference to what it hands out, as Direct3D does.
    HRESULT GetTexture(DWORD stage, IDirect3DTexture9 **texture);

    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9 **texture, void *shared);
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9 **buffer,
                               void *shared);
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer9 **buffer, void *shared);
    HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DSurface9 **surface, void *shared);
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9 *elements, IDirect3DVertexDeclaration9 **declaration);
    HRESULT CreateVertexShader(const DWORD *function, IDirect3DVertexShader9 **shader);
    HRESULT CreatePixelShader(const DWORD *function, IDirect3DPixelShader9 **shader);

    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9 *declaration);
    HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9 **declaration);
    HRESULT SetFVF(DWORD fvf);
    HRESULT SetVertexShader(IDirect3DVertexShader9 *shader);
    HRESULT GetVertexShader(IDirect3DVertexShader9 **shader);
    HRESULT SetPixelShader(IDirect3DPixelShader9 *shader);
    HRESULT GetPixelShader(IDirect3DPixelShader9 **shader);
    HRESULT SetVertexShaderConstantF(UINT start, const float *data, UINT count);
    HRESULT SetPixelShaderConstantF(UINT start, const float *data, UINT count);
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9 *buffer, UINT offset, UINT stride);
    HRESULT SetIndices(IDirect3DIndexBuffer9 *buffer);

    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount);
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT vertexCount,
                                 UINT startIndex, UINT primitiveCount);
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void *vertices, UINT stride);

    HRESULT GetBackBuffer(UINT swapChain, UINT index, int type, IDirect3DSurface9 **surface);
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9 **surface);
    // Copies the render target into a system-memory surface (rows top first).
    HRESULT GetRenderTargetData(IDirect3DSurface9 *target, IDirect3DSurface9 *destination);

    explicit IDirect3DDevice9(kxd3d::DeviceState *state);
    ~IDirect3DDevice9() override;
    kxd3d::DeviceState *state_;
};

struct IDirect3D9 : IUnknownKx {
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9 *caps);
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE *mode);
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND window, DWORD behaviour,
                         D3DPRESENT_PARAMETERS *parameters, IDirect3DDevice9 **device);
    IDirect3D9() = default;
};

IDirect3D9 *Direct3DCreate9(UINT sdkVersion);

// ---- D3DX -------------------------------------------------------------------

struct ID3DXBuffer : IUnknownKx {
    void *GetBufferPointer() { return bytes_.data(); }
    DWORD GetBufferSize() { return static_cast<DWORD>(bytes_.size()); }
    explicit ID3DXBuffer(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::vector<uint8_t> bytes_;
};
HRESULT D3DXCreateBuffer(DWORD size, ID3DXBuffer **buffer);

struct D3DXMACRO {
    const char *Name;
    const char *Definition;
};

enum D3DXREGISTER_SET { D3DXRS_BOOL = 0, D3DXRS_INT4 = 1, D3DXRS_FLOAT4 = 2, D3DXRS_SAMPLER = 3 };
enum D3DXPARAMETER_CLASS {
    D3DXPC_SCALAR = 0,
    D3DXPC_VECTOR = 1,
    D3DXPC_MATRIX_ROWS = 2,
    D3DXPC_MATRIX_COLUMNS = 3,
    D3DXPC_OBJECT = 4,
    D3DXPC_STRUCT = 5,
};
enum D3DXPARAMETER_TYPE {
    D3DXPT_VOID = 0,
    D3DXPT_BOOL = 1,
    D3DXPT_INT = 2,
    D3DXPT_FLOAT = 3,
    D3DXPT_SAMPLER2D = 12,
    D3DXPT_SAMPLER3D = 13,
    D3DXPT_SAMPLERCUBE = 14,
};
struct D3DXCONSTANT_DESC {
    const char *Name;
    D3DXREGISTER_SET RegisterSet;
    UINT RegisterIndex;
    UINT RegisterCount;
    D3DXPARAMETER_CLASS Class;
    D3DXPARAMETER_TYPE Type;
    UINT Rows;
    UINT Columns;
    UINT Elements;
    UINT StructMembers;
    UINT Bytes;
    const void *DefaultValue;
};
struct D3DXCONSTANTTABLE_DESC {
    const char *Creator;
    DWORD Version;
    UINT Constants;
};

// Constants of one compiled shader, addressed by handle. Values go to the
// device's constant registers of the shader's stage; a draw hands the
// registers of the bound shaders to their uniforms.
struct ID3DXConstantTable : IUnknownKx {
    HRESULT GetDesc(D3DXCONSTANTTABLE_DESC *desc);
    HRESULT GetConstantDesc(D3DXHANDLE constant, D3DXCONSTANT_DESC *desc, UINT *count);
    UINT GetSamplerIndex(D3DXHANDLE sampler);
    D3DXHANDLE GetConstant(D3DXHANDLE parent, UINT index);
    D3DXHANDLE GetConstantByName(D3DXHANDLE parent, const char *name);
    D3DXHANDLE GetConstantElement(D3DXHANDLE constant, UINT index);
    HRESULT SetDefaults(IDirect3DDevice9 *device);
    HRESULT SetBool(IDirect3DDevice9 *device, D3DXHANDLE constant, BOOL b);
    HRESULT SetInt(IDirect3DDevice9 *device, D3DXHANDLE constant, INT n);
    HRESULT SetIntArray(IDirect3DDevice9 *device, D3DXHANDLE constant, const INT *n, UINT count);
    HRESULT SetFloat(IDirect3DDevice9 *device, D3DXHANDLE constant, float f);
    HRESULT SetFloatArray(IDirect3DDevice9 *device, D3DXHANDLE constant, const float *f, UINT count);
    HRESULT SetVector(IDirect3DDevice9 *device, D3DXHANDLE constant, const D3DXVECTOR4 *v);
    HRESULT SetVectorArray(IDirect3DDevice9 *device, D3DXHANDLE constant, const D3DXVECTOR4 *v, UINT count);
    HRESULT SetMatrix(IDirect3DDevice9 *device, D3DXHANDLE constant, const D3DXMATRIX *m);
    HRESULT SetMatrixArray(IDirect3DDevice9 *device, D3DXHANDLE constant, const D3DXMATRIX *m, UINT count);
    HRESULT SetValue(IDirect3DDevice9 *device, D3DXHANDLE constant, const void *data, UINT bytes);

    explicit ID3DXConstantTable(kxd3d::ConstantTableData *data);
    ~ID3DXConstantTable() override;
    kxd3d::ConstantTableData *data_;
};

// Compiles a shader of the project's GLSL 1.10 dialect. The profile ("vs_..."
// or "ps_...") names the stage; each macro becomes a #define line, and so does
// KX_VERTEX_SHADER or KX_PIXEL_SHADER; the entry point is the function the
// stage runs (it takes and returns nothing). Vertex inputs are the attributes
// a_Position, a_Normal, a_Color (a_Color1), a_TexCoord0..7, a_BlendWeight,
// a_BlendIndices, a_Tangent, a_Binormal, bound to the declaration by usage;
// the vertex stage writes gl_Position in Direct3D's clip space (depth 0..1)
// and hands colour and coordinates on through gl_FrontColor and
// gl_TexCoord[n] or varyings of its own. Sampler registers follow the order in
// which the used samplers are declared in the text. The code is a byte blob
// (the finished text) that can be stored and read back; the constant table
// comes from the uniforms the stage uses. A current OpenGL context is needed.
HRESULT D3DXCompileShader(const char *source, UINT length, const D3DXMACRO *defines, void *include,
                          const char *entry, const char *profile, DWORD flags, ID3DXBuffer **code,
                          ID3DXBuffer **errors, ID3DXConstantTable **table);
HRESULT D3DXGetShaderConstantTable(const DWORD *function, ID3DXConstantTable **table);

enum D3DXIMAGE_FILEFORMAT { D3DXIFF_BMP = 0, D3DXIFF_TGA = 3, D3DXIFF_DDS = 4 };
struct D3DXIMAGE_INFO {
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format;
    D3DRESOURCETYPE ResourceType;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
};
#define D3DX_DEFAULT ((UINT)-1)
#define D3DX_DEFAULT_NONPOW2 ((UINT)-2)
#define D3DX_FROM_FILE ((UINT)-3)

HRESULT D3DXGetImageInfoFromFileInMemory(const void *data, UINT size, D3DXIMAGE_INFO *info);
HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9 *device, const void *data, UINT size,
                                          IDirect3DTexture9 **texture);
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9 *device, const void *data, UINT size, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colourKey,
                                            D3DXIMAGE_INFO *info, void *palette, IDirect3DTexture9 **texture);

D3DXMATRIX *D3DXMatrixIdentity(D3DXMATRIX *out);
D3DXMATRIX *D3DXMatrixMultiply(D3DXMATRIX *out, const D3DXMATRIX *a, const D3DXMATRIX *b);
D3DXMATRIX *D3DXMatrixTranspose(D3DXMATRIX *out, const D3DXMATRIX *m);
D3DXMATRIX *D3DXMatrixInverse(D3DXMATRIX *out, float *determinant, const D3DXMATRIX *m);
D3DXMATRIX *D3DXMatrixTranslation(D3DXMATRIX *out, float x, float y, float z);
D3DXMATRIX *D3DXMatrixScaling(D3DXMATRIX *out, float x, float y, float z);
D3DXMATRIX *D3DXMatrixRotationX(D3DXMATRIX *out, float angle);
D3DXMATRIX *D3DXMatrixRotationY(D3DXMATRIX *out, float angle);
D3DXMATRIX *D3DXMatrixRotationZ(D3DXMATRIX *out, float angle);
D3DXMATRIX *D3DXMatrixPerspectiveFovRH(D3DXMATRIX *out, float fovy, float aspect, float zn, float zf);
D3DXMATRIX *D3DXMatrixOrthoRH(D3DXMATRIX *out, float w, float h, float zn, float zf);
D3DXMATRIX *D3DXMatrixOrthoOffCenterRH(D3DXMATRIX *out, float l, float r, float b, float t, float zn, float zf);
D3DXMATRIX *D3DXMatrixLookAtRH(D3DXMATRIX *out, const D3DXVECTOR3 *eye, const D3DXVECTOR3 *at,
                               const D3DXVECTOR3 *up);

// ---- the layer's own controls -------------------------------------------------

// What the next created devices report and accept. Tests change it; the
// defaults are a HAL device with vs 3.0, ps 3.0 and 8 textures.
struct KxD3dLayerConfig {
    DWORD vertexShaderVersion = D3DVS_VERSION(3, 0);
    DWORD pixelShaderVersion = D3DPS_VERSION(3, 0);
    DWORD maxSimultaneousTextures = 8;
    bool refuseHal = false;                 // CreateDevice fails for D3DDEVTYPE_HAL
    bool refuseHardwareVertexProcessing = false;
    bool drawWithGl = true;                 // false: states only, no OpenGL calls
};
KxD3dLayerConfig &KxD3dLayer();

// Recording: every device call (and constant-table write) is logged as one
// line, for example "SetRenderState(22,3)" or "SetTexture(0,null)".
void KxD3dSetRecording(IDirect3DDevice9 *device, bool on);
const std::vector<std::string> &KxD3dRecording(IDirect3DDevice9 *device);
void KxD3dClearRecording(IDirect3DDevice9 *device);
// The behaviour flags the device was created with.
DWORD KxD3dBehaviour(IDirect3DDevice9 *device);

// Present hands the finished back buffer (an OpenGL framebuffer name and its
// size) to the host, which shows it; without a hook Present only flushes.
typedef void (*KxD3dPresentHook)(void *user, unsigned framebuffer, int width, int height);
void KxD3dSetPresentHook(IDirect3DDevice9 *device, KxD3dPresentHook hook, void *user);

// Image decoding for the D3DX texture calls: a DDS or TGA file in memory to
// levels of 32-bit texels (blue, green, red, alpha; top row first), all in one
// buffer, level 0 first, each level half the previous (at least 1). Returns
// the level count (0 on failure) and sets width and height of level 0;
// *texels is freed with the hook's free function.
struct KxD3dImageDecoder {
    int (*decode)(const void *data, uint32_t size, int isDds, uint8_t **texels, int *width, int *height);
    void (*release)(uint8_t *texels);
};
void KxD3dSetImageDecoder(const KxD3dImageDecoder *decoder);
