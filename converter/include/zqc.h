/*
 * zqc.h - C interface of the KX converter core: the conversion entry, the
 * kxc message interface and the progress state.
 *
 * A caller installs the kxc callbacks, fills a KXRConvertOptions record and
 * calls zqcConvertScene with a scene handle. Everything is reported through
 * the callbacks and the result code; the library prints nothing itself.
 *
 * Usable from C99 and C++. Single-threaded: callbacks, the last error and the
 * progress state are process-wide; one conversion at a time.
 */
#ifndef ZQC_H
#define ZQC_H

#include <stdint.h>
#include <stdio.h>

#include "kxr_records.h"
#include "zqr_common.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- message codes (also the results of zqcConvertScene) ------------- */
#define KXC_OK                 0
#define KXC_ERR_SCENE_DATA     100   /* a scene call failed or the content is unusable */
#define KXC_ERR_NODE_NAME      101   /* node name conflict */
#define KXC_ERR_MEMORY         201   /* out of memory, or a writer cannot be created */
#define KXC_ERR_FILE_OPEN      202   /* an output file cannot be opened */
#define KXC_ERR_OPTION         300   /* an option value is illegal */
#define KXC_ERR_TEXTURE_SCALE  900
#define KXC_ERR_FLAG_MAPPING   9999

/* ---- phases passed to the phase callback, in this order: 0, 1, 3, 2 --- */
#define KXC_PHASE_READ_SCENE   0
#define KXC_PHASE_CONVERT      1
#define KXC_PHASE_OUTPUT       2
#define KXC_PHASE_TEXTURE      3

/* Phases of the progress callback (numbered differently). */
#define ZQC_PROGRESS_CONVERT   0
#define ZQC_PROGRESS_TEXTURE   1
#define ZQC_PROGRESS_OUTPUT    2

/* ---- data kind bits: what an output file holds ------------------------ */
#define KXC_DATA_OBJECT              0x1u
#define KXC_DATA_TEXFILELIST         0x2u
#define KXC_DATA_MORPHTARGETLIST     0x4u
#define KXC_DATA_NODEMOTION          0x8u
#define KXC_DATA_MORPHMOTION         0x10u
#define KXC_DATA_MATERIALMOTION      0x20u
#define KXC_DATA_CAMERA              0x40u
#define KXC_DATA_CAMERAMOTION        0x80u
#define KXC_DATA_LIGHT               0x100u
#define KXC_DATA_LIGHTMOTION         0x200u
#define KXC_DATA_NODENAMELIST        0x400u
#define KXC_DATA_MATERIALNAMELIST    0x800u
#define KXC_DATA_MORPHTGTNAMELIST    0x1000u
#define KXC_DATA_EFFECTLIST          0x2000u
#define KXC_DATA_NODETREEOBJECT      0x10000u
#define KXC_DATA_MESHOBJECT          0x20000u
#define KXC_DATA_TEXTUREFILE         0x80000000u

/* ---- file types (writer kinds) of an output file ---------------------- */
#define KXC_FILE_BINARY  0
#define KXC_FILE_TEXT    1   /* C source */
#define KXC_FILE_DUMP    2

/* ---- answers of the overwrite callback -------------------------------- */
#define KXC_OVERWRITE_ASK   0
#define KXC_OVERWRITE_ALL   1   /* this and every later existing file */
#define KXC_OVERWRITE_SKIP  2   /* keep this file */
#define KXC_OVERWRITE_NONE  3   /* keep this and every later existing file */
/* any other answer replaces this file */

/* The record passed to the output-file and overwrite callbacks. The path
 * keeps the 260-byte field of the callers' record; a longer output path is
 * refused with KXC_ERR_FILE_OPEN. */
#define KXC_PATH_SIZE 260
typedef struct KXCOutputFileInfo {
    char     path[KXC_PATH_SIZE];
    int32_t  fileType;   /* KXC_FILE_* */
    uint32_t dataKind;   /* KXC_DATA_* bits */
} KXCOutputFileInfo;

typedef void (*KXCErrorCallback)(int code, const char* text);
typedef void (*KXCMessageCallback)(const char* text);
typedef void (*KXCPhaseCallback)(int phase);
typedef void (*KXCProgressCallback)(int phase, int step, int maximum);
typedef void (*KXCOutputFileCallback)(KXCOutputFileInfo* info);
typedef int (*KXCOverwriteCallback)(KXCOutputFileInfo* info);
/* Once a run's files are written and before they take their places: the
 * caller hears of them and may hand over files of its own, written whole
 * under a temporary name beside their target, which then take their places
 * together with the run's files (or are removed with them when those cannot
 * be put in place). */
typedef void (*KXCPlaceAlso)(const char* temporary, const char* target);
typedef void (*KXCFilesReadyCallback)(const KXCOutputFileInfo* files, int32_t count, KXCPlaceAlso placeAlso);

/* ---- conversion -------------------------------------------------------- */

/* Converts the scene into runtime data files for one option entry. Returns 0
 * or the code of the first failure (KXC_ERR_*). */
int zqcConvertScene(ZQR_HANDLE scene, const KXRConvertOptions* options);

/* ---- progress ---------------------------------------------------------- */

typedef struct ZQCProgressCount {
    int32_t done;
    int32_t total;
} ZQCProgressCount;

