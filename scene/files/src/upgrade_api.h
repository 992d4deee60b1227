// The exports of the loaded 0.90 library that the upgrade calls, bound by name.
#pragma once

#include "zqr090.h"

struct Zqr090Api {
    zqr090_zqSysInitSystem_t sysInitSystem;
    zqr090_zqSysExitSystem_t sysExitSystem;
    zqr090_zqIsNullHandle_t isNullHandle;
    zqr090_zqDeleteModule_t deleteModule;
    zqr090_zqGetValueDataHandle_t getHandle;
    zqr090_zqSetValueDataHandle_t setHandle;
    zqr090_zqGetValueDataHandleX3_t getHandleX3;
    zqr090_zqSetValueDataHandleX3_t setHandleX3;
    zqr090_zqGetValueDataHandleX4_t getHandleX4;
    zqr090_zqSetValueDataHandleX4_t setHandleX4;
    zqr090_zqGetNbString_t getNbString;
    zqr090_zqGetString_t getString;
    zqr090_zqGetValueBool_t getBool;
    zqr090_zqGetUint32X_t getUint32X;
    zqr090_zqSetUint32X_t setUint32X;
    zqr090_zqGetValueSint32_t getSint32;
    zqr090_zqSetValueSint32_t setSint32;
    zqr090_zqGetValueSint32X3_t getSint32X3;
    zqr090_zqSetValueSint32X3_t setSint32X3;
    zqr090_zqGetValueSint32X4_t getSint32X4;
    zqr090_zqSetValueSint32X4_t setSint32X4;
    zqr090_zqGetValueFloat_t getFloat;
    zqr090_zqSetValueFloat_t setFloat;
    zqr090_zqGetValueFloatX2_t getFloatX2;
    zqr090_zqSetValueFloatX2_t setFloatX2;
    zqr090_zqGetValueFloatX3_t getFloatX3;
    zqr090_zqSetValueFloatX3_t setFloatX3;
    zqr090_zqGetValueFloatX4_t getFloatX4;
    zqr090_zqSetValueFloatX4_t setFloatX4;
    zqr090_zquFIOExportZQRFile_t exportFile;
    zqr090_zquFIOImportZQRFile_t importFile;
};

// The bound exports while the library is loaded, else null.
const Zqr090Api* zqUpgradeApi();
