// xvrconv: the XVR texture converter.
#include "tttools.h"

int main(int argc, char** argv) { return TTRunConverter(TT_CONVERTER_XVR, argc, argv); }
