// pvrconv: the PVR texture converter.
#include "tttools.h"

int main(int argc, char** argv) { return TTRunConverter(TT_CONVERTER_PVR, argc, argv); }
