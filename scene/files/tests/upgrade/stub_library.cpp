// A stand-in for Zqr0_90.so with every export the upgrade binds but its file
// reader, "zquFIOImportZQRFile".
#define STUB extern "C" __attribute__((visibility("default"))) int

// The stubs take no parameters because only their names matter for binding: extern "C" symbols
// carry no parameter types.
STUB zqSysInitSystem() { return 0; }
STUB zqSysExitSystem() { return 0; }
STUB zqIsNullHandle() { return 1; }
STUB zqDeleteModule() { return 0; }
// From here on the accessors return a nonzero code and leave their output arguments untouched.
STUB zqGetValueDataHandle() { return 12; }
STUB zqSetValueDataHandle() { return 12; }
STUB zqGetValueDataHandleX3() { return 12; }
STUB zqSetValueDataHandleX3() { return 12; }
STUB zqGetValueDataHandleX4() { return 12; }
STUB zqSetValueDataHandleX4() { return 12; }
STUB zqGetNbString() { return 12; }
STUB zqGetString() { return 12; }
STUB zqGetValueBool() { return 12; }
STUB zqGetUint32X() { return 12; }
STUB zqSetUint32X() { return 12; }
STUB zqGetValueSint32() { return 12; }
STUB zqSetValueSint32() { return 12; }
STUB zqGetValueSint32X3() { return 12; }
STUB zqSetValueSint32X3() { return 12; }
STUB zqGetValueSint32X4() { return 12; }
STUB zqSetValueSint32X4() { return 12; }
STUB zqGetValueFloat() { return 12; }
STUB zqSetValueFloat() { return 12; }
STUB zqGetValueFloatX2() { return 12; }
STUB zqSetValueFloatX2() { return 12; }
STUB zqGetValueFloatX3() { return 12; }
STUB zqSetValueFloatX3() { return 12; }
STUB zqGetValueFloatX4() { return 12; }
STUB zqSetValueFloatX4() { return 12; }
// Returns 1001 without writing a file. The import export must stay absent from this list:
// LibraryWithoutTheReaderIsRefused expects loading this library to answer 0 because of it.
STUB zquFIOExportZQRFile() { return 1001; }
