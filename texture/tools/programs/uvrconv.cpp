// uvrconv: the UVR texture converter.
#include "tttools.h"

int main(int argc, char** argv) { return TTRunConverter(TT_CONVERTER_UVR, argc, argv); }
