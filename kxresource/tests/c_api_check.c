/* Writes and reads option lists through nothing but the public C headers. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "kxr.h"
#include "kxr_clock.h"

static int failures = 0;
#define CHECK(cond)                                                                   \
    do {                                                                              \
        if (!(cond)) {                                                                \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                               \
        }                                                                             \
    } while (0)

static void Stamp(struct tm* out) {
    memset(out, 0, sizeof *out);
    out->tm_year = 111;
    out->tm_mon = 0;
    out->tm_mday = 2;
}

int main(void) {
    char dir[] = "/tmp/kxrc-XXXXXX";
    char path[64];
    KxrOptions list, back;
    KXRConvertOptions* o;
    KXRPoolContext job;
    char header[128];
    FILE* f;

    if (!mkdtemp(dir)) return 1;
    snprintf(path, sizeof path, "%s/c.kxr", dir);
    kxrSetClock(Stamp);

    kxrInitDXG20ConvertOptions(&list);
    CHECK(kxrAddEntryKxrOptions(&list, "default") == 1);
    CHECK(kxrAddEntryKxrOptions(&list, "DEFAULT") == 0);
    o = (KXRConvertOptions*)list.entries[1].data;
    CHECK(o->vtxMaxBoneCount == 4 && o->maxMatrixInMeshset == 16);
    o->globalScale = 0.5f;
    CHECK(kxrWriteFileOptions(path, &list) == KXR_FILE_DONE);

    f = fopen(path, "r");
    CHECK(f != NULL);
    if (f) {
        CHECK(fgets(header, sizeof header, f) != NULL);
        CHECK(strcmp(header, "/* KXR Version 0.87.78 KXResource  Build: Jan  2 2011 00:00:00 */\n") == 0);
        fclose(f);
    }

    kxrInitKxrOptions(&back, kxrGetDirectXG20ConvertOptionsType);
    CHECK(kxrReadFileOptions(path, &back) == KXR_FILE_DONE);
    CHECK(back.count == 2 && back.current == 1);
    CHECK(strcmp(back.entries[1].name, "DEFAULT_000") == 0);
    CHECK(((KXRConvertOptions*)back.entries[1].data)->globalScale == 0.5f);
    kxrFreeKxrOptions(&back);
    kxrFreeKxrOptions(&list);

    CHECK(kxrGetLibConvertOptionsType("PSPConvertOptions")->recordSize == KXR_LIB_CONVERT_RECORD_SIZE);

    /* A job's own pool made the default, then released as a whole. */
    kxrPoolInit(&job);
    kxrPoolSetDefault(&job);
    CHECK(kxrPoolGetDefault() == &job);
    CHECK(kxrPoolAlloc(NULL, 100) != NULL);
    kxrPoolSetDefault(NULL);
    kxrPoolFreeAll(&job);
    CHECK(job.firstTracked == NULL);

    remove(path);
    remove(dir);
    if (failures) fprintf(stderr, "%d failures\n", failures);
    return failures ? 1 : 0;
}
