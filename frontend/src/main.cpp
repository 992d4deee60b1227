#include <cstdio>

#include "frontend/zqkg.h"

int main(int argc, char** argv) { return zqkg::RunProgram(argc, argv, stdout, stderr); }
