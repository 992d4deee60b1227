// Value tables of the enumerations and flag sets that the option records use.
// Targets that number a format differently have tables of their own; values
// travel between them by name.
#pragma once

#include "kxr.h"

namespace kxr::tables {

inline constexpr KXREnumItem kFileTypes[] = {{0, "TEXT"}, {1, "BINARY"}, {2, "TEXT/BINARY"}};
inline constexpr KXREnumItem kNameListSort[] = {{0, "INDEX"}, {1, "NAME"}};
inline constexpr KXREnumItem kUniteLevels[] = {{0, "OBJECT"}, {1, "SUBOBJECT"}, {2, "MESHSET"}, {3, "NODE"}};
inline constexpr KXREnumItem kPolygonScope[] = {{0, "NONE"}, {1, "MATERIAL"}, {2, "ALL"}};
inline constexpr KXREnumItem kKeyTypes[] = {{0, "FULL"}, {1, "KEY"}, {2, "TKEY"}};
inline constexpr KXREnumItem kColorKeyTypes[] = {{0, "RKEY_GKEY_BKEY"}, {1, "RGBKEY"}};
inline constexpr KXREnumItem kAngleForms[] = {{0, "ANGLE16"}, {1, "ANGLE32"}};
inline constexpr KXREnumItem kVectorKeyTypes[] = {{0, "XKEY_YKEY_ZKEY"}, {1, "XYZKEY"}};
inline constexpr KXREnumItem kRotationKeyTypes[] = {
    {0, "XKEY_YKEY_ZKEY"}, {1, "XYZKEY"}, {2, "XYZKEY_IP_QUATERNION"}, {3, "QUATERNION"}};
inline constexpr KXREnumItem kCameraLightFileTypes[] = {
    {0, "NO_MOTION"}, {1, "MOTION_ONLY"}, {2, "INCLUDE_MOTION"}, {3, "SEPARATE_MOTION"}};
inline constexpr KXREnumItem kAlphaFailModes[] = {{0, "KEEP"}, {1, "FB_ONLY"}, {2, "ZB_ONLY"}, {3, "RGB_ONLY"}};
inline constexpr KXREnumItem kXboxTextureLayouts[] = {{0, "AUTO"},      {1, "Swizzled"},  {2, "Linear"},
                                                      {3, "Compress1"}, {4, "Compress2"}, {5, "Compress3"},
                                                      {6, "Compress4"}, {7, "Compress5"}};
inline constexpr KXREnumItem kDdsMapFormats[] = {
    {3, "R5G6B5"},   {5, "A1R5G5B5"},      {6, "A4R4G4B4"},     {1, "A8R8G8B8"}, {19, "L8"},
    {20, "A8L8"},    {32, "DXT1"},         {34, "DXT3"},        {36, "DXT5"},    {63, "ETC"},
    {60, "ATC_RGB"}, {61, "ATC_RGBA_EXP"}, {62, "ATC_RGBA_INT"}};
inline constexpr KXREnumItem kAssignMatrixPaletteValues[] = {{0, "ALL"}, {1, "NEED"}, {2, "NEED_AND_NODEATTR"}};
inline constexpr KXREnumItem kCommonPrimitiveTypeValues[] = {{0, "STRIP_R"}, {1, "STRIP_L"}};
inline constexpr KXREnumItem kStripSearchModeValues[] = {{0, "QUICK"}, {1, "STANDARD"}, {2, "HARD"}};
inline constexpr KXREnumItem kStripPriorityValues[] = {{0, "LENGTH_VERTEX_SINGLE"}, {1, "LENGTH_SINGLE_VERTEX"},
                                                       {2, "VERTEX_LENGTH_SINGLE"}, {3, "VERTEX_SINGLE_LENGTH"},
                                                       {4, "SINGLE_VERTEX_LENGTH"}, {5, "SINGLE_LENGTH_VERTEX"}};
inline constexpr KXREnumItem kStripSearchLevelValues[] = {{0, "LEVEL1"}, {1, "LEVEL2"}, {2, "LEVEL3"}, {3, "LEVEL4"}};
inline constexpr KXREnumItem kStripSortTypeValues[] = {{0, "NONE"}, {1, "UP"}, {2, "DOWN"}};
inline constexpr KXREnumItem kConnectStripLevelValues[] = {
    {0, "LEVEL0"}, {1, "LEVEL1"}, {2, "LEVEL2"}, {3, "LEVEL3"}, {4, "LEVEL4"}};
inline constexpr KXREnumItem kSortSiblingNodeTypeValues[] = {{0, "UP"}, {1, "DOWN"}};
inline constexpr KXREnumItem kPliableMeshValues[] = {{0, "MINIMUM"}, {1, "ENVELOPE"}, {2, "ALL"}};
inline constexpr KXREnumItem kVertexFormatValues[] = {{0, "PLATFORM"}, {1, "COMMON"}};
inline constexpr KXREnumItem kOutputVtxNormalValues[] = {{0, "NONE"}, {1, "NEED"}, {2, "ALL"}, {3, "NEED_AND_MATATTR"}};
inline constexpr KXREnumItem kMatTransparencyValues[] = {{0, "AUTOMATIC"},
                                                         {1, "MATNAME_OR_AUTOMATIC"},
                                                         {2, "MATNAME_OR_OPAQUE"},
                                                         {3, "MATNAME_OR_TRANSPARENCY"},
                                                         {4, "MATNAME_OR_PUNCHTHROUGH"},
                                                         {5, "OPAQUE"},
                                                         {6, "TRANSPARENCY"},
                                                         {7, "PUNCHTHROUGH"}};
inline constexpr KXREnumItem kMaterialMotOffsetUvKeyTypeValues[] = {{0, "UKEY_VKEY"}, {1, "UVKEY"}};
inline constexpr KXREnumItem kNodeUserDataMotIntpValues[] = {{0, "NONE"}, {1, "CONSTANT"}, {2, "TRIGGER"}};
inline constexpr KXREnumItem kMotionRepeatTypeValues[] = {
    {0, "NOREPEAT"}, {1, "CONSTANT"}, {2, "REPEAT"}, {3, "MIRROR_REPEAT"}};
inline constexpr KXREnumItem kMorphTargetSourceValues[] = {{0, "AUTO"}, {1, "SHAPE"}};
inline constexpr KXREnumItem kMayaTransparencyTypeValues[] = {{0, "Transparency"}, {1, "DiffuseAlphaGain"}};
inline constexpr KXREnumItem kMaxRotateTypeValues[] = {{0, "NON"}, {1, "ROOT"}, {2, "ALLXYZ"}, {3, "ALLXZY"}};
inline constexpr KXREnumItem kMaxUVFreezeTypeValues[] = {
    {0, "Plane"}, {1, "PlaneAdvanced"}, {2, "BitmapFreeze"}, {3, "KXUV"}, {4, "UVMAPALL"}};
inline constexpr KXREnumItem kMaxVtxNorTypeValues[] = {{0, "MAX_NORMAL"}, {1, "FLAT"}, {2, "QL_NORMAL"}};
inline constexpr KXREnumItem kMaxVertexAnimationModeValues[] = {
    {0, "MORPH_SHAPE"}, {1, "SHAPE_MORPH"}, {2, "ALL_MORPH"}, {3, "ALL_SHAPE"}};
inline constexpr KXREnumItem kMaxTangentSpaceLogicTypeValues[] = {{0, "TYPE_MAX"}, {1, "TYPE_1"}};
inline constexpr KXREnumItem kSiVtxNorTypeValues[] = {{0, "GEOM_ORIGINAL"}, {1, "GEOM_DEFORMED"}};
inline constexpr KXREnumItem kStripSpinTypeValues[] = {{1, "RIGHT"}, {2, "LEFT"}};
inline constexpr KXREnumItem kTextureType_PS2_MQ12[] = {{0, "SVR"}, {1, "BIND_AUTO"}, {4, "PALETTE_AUTO"}};
inline constexpr KXREnumItem kTextureType_GC[] = {{0, "GVR"}, {1, "BIND_AUTO"}, {4, "PALETTE_AUTO"}};
inline constexpr KXREnumItem kTextureType_PC_QV[] = {{0, "DDS"}};
inline constexpr KXREnumItem kTextureType_PSP[] = {{0, "UVR"}, {1, "BIND_AUTO"}, {4, "PALETTE_AUTO"}};
inline constexpr KXREnumItem kPs2Formats[] = {{0, "AUTO"}, {1, "RGBA5551"}, {2, "RGBA8888"}};
inline constexpr KXREnumItem kXboxFormats[] = {{0, "AUTO"},      {1, "ARGB1555"}, {2, "RGBA5551"},  {3, "XRGB1555"},
                                               {4, "RGB565"},    {5, "RGB655"},   {6, "ARGB4444"},  {7, "RGBA4444"},
                                               {8, "ARGB8888"},  {9, "RGBA8888"}, {10, "ABGR8888"}, {11, "BGRA8888"},
                                               {12, "XRGB8888"}, {20, "YUY2"},    {21, "UYVY"}};
inline constexpr KXREnumItem kTexture_Xbox[] = {{0, "XVR"}, {1, "DDS"}};
inline constexpr KXREnumItem kTexture_GLES11[] = {{1, "PVR"}, {0, "DDS"}};
inline constexpr KXREnumItem kTexture_GLES20[] = {{0, "DDS"}, {1, "PVR"}};
inline constexpr KXREnumItem kTexture_PSVita[] = {{0, "GXT"}};
inline constexpr KXREnumItem kGcFormats[] = {{1, "RGB565"}, {2, "RGB5A3"}, {3, "RGBA8888"}, {4, "CMPR8881"}};
inline constexpr KXREnumItem kPcFormats[] = {
    {0, "R8G8B8"},        {1, "A8R8G8B8"},      {2, "X8R8G8B8"},       {3, "R5G6B5"},    {4, "X1R5G5B5"},
    {5, "A1R5G5B5"},      {6, "A4R4G4B4"},      {7, "R3G3B2"},         {8, "A8"},        {9, "A8R3G3B2"},
    {10, "X4R4G4B4"},     {11, "A2B10G10R10"},  {12, "A8B8G8R8"},      {13, "X8B8G8R8"}, {14, "G16R16"},
    {15, "A2R10G10B10"},  {16, "A16B16G16R16"}, {17, "A8P8"},          {18, "P8"},       {19, "L8"},
    {20, "A8L8"},         {21, "A4L4"},         {22, "V8U8"},          {23, "L6V5U5"},   {24, "X8L8V8U8"},
    {25, "Q8W8V8U8"},     {26, "V16U16"},       {27, "A2W10V10U10"},   {28, "UYVY"},     {29, "R8G8_B8G8"},
    {30, "YUY2"},         {31, "G8R8_G8B8"},    {32, "DXT1"},          {33, "DXT2"},     {34, "DXT3"},
    {35, "DXT4"},         {36, "DXT5"},         {37, "D16_LOCKABLE"},  {38, "D32"},      {39, "D15S1"},
    {40, "D24S8"},        {41, "D24X8"},        {42, "D24X4S4"},       {43, "D16"},      {44, "D32F_LOCKABLE"},
    {45, "D24FS8"},       {46, "L16"},          {47, "VERTEXDATA"},    {48, "INDEX16"},  {49, "INDEX32"},
    {50, "Q16W16V16U16"}, {51, "MULTI2_ARGB8"}, {52, "R16F"},          {53, "G16R16F"},  {54, "A16B16G16R16F"},
    {55, "R32F"},         {56, "G32R32F"},      {57, "A32B32G32R32F"}, {58, "CxV8U8"}};
inline constexpr KXREnumItem kD3d9Formats[] = {{1, "A8R8G8B8"}, {2, "X8R8G8B8"}, {3, "R5G6B5"},    {4, "X1R5G5B5"},
                                               {5, "A1R5G5B5"}, {6, "A4R4G4B4"}, {7, "R3G3B2"},    {8, "A8"},
                                               {19, "L8"},      {20, "A8L8"},    {10, "X4R4G4B4"}, {15, "A2R10G10B10"},
                                               {32, "DXT1"},    {34, "DXT3"},    {36, "DXT5"}};
inline constexpr KXREnumItem kPixelFormatO_GLES11[] = {{0, "OGL_RGBA4444"}, {1, "OGL_RGBA5551"}, {2, "OGL_RGB565"},
                                                       {3, "OGL_RGB888"},   {4, "OGL_RGBA8888"}, {8, "OGL_PVRTC2"},
                                                       {9, "OGL_PVRTC4"},   {10, "OGL_ETC"}};
inline constexpr KXREnumItem kPixelFormatO_GLES20[] = {{0, "PVR_ARGB4444"}, {1, "PVR_ARGB1555"}, {2, "PVR_RGB565"},
                                                       {3, "PVR_ARGB8888"}, {7, "PVR_PVRT2BPP"}, {8, "PVR_PVRT4BPP"},
                                                       {9, "PVR_ETC"}};
inline constexpr KXREnumItem kPspFormats[] = {{0, "AUTO"},     {4, "RGB565"}, {1, "RGBA5551"}, {3, "RGBA4444"},
                                              {2, "RGBA8888"}, {5, "DXT1"},   {6, "DXT1EXT"},  {7, "DXT3"},
                                              {8, "DXT3EXT"},  {9, "DXT5"},   {10, "DXT5EXT"}};
inline constexpr KXREnumItem kPixelFormatO_PSVita[] = {
    {0, "GXT_RGB565"},    {1, "GXT_ARGB1555"},  {2, "GXT_ARGB4444"},    {3, "GXT_ARGB8888"},
    {11, "GXT_PVRT2BPP"}, {12, "GXT_PVRT4BPP"}, {13, "GXT_PVRTII2BPP"}, {14, "GXT_PVRTII4BPP"}};
inline constexpr KXREnumItem kPixelFormatT_GLES11[] = {
    {0, "OGL_RGBA4444"}, {1, "OGL_RGBA5551"}, {4, "OGL_RGBA8888"}, {8, "OGL_PVRTC2"}, {9, "OGL_PVRTC4"}};
inline constexpr KXREnumItem kPixelFormatT_GLES20[] = {
    {0, "PVR_ARGB4444"}, {3, "PVR_ARGB8888"}, {7, "PVR_PVRT2BPP"}, {8, "PVR_PVRT4BPP"}};
inline constexpr KXREnumItem kPixelFormatT_PSVita[] = {{2, "GXT_ARGB4444"},    {3, "GXT_ARGB8888"},
                                                       {11, "GXT_PVRT2BPP"},   {12, "GXT_PVRT4BPP"},
                                                       {13, "GXT_PVRTII2BPP"}, {14, "GXT_PVRTII4BPP"}};
inline constexpr KXREnumItem kPixelFormatP_GLES20[] = {
    {0, "PVR_ARGB4444"}, {1, "PVR_ARGB1555"}, {3, "PVR_ARGB8888"}, {7, "PVR_PVRT2BPP"}, {8, "PVR_PVRT4BPP"}};
inline constexpr KXREnumItem kPixelFormatP_PSVita[] = {
    {1, "GXT_ARGB1555"},  {2, "GXT_ARGB4444"},    {3, "GXT_ARGB8888"},   {11, "GXT_PVRT2BPP"},
    {12, "GXT_PVRT4BPP"}, {13, "GXT_PVRTII2BPP"}, {14, "GXT_PVRTII4BPP"}};
inline constexpr KXREnumItem kPvrMapFormats[] = {{0, "PVR_ARGB4444"}, {1, "PVR_ARGB1555"}, {2, "PVR_RGB565"},
                                                 {3, "PVR_ARGB8888"}, {5, "PVR_I8"},       {6, "PVR_AI88"},
                                                 {7, "PVR_PVRT2BPP"}, {8, "PVR_PVRT4BPP"}, {9, "PVR_ETC"}};
inline constexpr KXREnumItem kGxtMapFormats[] = {{0, "GXT_RGB565"},      {1, "GXT_ARGB1555"},   {2, "GXT_ARGB4444"},
                                                 {3, "GXT_ARGB8888"},    {4, "GXT_L8"},         {5, "GXT_A8"},
                                                 {6, "GXT_A8L8"},        {11, "GXT_PVRT2BPP"},  {12, "GXT_PVRT4BPP"},
                                                 {13, "GXT_PVRTII2BPP"}, {14, "GXT_PVRTII4BPP"}};
inline constexpr KXREnumItem kXboxDdsFormats[] = {{1, "A8R8G8B8"},  {2, "X8R8G8B8"},     {3, "R5G6B5"}, {4, "X1R5G5B5"},
                                                  {5, "A1R5G5B5"},  {6, "A4R4G4B4"},     {7, "R3G3B2"}, {8, "A8"},
                                                  {10, "X4R4G4B4"}, {15, "A2R10G10B10"}, {32, "DXT1"},  {34, "DXT3"},
                                                  {36, "DXT5"}};
inline constexpr KXREnumItem kDdsFormatO_GLES11_GLES20[] = {
    {3, "R5G6B5"}, {5, "A1R5G5B5"}, {6, "A4R4G4B4"},      {1, "A8R8G8B8"},     {32, "DXT1"},
    {63, "ETC"},   {60, "ATC_RGB"}, {61, "ATC_RGBA_EXP"}, {62, "ATC_RGBA_INT"}};
inline constexpr KXREnumItem kDdsFormatT_GLES11_GLES20[] = {
    {6, "A4R4G4B4"}, {1, "A8R8G8B8"}, {34, "DXT3"}, {36, "DXT5"}, {61, "ATC_RGBA_EXP"}, {62, "ATC_RGBA_INT"}};
inline constexpr KXREnumItem kDdsFormatP_GLES11_GLES20[] = {{5, "A1R5G5B5"},     {6, "A4R4G4B4"}, {1, "A8R8G8B8"},
                                                            {32, "DXT1"},        {34, "DXT3"},    {61, "ATC_RGBA_EXP"},
                                                            {62, "ATC_RGBA_INT"}};
inline constexpr KXREnumItem kMinFilters[] = {{0, "NEAREST"},
                                              {1, "LINEAR"},
                                              {2, "NEAREST_MIPMAP_NEAREST"},
                                              {3, "NEAREST_MIPMAP_LINEAR"},
                                              {4, "LINEAR_MIPMAP_NEAREST"},
                                              {5, "LINEAR_MIPMAP_LINEAR"}};
inline constexpr KXREnumItem kAnisoMinFilters[] = {{0, "NEAREST"},
                                                   {1, "LINEAR"},
                                                   {2, "NEAREST_MIPMAP_NEAREST"},
                                                   {3, "NEAREST_MIPMAP_LINEAR"},
                                                   {4, "LINEAR_MIPMAP_NEAREST"},
                                                   {5, "LINEAR_MIPMAP_LINEAR"},
                                                   {9, "ANISOTROPIC2"},
                                                   {10, "ANISOTROPIC2_MIPMAP_NEAREST"},
                                                   {11, "ANISOTROPIC2_MIPMAP_LINEAR"},
                                                   {12, "ANISOTROPIC4"},
                                                   {13, "ANISOTROPIC4_MIPMAP_NEAREST"},
                                                   {14, "ANISOTROPIC4_MIPMAP_LINEAR"},
                                                   {15, "ANISOTROPIC8"},
                                                   {16, "ANISOTROPIC8_MIPMAP_NEAREST"},
                                                   {17, "ANISOTROPIC8_MIPMAP_LINEAR"}};
inline constexpr KXREnumItem kTexFilterModeMin_PSVita[] = {
    {0, "NEAREST"}, {1, "LINEAR"}, {2, "NEAREST_MIPMAP_NEAREST"}, {5, "LINEAR_MIPMAP_LINEAR"}};
inline constexpr KXREnumItem kMagFilters[] = {{0, "NEAREST"}, {1, "LINEAR"}};
inline constexpr KXREnumItem kAnisoMagFilters[] = {{0, "NEAREST"}, {1, "LINEAR"}, {6, "ANISOTROPIC"}};
inline constexpr KXREnumItem kObjectFormatValues[] = {{0, "PX"}, {1, "QMPLUS"}};
inline constexpr KXREnumItem kVertexTypeValues[] = {
    {0, "UNCOMPRESS"}, {1, "SEPARATE_SMALL"}, {2, "SEPARATE_REDUCED"}, {3, "SEPARATE_REDUCED_MORPH"}};
inline constexpr KXREnumItem kEnvlVtxTypeValues[] = {{0, "AUTO"}, {1, "VU_ONLY"}, {2, "EE_ONLY"}};
inline constexpr KXREnumItem kVtxPosFormat_PS2[] = {
    {0, "FLOAT"},       {1, "FIXED16_0"},   {2, "FIXED16_1"},   {3, "FIXED16_2"},    {4, "FIXED16_3"},
    {5, "FIXED16_4"},   {6, "FIXED16_5"},   {7, "FIXED16_6"},   {8, "FIXED16_7"},    {9, "FIXED16_8"},
    {10, "FIXED16_9"},  {11, "FIXED16_10"}, {12, "FIXED16_11"}, {13, "FIXED16_12"},  {14, "FIXED16_13"},
    {15, "FIXED16_14"}, {16, "FIXED16_15"}, {17, "FIXED16_16"}, {18, "FIXED16_AUTO"}};
inline constexpr KXREnumItem kVtxPosFormat_GC[] = {
    {0, "FLOAT"},      {1, "FIXED16_0"},  {2, "FIXED16_2"},  {3, "FIXED16_4"},  {4, "FIXED16_6"},    {5, "FIXED16_8"},
    {6, "FIXED16_10"}, {7, "FIXED16_12"}, {8, "FIXED16_14"}, {9, "FIXED16_16"}, {10, "FIXED16_AUTO"}};
inline constexpr KXREnumItem kVtxPosFormat_QV[] = {{0, "SHORT4"}, {1, "FLOAT3"}, {2, "INT4"}, {3, "DOUBLE3"}};
inline constexpr KXREnumItem kVtxPosFormat_GLES11[] = {{0, "BYTE4"}, {1, "SHORT4"}, {2, "FLOAT3"}};
inline constexpr KXREnumItem kVtxPosFormat_GLES20[] = {
    {0, "BYTE4_AUTO"}, {1, "SHORT4_AUTO"}, {2, "HALF3"}, {3, "FLOAT3"}};
inline constexpr KXREnumItem kVtxPosFormat_PSP[] = {{0, "FLOAT"}, {1, "SINT16_15"}, {2, "SINT16_SCALED"}};
inline constexpr KXREnumItem kVtxNrmFormat_GC[] = {{0, "FLOAT"}, {1, "FIXED8_6"}, {2, "FIXED16_14"}};
inline constexpr KXREnumItem kFloatOnly[] = {{0, "FLOAT"}};
inline constexpr KXREnumItem kVtxNrmFormat_QV[] = {
    {0, "BYTE3"}, {1, "SHORT3"}, {2, "FLOAT3"}, {3, "INT3"}, {4, "DOUBLE3"}};
inline constexpr KXREnumItem kVtxNrmFormat_GLES11[] = {{0, "BYTE3"}, {1, "SHORT3"}, {2, "FLOAT3"}};
inline constexpr KXREnumItem kVtxNrmFormat_GLES20[] = {{0, "BYTE3"}, {1, "SHORT3"}, {2, "HALF3"}, {3, "FLOAT3"}};
inline constexpr KXREnumItem kVtxNrmFormat_PSP[] = {{0, "FLOAT"}, {1, "SINT8_7"}, {2, "SINT16_15"}};
inline constexpr KXREnumItem kVtxNrmFormat_DXG20_X360[] = {{0, "FLOAT"}, {2, "PACKED"}};
inline constexpr KXREnumItem kVtxNrmFormat_PS3[] = {{0, "FLOAT"}, {1, "FIXED11_11_10"}};
inline constexpr KXREnumItem kVtxColTypeValues[] = {{0, "RGB"}, {1, "RGBA"}};
inline constexpr KXREnumItem kVtxColFormat_QV[] = {{0, "SINGED_BYTE"},    {1, "UNSIGNED_BYTE"}, {2, "SIGNED_SHORT"},
                                                   {3, "UNSIGNED_SHORT"}, {4, "FLOAT"},         {5, "SIGNED_INT"},
                                                   {6, "UNSIGNED_INT"},   {7, "DOUBLE"}};
inline constexpr KXREnumItem kVtxColFormat_GLES11[] = {{0, "UNSIGNED_BYTE"}, {1, "FLOAT"}};
inline constexpr KXREnumItem kVtxColFormat_GLES20[] = {{0, "BYTE4"}, {1, "HALF4"}};
inline constexpr KXREnumItem kVtxColFormat_PSP[] = {{0, "RGB565"}, {1, "RGBA5551"}, {2, "RGBA4444"}, {3, "RGBA8888"}};
inline constexpr KXREnumItem kVtxUvFormat_GC[] = {{0, "FLOAT"}, {1, "FIXED16_8"}, {2, "FIXED16_10"}};
inline constexpr KXREnumItem kVtxUvFormat_QV[] = {{0, "SHORT2_AUTO"}, {1, "SHORT2_256"}, {2, "SHORT2_1024"},
                                                  {3, "FLOAT2"},      {4, "INT2_AUTO"},  {5, "DOUBLE2"}};
inline constexpr KXREnumItem kVtxUvFormat_GLES11[] = {
    {0, "BYTE2_AUTO"}, {1, "SHORT2_AUTO"}, {2, "SHORT2_256"}, {3, "SHORT2_1024"}, {4, "FLOAT2"}};
inline constexpr KXREnumItem kVtxUvFormat_GLES20[] = {
    {0, "SHORT2_AUTO"}, {1, "SHORT2_256"}, {2, "SHORT2_1024"}, {3, "HALF2"}, {4, "FLOAT2"}};
inline constexpr KXREnumItem kVtxUvFormat_PSP[] = {
    {0, "FLOAT"}, {1, "UINT8_7"}, {2, "UINT8_SCALED"}, {3, "UINT16_15"}, {4, "UINT16_SCALED"}};
inline constexpr KXREnumItem kVtxUvFormat_DXG20_X360[] = {{0, "FLOAT"}, {3, "FLOAT16"}};
inline constexpr KXREnumItem kVtxUvFormat_PS3[] = {{0, "FLOAT"}, {1, "FLOAT16"}};
inline constexpr KXREnumItem kWeightFormat_PSP[] = {{0, "FLOAT"}, {1, "UINT8_7"}, {2, "UINT16_15"}};
inline constexpr KXREnumItem kWeightFormat_DXG20_X360[] = {{0, "FLOAT"}, {1, "PACKED"}};
inline constexpr KXREnumItem kMorphFormats[] = {{0, "FLOAT"}, {1, "FLOAT_DIFFERENCE"}};
inline constexpr KXREnumItem kMorphVtxPosFormat_GC[] = {
    {0, "FLOAT"},      {1, "FLOAT_DIFFERENCE"}, {2, "FIXED16_0"},   {3, "FIXED16_2"},
    {4, "FIXED16_4"},  {5, "FIXED16_6"},        {6, "FIXED16_8"},   {7, "FIXED16_10"},
    {8, "FIXED16_12"}, {9, "FIXED16_14"},       {10, "FIXED16_16"}, {11, "FIXED16_AUTO"}};
inline constexpr KXREnumItem kMorphVtxNrmFormat_GC[] = {
    {0, "FLOAT"}, {1, "FLOAT_DIFFERENCE"}, {2, "FIXED8_6"}, {3, "FIXED16_14"}, {4, "FIXED16_14_DIFFERENCE"}};
inline constexpr KXREnumItem kXsiOutputMaterialTypeValues[] = {{0, "ALL"}, {1, "SURFACE"}, {2, "REALTIME"}};
inline constexpr KXREnumItem kCurrentOptionModeValues[] = {{0, "SCENE"}, {1, "SELECT"}};

// Flag sets: non-flag rows first; two rows may name the same bit.
inline constexpr KXRFlagItem kFileAttributeFlags[] = {{0, 0x0u, "DEC|VIEWDEFAULT|OPTIMIZE"},
                                                      {1, 0x1u, "DEC"},
                                                      {1, 0x2u, "HEX"},
                                                      {1, 0x4u, "VIEWDEFAULT"},
                                                      {1, 0x8u, "OPTIMIZE"},
                                                      {1, 0x10u, "COMMENT"},
                                                      {1, 0x20u, "TAB"}};
inline constexpr KXRFlagItem kNodeMotionTypeFlags[] = {{0, 0x0u, "NONE"}, {1, 0x1u, "RT"}, {1, 0x2u, "RR"},
                                                       {1, 0x4u, "RS"},   {1, 0x8u, "CT"}, {1, 0x10u, "CR"},
                                                       {1, 0x20u, "CS"}};
inline constexpr KXRFlagItem kOutputNodeFlags[] = {
    {0, 0x0u, "NONE"},   {0, 0xFFFFFFFFu, "FULL"},  {1, 0x1u, "MODEL"},     {1, 0x2u, "ENVELOPE"},
    {1, 0x4u, "CAMERA"}, {1, 0x8u, "LIGHT"},        {1, 0x10u, "INSTANCE"}, {1, 0x20u, "BONE"},
    {1, 0x40u, "CURVE"}, {1, 0x40000000u, "OUTPUT"}};
inline constexpr KXRFlagItem kOutputNodeMotionFlags[] = {{0, 0x0u, "NONE"}, {1, 0x1u, "RT"},           {1, 0x2u, "RR"},
                                                         {1, 0x4u, "RS"},   {1, 0x8u, "CT"},           {1, 0x10u, "CR"},
                                                         {1, 0x20u, "CS"},  {1, 0x40000000u, "OUTPUT"}};
inline constexpr KXRFlagItem kOutputLightMotionFlags[] = {
    {0, 0x0u, "NONE"},  {0, 0xFFFFFFFFu, "FULL"}, {1, 0x1u, "INOUTER"}, {1, 0x2u, "FARNEAR"},
    {1, 0x4u, "COLOR"}, {1, 0x8u, "INTENSITY"},   {1, 0x10u, "TARGET"}, {1, 0x40000000u, "OUTPUT"}};
inline constexpr KXRFlagItem kOutputCameraMotionFlags[] = {
    {0, 0x0u, "NONE"},   {0, 0xFFFFFFFFu, "FULL"}, {1, 0x1u, "ROLL"},         {1, 0x2u, "ANGLE"},
    {1, 0x4u, "TARGET"}, {1, 0x8u, "UPTARGET"},    {1, 0x40000000u, "OUTPUT"}};
inline constexpr KXRFlagItem kVertexMotionFlags[] = {
    {0, 0x0u, "NONE"},   {0, 0xFFFFFFFFu, "FULL"}, {1, 0x1u, "VERTEX"},
    {1, 0x2u, "NORMAL"}, {1, 0x4u, "DIFFUSE"},     {1, 0x4u, "COLOR"},
    {1, 0x8u, "UV"},     {1, 0x10u, "SPECULAR"},   {1, 0x40000000u, "OUTPUT"}};
inline constexpr KXRFlagItem kMaterialAnimationFlags[] = {
    {0, 0x0u, "NONE"},     {0, 0xFFFFFFFFu, "FULL"}, {1, 0x1u, "TRANS"},
    {1, 0x2u, "REFLECT"},  {1, 0x4u, "SPECULAR"},    {1, 0x8u, "DIFFUSE"},
    {1, 0x10u, "AMBIENT"}, {1, 0x20u, "EMISSIVE"},   {1, 0x40000000u, "OUTPUT"}};
inline constexpr KXRFlagItem kTextureAnimationFlags[] = {
    {0, 0x0u, "NONE"},    {0, 0xFFFFFFFFu, "FULL"}, {1, 0x1u, "UOFFSET"},      {1, 0x2u, "VOFFSET"},
    {1, 0x4u, "PIC"},     {1, 0x8u, "BLEND"},       {1, 0x10u, "UREPEAT"},     {1, 0x20u, "VREPEAT"},
    {1, 0x40u, "USCALE"}, {1, 0x80u, "VSCALE"},     {1, 0x40000000u, "OUTPUT"}};
inline constexpr KXRFlagItem kPlatformFlags[] = {
    {0, 0x0u, "NONE"},     {1, 0x1u, "PS2"},       {1, 0x2u, "GC"},          {1, 0x4u, "XB"},
    {1, 0x8u, "PC"},       {1, 0x10u, "QV"},       {1, 0x20u, "PSP"},        {1, 0x40u, "MQ12"},
    {1, 0x80u, "DXG20"},   {1, 0x100u, "PS3"},     {1, 0x200u, "X360"},      {1, 0x400u, "GLES11"},
    {1, 0x800u, "GLES20"}, {1, 0x2000u, "PSVITA"}, {1, 0x80000000u, "XENON"}};

}  // namespace kxr::tables
