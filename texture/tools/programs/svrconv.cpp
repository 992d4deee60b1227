// svrconv: the SVR texture converter.
#include "tttools.h"

int main(int argc, char** argv) { return TTRunConverter(TT_CONVERTER_SVR, argc, argv); }
