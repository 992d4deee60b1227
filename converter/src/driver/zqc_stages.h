// The per-object work that the driver runs in order. Each stage returns 0 or
// a message code; the record writers take the open writer chain.
#pragma once

#include <string>

#include "kxc_records.h"

struct KXWriter;

// Conversion phase.
int zqcApplyNodeNameTags(KXC_OBJECT* object, const KXRConvertOptions* options);
int zqcMarkNodeUsage(KXC_OBJECT* object, const KXRConvertOptions* options);
int zqcCreateMotBaseInfo(const KXC_SCENE* scene, const KXRConvertOptions* options);
void zqcScaleObject(KXC_OBJECT* object, float scale);
int zqcPrepareObject(KXC_OBJECT* object, const KXRConvertOptions* options);
void zqcFillMotBaseInfo(const KXC_SCENE* scene);
int zqcWriteMotBaseInfo(const KXRConvertOptions* options);
// `sorted` receives whether the loaded information has sorted siblings.
int zqcLoadMotBaseInfo(const KXRConvertOptions* options, int* sorted);
void zqcReleaseMotBaseInfo();
int zqcMakeValidName(KXC_TEXT* name);
// Makes node names valid; two output nodes that end with the same name are a
// conflict (101), or with assignUniqueNodeName on the later one is renamed.
int zqcCheckNodeNameConflicts(KXC_OBJECT* object, const KXRConvertOptions* options);
int zqcMakeMorphTargetNames(KXC_OBJECT* object, const KXRConvertOptions* options);
int zqcConvertModel(KXC_OBJECT* object, const KXRConvertOptions* options);
int zqcMakeValidModelNames(KXC_OBJECT* object);
int zqcProcessNodeMotions(KXC_OBJECT* object, const KXRConvertOptions* options);
int zqcExtractDiffMotion(KXC_OBJECT* object, const KXRConvertOptions* options);
int zqcMakeValidMotionNames(KXC_MOTIONLIST* list);
int zqcProcessMorphMotions(KXC_OBJECT* object, const KXRConvertOptions* options);
int zqcSeparateNodes(KXC_SCENE* scene, int32_t objectIndex);
int zqcPrepareLight(KXC_LIGHT* light, const KXRConvertOptions* options);
int zqcProcessLightMotions(KXC_LIGHT* light, const KXRConvertOptions* options);
void zqcScaleLight(KXC_LIGHT* light, float scale);
void zqcScaleCamera(KXC_CAMERA* camera, float scale, const KXRConvertOptions* options);
int zqcProcessCameraMotions(KXC_CAMERA* camera, const KXRConvertOptions* options);
// 100 when a key of a channel with 16-bit frames lies outside them.
int zqcCheckFrame16Keys(const KXC_SCENE* scene, const KXRConvertOptions* options);

// Error 100 for every list of the read scene that holds a value that is not
// a finite number; 1 when there is none.
int zqcCheckSceneValues(const KXC_SCENE* scene);

// Scene reading of one scene's objects, lights and cameras; 1 when nothing failed.
int zqcReadObjects(ZQR_HANDLE* scene, KXC_SCENE* out, const KXRConvertOptions* options);

// Texture phase: the image front end's callbacks go in for the pictures of
// an object and come out again afterwards.
void zqcSetPixloCallbacks();
void zqcClearPixloCallbacks();
// Forgets the output names taken by the pictures of the previous run.
void zqcResetTextureNames();
// The absolute, normalised form of a path (the path itself when that fails).
std::string zqcFullPath(const std::string& path);
// The shared picture rules of every texture phase: the base name the
// picture is written under (see ZQCTexturePhaseServices::claimOutputName),
// 0 or 201; and the warnings of a picture that gives no file.
int zqcClaimTextureName(KXC_PICTURE* picture, const std::string& source, const std::string& stem,
                        const std::string& extension, std::string* name);
void zqcWarnTextureNotFound(const char* fileName, int code, const char* source);
// A picture that exists whose texture file cannot be written: the target
// and the system's reason.
void zqcWarnTextureNotWritten(const char* fileName, int code, const char* target, const char* reason);
void zqcWarnTextureNotConverted(const char* fileName, int code, const char* reason);
int32_t zqcChoosePixelFormat(const KXRConvertOptions* options, const KXC_PICTURE* picture);
// Runs the installed texture phase, or the texture library's.
int zqcRunTexturePhase(KXC_SCENE* scene, const KXRConvertOptions* options);
// Converts one picture; `written` receives the converted
// file's name when a file was produced. 0 or 201.
int zqcPrepareTexture(KXC_PICTURE* picture, int32_t pixelFormat, const std::string& sourcePath,
                      const KXRConvertOptions* options, std::string* written);

// Record writers of the output phase.
int kxcOutputObject(KXWriter* chain, KXC_OBJECT* object, uint32_t dataKind, const KXRConvertOptions* options);
int kxcOutputTextureList(KXWriter* chain, KXC_OBJECT* object);
int kxcOutputMorphTargetList(KXWriter* chain, KXC_OBJECT* object, uint32_t dataKind);
int kxcOutputMorphTargetNameList(KXWriter* chain, KXC_OBJECT* object);
int kxcOutputMaterialNameList(KXWriter* chain, KXC_OBJECT* object);
int kxcOutputNodeNameList(KXWriter* chain, KXC_OBJECT* object);
int kxcOutputMotion(KXWriter* chain, KXC_MOTIONLIST* motions, const char* name, int32_t motionType,
                    const KXC_SCENE* scene);
int kxcOutputCamera(KXWriter* chain, KXC_CAMERA* camera);
int kxcOutputLight(KXWriter* chain, KXC_LIGHT* light);
