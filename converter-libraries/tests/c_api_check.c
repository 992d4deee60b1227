/* The library interface seen from a C99 host: every export has a type the
 * host can hold, and the header needs nothing but C. */
#include <stddef.h>

#include "ZqrToKx.h"

int main(void) {
    ZqrToKxOutputFunc output = &ZqrToKxOutput;
    ZqrToKxGetProgressMaxCountFunc maxCount = &ZqrToKxGetProgressMaxCount;
    ZqrToKxSetProgressCallbackFunc setProgress = &ZqrToKxSetProgressCallback;
    ZqrToKxGetDLLVersionFunc version = &ZqrToKxGetDLLVersion;
    ZqrToKxGetDLLVersionNoFunc versionNo = &ZqrToKxGetDLLVersionNo;
    ZqrToKxGetVersionListFunc versionList = &ZqrToKxGetVersionList;
    dllGetConvertOptionsFunc options = &dllGetConvertOptions;
    int (*preview)(ZQR_HANDLE*, void**, int*, int*, int, const KXRChunkType*, const void*) = &ZqrToKxPreview;
    const void* all[] = {(const void*)output, (const void*)maxCount, (const void*)setProgress,
                         (const void*)version, (const void*)versionNo, (const void*)versionList,
                         (const void*)options, (const void*)preview};
    return sizeof all / sizeof all[0] == 8 && ZQRTOKX_DLL_VERSION_NO == 5600 ? 0 : 1;
}
