/* Builds and reads a small scene through nothing but the public C header. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "zqr2.h"

/* Failures are counted instead of stopping the program, so one run reports each check that fails;
   main turns a count above zero into exit code 1. */
static int failures = 0;
/* The condition is evaluated exactly once and in every build. That matters because most of the
   library calls below stand inside it: a macro that could be compiled out, as assert can, would
   drop the calls as well. */
#define CHECK(cond)                                                                   \
    do {                                                                              \
        if (!(cond)) {                                                                \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                               \
        }                                                                             \
    } while (0)

int main(void) {
    ZQR_HANDLE scene, objects, nodes, child, model, vertices, empty;
    int32_t code, type, index, id;
    uint32_t member;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    char name[16];

    CHECK(zqSysInitSystem() == ZQR_SUCCESS);
    CHECK(strcmp(zqGetMemberName(ZQM_ANGLEUNIT), "ZQM_ANGLEUNIT") == 0);

    CHECK(zqCreateHandle(&scene, 1, ZQM_SCENE) == ZQR_SUCCESS);
    CHECK(zqCreateHandle(&objects, 1, ZQM_OBJECT) == ZQR_SUCCESS);
    CHECK(zqCreateHandle(&nodes, 2, ZQM_NODE) == ZQR_SUCCESS);
    CHECK(zqSetHandle(&scene, 0, ZQM_OBJECT, &objects) == ZQR_SUCCESS);
    CHECK(zqSetHandle(&objects, 0, ZQM_NODE, &nodes) == ZQR_SUCCESS);
    CHECK(zqSetString(&nodes, 1, ZQM_NAME, "arm__left") == ZQR_SUCCESS);
    CHECK(zqGetString2(&nodes, 1, ZQM_NAME, name, sizeof name) == ZQR_SUCCESS && strcmp(name, "arm__left") == 0);
    CHECK(zqGetHandleDataCount(&nodes) == 2);
    CHECK(zqGetMemberValueType(&nodes, 0, ZQM_ROTATION) == 19);

    /* A child joins its parent's list; the count comes back as sint32. */
    CHECK(zqCreateHandle(&child, 1, ZQM_NODE) == ZQR_SUCCESS);
    CHECK(zqSetHandle(&nodes, 0, ZQM_CHILD, &child) == ZQR_SUCCESS);
    /* Read as a number, a handle member gives the length of the list it refers to: one child gives
       1, and the camera that was never set gives 0 with success. */
    CHECK(zqGetValueSint32(&nodes, 0, ZQM_CHILD, &id) == ZQR_SUCCESS && id == 1);
    /* The two nodes and the linked child now form one list, so the count rises from 2 to 3. */
    CHECK(zqGetHandleDataCount(&nodes) == 3);
    CHECK(zqGetValueSint32(&objects, 0, ZQM_CAMERA, &id) == ZQR_SUCCESS && id == 0);

    /* Degrees stored, radians asked for. */
    CHECK(zqSetValueSint32(&scene, 0, ZQM_ANGLEUNIT, 1) == ZQR_SUCCESS);
    {
        const float rotation[4] = {90.0f, 0.0f, 0.0f, 0.0f};
        CHECK(zqSetFloatX(&nodes, 1, ZQM_ROTATION, rotation) == ZQR_SUCCESS);
    }
    /* Unit 0 asks for radians, so the stored 90 reads as 90 * pi / 180 = 1.5707963. The -1 set
       afterwards ends the conversion for later reads. */
    zqSysSetAngleUnit(0);
    CHECK(zqSysGetAngleUnit() == 0);
    /* A null pointer leaves out that component; y keeps its value. */
    CHECK(zqGetValueFloatX3(&nodes, 1, ZQM_ROTATION, &x, NULL, &z) == ZQR_SUCCESS);
    CHECK(fabsf(x - 1.5707963f) < 1e-5f && z == 0.0f);
    zqSysSetAngleUnit(-1);

    CHECK(zqCreateHandle(&model, 1, ZQM_MODEL) == ZQR_SUCCESS);
    CHECK(zqCreateHandle(&vertices, 3, ZQM_VERTEX) == ZQR_SUCCESS);
    CHECK(zqSetHandle(&model, 0, ZQM_VERTEX, &vertices) == ZQR_SUCCESS);
    CHECK(zqSetValueSint32(&vertices, 2, ZQM_ID, 40) == ZQR_SUCCESS);
    /* The answer is the position, 2, and not the ID that was looked for. */
    CHECK(zqGetIndexByID(&vertices, 40, &id) == ZQR_SUCCESS && id == 2);
    {
        const float p[4] = {1.0f, 2.0f, 3.0f, 0.0f};
        CHECK(zqSetFloatX(&vertices, 1, ZQM_POSITION, p) == ZQR_SUCCESS);
    }
    CHECK(zqGetValueFloatX3(&vertices, 1, ZQM_POSITION, &x, &y, &z) == ZQR_SUCCESS && y == 2.0f);

    zqInitHandle(&empty, 0);
    CHECK(zqGetValueSint32(&empty, 4, ZQM_ID, &id) == ZQR_ERR_HANDLE_NULL);
    zqSysGetLastError(&code, &type, &index, &member);
    /* With no element to ask, the type is 0, yet the index and member of the refused call are
       still recorded. */
    CHECK(code == ZQR_ERR_HANDLE_NULL && type == 0 && index == 4 && member == ZQM_ID);

    /* Deleting also empties the caller's handle, which is why it no longer counts as valid. */
    CHECK(zqDeleteHandle(&model) == ZQR_SUCCESS && !zqIsValidHandle(&model));
    CHECK(zqSysExitSystem() == ZQR_SUCCESS);
    /* Names are served only between init and exit; after exit even a known member gives the empty
       string. */
    CHECK(strcmp(zqGetMemberName(ZQM_ANGLEUNIT), "") == 0);
    if (failures) fprintf(stderr, "%d checks failed\n", failures);
    return failures ? 1 : 0;
}
