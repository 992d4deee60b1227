// Prototypes of the library's exports, for its own sources and for programs
// that link zqr_gen090 directly. Hosts of Zqr0_90.so use zqr090.h alone.
// Each prototype takes its type from the pointer type of the public header,
// so the two cannot drift apart; exports.txt lists the same names for the
// link's version script.
#pragma once

#include <type_traits>

#include "zqr090.h"

// Holds just the names, so a user of the list decides through X what each one becomes. The macro
// stays defined after this header and can be expanded again for other purposes. Spellings such as
// zqDissconnectHandle must stay as they are, because each name is also pasted into a type name and
// becomes the exported symbol.
#define ZQR090_EXPORTS(X) \
    X(zqAddValueDataHandle) \
    X(zqClearString) \
    X(zqClearValueDataHandle) \
    X(zqConvertRelativeDir) \
    X(zqCopyHandle) \
    X(zqCountItemTypeForObject) \
    X(zqCountItemTypeForScene) \
    X(zqCreateHandle) \
    X(zqDeleteHandle) \
    X(zqDeleteModule) \
    X(zqDeleteModuleByMember) \
    X(zqDeleteModuleEx) \
    X(zqDissconnectHandle) \
    X(zqFindNode) \
    X(zqFindNodeByID) \
    X(zqFindObject) \
    X(zqGetArrayValue) \
    X(zqGetBool) \
    X(zqGetBoolX) \
    X(zqGetFloat) \
    X(zqGetFloatX) \
    X(zqGetHandleDataCount) \
    X(zqGetHandleType) \
    X(zqGetHandleTypeByMember) \
    X(zqGetHandleX) \
    X(zqGetHandleXN) \
    X(zqGetNbString) \
    X(zqGetSint32) \
    X(zqGetSint32X) \
    X(zqGetString) \
    X(zqGetString2) \
    X(zqGetUint32) \
    X(zqGetUint32X) \
    X(zqGetValue) \
    X(zqGetValueBool) \
    X(zqGetValueDataHandle) \
    X(zqGetValueDataHandleX3) \
    X(zqGetValueDataHandleX4) \
    X(zqGetValueFloat) \
    X(zqGetValueFloatX2) \
    X(zqGetValueFloatX3) \
    X(zqGetValueFloatX4) \
    X(zqGetValueSint32) \
    X(zqGetValueSint32X3) \
    X(zqGetValueSint32X4) \
    X(zqInitHandle) \
    X(zqIsNullHandle) \
    X(zqIsSameHandle) \
    X(zqReadString) \
    X(zqReadStringEx) \
    X(zqRemoveNode) \
    X(zqRemoveObject) \
    X(zqResizeHandle) \
    X(zqSetArrayValue) \
    X(zqSetBool) \
    X(zqSetBoolX) \
    X(zqSetFloat) \
    X(zqSetFloatX) \
    X(zqSetHandleX) \
    X(zqSetHandleXN) \
    X(zqSetReNumberingVertexID) \
    X(zqSetSint32) \
    X(zqSetSint32X) \
    X(zqSetString) \
    X(zqSetUint32) \
    X(zqSetUint32X) \
    X(zqSetValue) \
    X(zqSetValueBool) \
    X(zqSetValueDataHandle) \
    X(zqSetValueDataHandleX3) \
    X(zqSetValueDataHandleX4) \
    X(zqSetValueFloat) \
    X(zqSetValueFloatX2) \
    X(zqSetValueFloatX3) \
    X(zqSetValueFloatX4) \
    X(zqSetValueSint32) \
    X(zqSetValueSint32X3) \
    X(zqSetValueSint32X4) \
    X(zqSortVertex) \
    X(zqSysClearError) \
    X(zqSysExitSystem) \
    X(zqSysGetFirstError) \
    X(zqSysGetLastError) \
    X(zqSysGetVersion) \
    X(zqSysInitSystem) \
    X(zqSysIsError) \
    X(zqSysSetCurrentMaterial) \
    X(zqSysSetCurrentModel) \
    X(zqSysSetCurrentObject) \
    X(zqSysSetCurrentScene) \
    X(zquFIOExportZQRFile) \
    X(zquFIOImportZQRFile)

// Removing the pointer leaves a function type, and a declaration with such a type declares a
// function: zqGetBool becomes a function of the type zqr090_zqGetBool_t points to. A name without
// a matching pointer type fails to compile here. The attribute keeps the symbol visible even when
// a build hides symbols by default.
#define ZQR090_DECLARE(name) __attribute__((visibility("default"))) std::remove_pointer_t<zqr090_##name##_t> name;
extern "C" {
// C linkage keeps the symbol names unmangled, as the version script needs them. It also rules out
// overloads, so a definition whose parameters differ from the public type is a compile error in
// any source that includes this header.
ZQR090_EXPORTS(ZQR090_DECLARE)
}
#undef ZQR090_DECLARE
