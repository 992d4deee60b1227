// The names of the registry's options, their value types and ids.
#include <mld_options.h>

#define S kMldString
#define I kMldInt
#define F kMldFloat
#define B kMldBool

extern "C" const MldOptionRow mldOptionTable[] = {
    // File, entry and project.
    {"entryName", S, 0x0209}, {"entryNum", I, 0x020A}, {"entryCrtNo", I, 0x020B}, {"entryCmdType", I, 0x020C},
    {"tempKXRName", S, 0x020D}, {"userInitKXR", S, 0x020E}, {"saveKXRFile", S, 0x0210},
    {"AutoOptionSave", B, 0x020F}, {"outputDirName", S, 0x0201}, {"sceneName", S, 0x0208},
    {"projectPath", S, 0x0204},
    // Outputs.
    {"outputModel", B, 0x1401}, {"outputCamera", B, 0x1403}, {"outputLight", B, 0x1404},
    {"outputModelMotion", B, 0x1602},
    // Interpolation types and the material motion switch.
    {"outputMaterialMotion", B, 0x2600}, {"materialMotionKeyType", I, 0x2601},
    {"outputCameraInterpType", I, 0x2207}, {"outputLightInterpType", I, 0x2406},
    // File type, log, save mode, batch.
    {"outputFileType", I, 0x3000}, {"outputLogFile", B, 0x3002}, {"saveOptionMode", I, 0x3003},
    {"batchExport", B, 0x3004},
    // Nodes and scene.
    {"assignMatrixPallet", I, 0x3200}, {"duplicateDblSidePoly", I, 0x3201}, {"optimizeTerminalNode", B, 0x3202},
    {"sortSiblingNode", B, 0x3203}, {"sortSiblingNodeType", I, 0x3204}, {"assignUniqueNodeName", B, 0x3205},
    {"outputNullBone", B, 0x3206}, {"siResetScalingX", B, 0x3218}, {"siResetScalingY", B, 0x3219},
    {"siResetScalingZ", B, 0x321A}, {"outputNodeNameList", B, 0x3207}, {"separateNodeNameListFile", B, 0x3208},
    {"nodeNameListSortType", I, 0x3209}, {"outputMatNameList", B, 0x320A}, {"matNameListSortType", I, 0x320B},
    {"outputMorphNameList", B, 0x320C}, {"morphNameListSortType", I, 0x320D}, {"globalScale", F, 0x320E},
    {"addSceneName", B, 0x320F}, {"useUserFps", B, 0x3210}, {"userFps", F, 0x3211},
    {"resetStartFrame", B, 0x3212}, {"floatValueComment", B, 0x3214}, {"useTangentSpace", B, 0x3216},
    // Vertices and strips.
    {"vtxAlphaBoundary", F, 0x3400}, {"vtxMinWtValue", F, 0x3401}, {"vtxMaxBoneCount", I, 0x3402},
    {"outputVtxColor", I, 0x3403}, {"pliableMesh", I, 0x3404}, {"vtxNrmFormat", I, 0x340A},
    {"vtxUvFormat", I, 0x340B}, {"weightFormat", I, 0x3406}, {"tangentFormat", I, 0x340D},
    {"binomalFormat", I, 0x340E}, {"vtxColLighting", B, 0x3414}, {"stripSearchMode", I, 0x3416},
    {"stripNumCost", I, 0x3417}, {"stripVertexNumCost", I, 0x3418}, {"localCoordinateVertex", B, 0x3419},
    {"commonKeepVertexIndex", B, 0x341B}, {"vertexFormat", I, 0x341C}, {"commonVtxUnitePosNrmIdx", B, 0x341D},
    {"commonVtxUniteVertexList", I, 0x341E}, {"vtxPosEpsilon", F, 0x341F}, {"vtxNrmEpsilon", F, 0x3420},
    {"vtxColEpsilon", F, 0x3421}, {"vtxUvEpsilon", F, 0x3422}, {"vtxWtEpsilon", F, 0x3423},
    // Materials and effect lists.
    {"outputEffectListFile", B, 0x3609}, {"separateEffectListFile", B, 0x360A},
    {"mergeMaterialByProperty", B, 0x3600}, {"useSpecular", B, 0x3601}, {"chgDiffColForTex", B, 0x3602},
    {"chgDiffColor", F, 0x3603}, {"chgAmbientColor", B, 0x3604}, {"chgAmbientColorValue", F, 0x3605},
    {"matTransparency", I, 0x3606}, {"separateMatNameListFile", B, 0x3608},
    // Textures.
    {"outputTexture", B, 0x3800}, {"mipmapOn", B, 0x3802}, {"forceTextureConvert", B, 0x3804},
    {"texFilterModeMag", I, 0x3805}, {"texFilterModeMin", I, 0x3806}, {"separateTexFileList", B, 0x3807},
    {"pixelFormat_O", I, 0x380D}, {"pixelFormat_T", I, 0x380E}, {"pixelFormat_P", I, 0x380F},
    {"opacMapPixelFormat", I, 0x3810}, {"addMapPixelFormat", I, 0x3811}, {"mulMapPixelFormat", I, 0x3812},
    {"specMapPixelFormat", I, 0x3813}, {"shinMapPixelFormat", I, 0x3814}, {"dualParaMapPixelFormat", I, 0x3815},
    {"envMskMapPixelFormat", I, 0x3816}, {"tanNrmMapPixelFormat", I, 0x3817}, {"objNrmMapPixelFormat", I, 0x3818},
    {"compressNrmMapPixelFormat", I, 0x3819}, {"user1MapPixelFormat", I, 0x381A},
    {"user2MapPixelFormat", I, 0x381B}, {"user3MapPixelFormat", I, 0x381C}, {"user4MapPixelFormat", I, 0x381D},
    {"user5MapPixelFormat", I, 0x381E}, {"user6MapPixelFormat", I, 0x381F}, {"user7MapPixelFormat", I, 0x3820},
    {"user8MapPixelFormat", I, 0x3821}, {"alphaCompRefT", I, 0x383E}, {"alphaCompRefP", I, 0x383F},
    // Node motion.
    {"modelKeyType", I, 0x4000}, {"optimize", B, 0x4001}, {"rootMotionTypeTranslate", B, 0x4002},
    {"rootMotionTypeRotate", B, 0x4003}, {"rootMotionTypeScale", B, 0x4004},
    {"childMotionTypeTranslate", B, 0x4005}, {"childMotionTypeRotate", B, 0x4006},
    {"childMotionTypeScale", B, 0x4007}, {"motionRepeatType", I, 0x4008}, {"nodeMotionAngle", I, 0x4009},
    {"nodeMotSclEpsilon", F, 0x400A}, {"nodeMotSclKeyType", I, 0x400B}, {"nodeMotTrnEpsilon", F, 0x400D},
    {"nodeMotTrnKeyType", I, 0x400E}, {"nodeMotRotEpsilon", F, 0x4010}, {"nodeMotRotKeyType", I, 0x4011},
    {"nodeMotQuatEpsilon", F, 0x4013}, {"outputMotBaseInfo", B, 0x4014}, {"loadMotBaseInfo", B, 0x4015},
    {"motBaseInfoFilename", S, 0x4016}, {"extractDiffMotion", B, 0x4017}, {"outputNodeHideMotion", B, 0x4018},
    {"separateNodeHideMotion", B, 0x4019}, {"nodeMotRotEpsilon1", F, 0x401A}, {"nodeMotRotEpsilon2", F, 0x401B},
    {"nodeMotRotEpsilon3", F, 0x401C}, {"nodeMotRotEpsilon4", F, 0x401D}, {"nodeMotQuatEpsilon1", F, 0x401E},
    {"nodeMotQuatEpsilon2", F, 0x401F}, {"nodeMotQuatEpsilon3", F, 0x4020}, {"nodeMotQuatEpsilon4", F, 0x4021},
    // Morph.
    {"outputMorphWtMotion", B, 0x4200}, {"morphWtMotionKeyType", I, 0x4201}, {"morphWtMotOptimize", B, 0x4202},
    {"morphWtMotEpsilon", F, 0x4203}, {"morphTargetSource", I, 0x4204}, {"outputMorphTargetList", B, 0x4205},
    {"separateMorphTargetList", B, 0x4206}, {"morphVtxPosition", B, 0x4207}, {"morphTgtVtxPosEpsilon", F, 0x4208},
    {"morphVtxNormal", B, 0x4209}, {"morphVtxPosFormat", I, 0x420A}, {"morphVtxNrmFormat", I, 0x420B},
    {"morphTgtVtxNorEpsilon", F, 0x420C}, {"morphVtxColor", B, 0x420D}, {"morphTgtVtxColEpsilon", F, 0x420E},
    {"morphVtxUV", B, 0x420F}, {"morphTgtVtxUVEpsilon", F, 0x4210}, {"separateMorphTgtNameListFile", B, 0x4211},
    // Shape keys.
    {"shapeVtxPosition", B, 0x4400}, {"shapeVtxNormal", B, 0x4401}, {"shapeVtxColor", B, 0x4402},
    {"shapeVtxUV", B, 0x4403},
    // Material motion.
    {"materialMotOptimize", B, 0x4600}, {"materialMotDiffuseKeyType", I, 0x4601},
    {"materialMotSpecularKeyType", I, 0x4602}, {"materialMotAmbientKeyType", I, 0x4603},
    {"materialMotOffsetUvKeyType", I, 0x4604}, {"materialMotDiffuseEpsilon", F, 0x4605},
    {"materialMotAlphaEpsilon", F, 0x4606}, {"materialMotSpecularEpsilon", F, 0x4607},
    {"materialMotAmbientEpsilon", F, 0x4608}, {"materialMotTexBlendEpsilon", F, 0x4609},
    {"materialMotOffsetUvEpsilon", F, 0x460A},
    // Camera.
    {"cameraFileType", I, 0x5200}, {"cameraMotOptimize", B, 0x5201}, {"cameraMotionRotAngle", I, 0x5202},
    {"cameraMotTrnEpsilon", F, 0x5203}, {"cameraMotTrnKeyType", I, 0x5204}, {"cameraMotRotEpsilon", F, 0x5206},
    {"cameraMotRotKeyType", I, 0x5207}, {"cameraMotQuatEpsilon", F, 0x5209}, {"cameraMotTgtEpsilon", F, 0x520A},
    {"cameraMotTgtKeyType", I, 0x520B}, {"cameraMotUpTgtEpsilon", F, 0x520D}, {"cameraMotUpTgtKeyType", I, 0x520E},
    {"cameraMotionRollAngle", I, 0x5210}, {"cameraMotRollEpsilon", F, 0x5211}, {"cameraMotFovyEpsilon", F, 0x5213},
    // Light.
    {"lightFileType", I, 0x5400}, {"lightMotOptimize", B, 0x5401}, {"lightMotionRotAngle", I, 0x5402},
    {"lightMotTrnKeyType", I, 0x5403}, {"lightMotTrnEpsilon", F, 0x5405}, {"lightMotRotKeyType", I, 0x5406},
    {"lightMotRotEpsilon", F, 0x5408}, {"lightMotQuatEpsilon", F, 0x5409}, {"lightMotColorKeyType", I, 0x540A},
    {"lightMotColorEpsilon", F, 0x540B}, {"lightMotIntensityEpsilon", F, 0x540C},
    {"lightMotFalloffEndEpsilon", F, 0x540E}, {"lightMotInnerAngleEpsilon", F, 0x540F},
    {"lightMotOuterAngleEpsilon", F, 0x5410},
    // Node user data.
    {"nodeUserDataMotIntp", I, 0x6003}, {"outputNodeUserDataMotion", B, 0x6000},
    {"separateNodeUserDataMotion", B, 0x6001}, {"nodeUserDataMotkeyType", I, 0x6002},
};

extern "C" const int mldOptionTableSize = static_cast<int>(sizeof mldOptionTable / sizeof mldOptionTable[0]);
