#include "detail_code.h"

namespace {
int32_t g_detailCode = 0;
}

int32_t zqFileGetDetailCode() { return g_detailCode; }

void zqFileSetDetailCode(int32_t code) {
    if (g_detailCode == 0) g_detailCode = code;
}

void zqFileClearDetailCode() { g_detailCode = 0; }
