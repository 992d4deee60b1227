/* The converter's C interface compiles and links as C99 with nothing else. */
#include <stdio.h>

#include "zqc.h"

static int g_lines = 0;

static void OnLog(const char* text) {
    (void)text;
    ++g_lines;
}

int main(void) {
    kxcSetPrintLogCallback(OnLog);
    kxcPrintLog("c interface\n");
    if (g_lines != 1) {
        fprintf(stderr, "the log callback was not called once\n");
        return 1;
    }
    if (!kxcGetVersion()) return 1;
    return 0;
}