/* Read by a converter-library shell to size its progress bar. */
typedef struct ZQCProgressState {
    int32_t          phaseCount;   /* always 4 */
    struct KXC_SCENE* scene;       /* the run's scene once it has been read, else null */
    ZQCProgressCount counts[4];    /* scene reading, conversion, textures, output */
} ZQCProgressState;

const ZQCProgressState* zqcGetProgressState(void);
void zqcResetProgress(void);
void zqcSetProgressCallback(KXCProgressCallback callback);
void zqcSetProgressStep(int phase, int maximum);
void zqcReportProgress(int step);

/* ---- texture phase ------------------------------------------------------ */

struct KXC_SCENE;
struct KXC_PICTURE;

/* What a texture phase gets of the converter besides the scene and options:
 * the progress state, the output-file callback and the picture rules every
 * texture phase shares. */
typedef struct ZQCTexturePhaseServices {
    void (*setProgressStep)(int phase, int maximum);
    void (*reportProgress)(int step);
    /* For phase 1 the number of pictures of all objects. */
    int (*getProgressStepCount)(int phase, const struct KXC_SCENE* scene, const KXRConvertOptions* options);
    KXCOutputFileCallback outputFile; /* null when none is installed */
    /* The base name (without extension) the picture's file is written
     * under: its own `stem` unless another source of this run already took
     * stem + extension; a renamed picture is warned about and gets the new
     * name + extension as its converted name. 0, or 201 without memory. */
    int (*claimOutputName)(struct KXC_PICTURE* picture, const char* sourcePath, const char* stem,
                           const char* extension, char* name, int nameSize);
    /* The warnings of a picture that gives no texture file. */
    void (*warnNotFound)(const char* fileName, int code, const char* sourcePath);
    void (*warnNotConverted)(const char* fileName, int code, const char* reason);
    /* The pixel format option that applies to the picture's map kind and alpha. */
    int32_t (*choosePixelFormat)(const KXRConvertOptions* options, const struct KXC_PICTURE* picture);
} ZQCTexturePhaseServices;

/* Converts every picture of the scene; 0 or the error that ends the run. */
typedef int (*ZQCTexturePhase)(struct KXC_SCENE* scene, const KXRConvertOptions* options,
                               const ZQCTexturePhaseServices* services);

/* Installs the texture phase of later conversions; null restores the
 * default, the texture library's phase. */
void zqcSetTexturePhase(ZQCTexturePhase phase);

/* ---- messages ---------------------------------------------------------- */

void kxcSetErrorCallback(KXCErrorCallback callback);
void kxcSetWarningCallback(KXCMessageCallback callback);
void kxcSetPrintLogCallback(KXCMessageCallback callback);
void kxcSetPhaseCallback(KXCPhaseCallback callback);
void kxcSetOutputFileCallback(KXCOutputFileCallback callback);
void kxcSetOverwriteCallback(KXCOverwriteCallback callback);
void kxcSetFilesReadyCallback(KXCFilesReadyCallback callback);
/* Non-zero: a run that reports an error fails, so none of its files take
 * their places (the Maya plug-ins, whose verdict an error fails); 0, the
 * default, keeps the files of a run that only went past errors. */
void kxcSetErrorsFailRun(int on);
/* A file the caller's run reads (the scene's file, its option resource): no
 * output of later conversions replaces it, however its path is written or
 * linked; such an output is refused like one that cannot be opened, naming
 * both. A null path forgets every file kept so far. */
void kxcKeepInputFile(const char* path, const char* what);

#if defined(__GNUC__)
#define KXC_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define KXC_PRINTF(f, a)
#endif

/* Always records the code as the last error; the text goes to the error
 * callback when one is installed. */
void kxcError(int code, const char* format, ...) KXC_PRINTF(2, 3);
void kxcWarning(const char* format, ...) KXC_PRINTF(1, 2);
/* The log callback receives whole lines only: text after the last newline
 * waits for a later call to complete it. */
void kxcPrintLog(const char* format, ...) KXC_PRINTF(1, 2);
void kxcResetError(void);
int  kxcGetLastError(void);
/* The scene name of the object the conversion was working on when the
 * current warning was reported; "" when none (read inside the callback). */
const char* kxcGetWarningObject(void);

typedef struct KXCFlagPair {
    int32_t value;
    int32_t result;
} KXCFlagPair;

/* The result paired with the first entry of the value; none: error 9999 and 0. */
int32_t kxcConvertFlag(int32_t value, const KXCFlagPair* table, int32_t count);

/* 1 for ZQR_SUCCESS; otherwise reports the scene-library result with the
 * attempted operation (the format) and returns 0. */
int zqcCheckSceneError(int result, const char* format, ...) KXC_PRINTF(2, 3);

/* ---- version and creator texts ----------------------------------------- */

const char* kxcGetVersion(void);
/* The scene reader's text: "Zqr to KXC for <target text> Version <number>
 * Build: <date> <time>". */
const char* zqcGetVersion(void);
/* The exporter's own name and version, or "" when none was stored. */
const char* kxcGetCreatorText(void);
void kxcSetCreatorText(const char* text);
/* The name the converter libraries export for kxcSetCreatorText. */
void kxcSetExporterName(const char* text);

#ifdef __cplusplus
}
#endif

#endif /* ZQC_H */
