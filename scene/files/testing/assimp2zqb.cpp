// assimp2zqb <model> <out.zqb>: a model of assimp-testmodels as a scene file,
// for checking the converter by hand. The notes (what is not carried, what
// stands in for what the model lacks) go to standard error, one line each.
#include <cstdio>
#include <string>
#include <vector>

#include "assimp_scene.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: assimp2zqb <model> <out.zqb>\n");
        return 2;
    }
    zqSysInitSystem();
    std::string why;
    std::vector<std::string> notes;
    const bool ok = kxtest::WriteAssimpZqb(argv[1], argv[2], &why, &notes);
    zqSysExitSystem();
    for (const std::string& note : notes) std::fprintf(stderr, "assimp2zqb: note: %s\n", note.c_str());
    if (!ok) {
        std::fprintf(stderr, "assimp2zqb: %s\n", why.c_str());
        return 1;
    }
    return 0;
}
