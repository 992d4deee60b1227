/* Builds and reads a scene through nothing but the public C header. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "zqr.h"

/* A failed check does not stop the program; main turns any nonzero count into exit code 1. */
static int failures = 0;
/* The condition is evaluated exactly once, so calls with side effects can stand inside it, and
   unlike assert it stays active when NDEBUG is defined. The do/while (0) makes it a single
   statement that fits under an if without braces. */
#define CHECK(cond)                                                       \
    do {                                                                  \
        if (!(cond)) {                                                    \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                   \
        }                                                                 \
    } while (0)

static int reports = 0;
static int32_t lastCode, lastType, lastValue;
static uint32_t lastMember;

/* Keeps only the latest report, so main has to look at the values after each failing call, before
   the next one overwrites them. */
static int OnError(int32_t code, int32_t itemType, int32_t value, uint32_t member) {
    ++reports;
    lastCode = code;
    lastType = itemType;
    lastValue = value;
    lastMember = member;
    return 0;
}

/* The handle only refers to the node, so the node outlives this function and the returned copy
   stays usable. */
static ZQR_HANDLE NamedNode(const char* name) {
    ZQR_HANDLE h;
    CHECK(zqCreateHandle(&h, 1, ZQM_NODE) == ZQR_SUCCESS);
    CHECK(zqSetString(&h, 0, ZQM_NAME, name) == ZQR_SUCCESS);
    return h;
}

/* A want of NULL means that the link must be empty. The call still succeeds then and hands out a
   null handle. */
static void ExpectName(ZQR_HANDLE* h, uint32_t link, const char* want) {
    ZQR_HANDLE other;
    /* zqGetString is given no buffer size, so names checked here must stay within 15 characters. */
    char name[16] = "";
    CHECK(zqGetHandle(h, 0, link, &other) == ZQR_SUCCESS);
    if (want == NULL) {
        CHECK(zqIsNullHandle(&other));
        return;
    }
    CHECK(zqGetString(&other, 0, ZQM_NAME, name) == ZQR_SUCCESS);
    if (strcmp(name, want) != 0) {
        fprintf(stderr, "expected %s, got %s\n", want, name);
        ++failures;
    }
}

int main(void) {
    ZQR_HANDLE scene, first, second, a, b, c, d, h;
    float x, y, z;
    int32_t count, id;

    zqSysInitSystem();
    CHECK(zqSysSetErrorCallback(OnError) == 0);

    CHECK(zqCreateHandle(&scene, 1, ZQM_SCENE) == ZQR_SUCCESS);
    CHECK(zqCreateHandle(&first, 1, ZQM_OBJECT) == ZQR_SUCCESS);
    CHECK(zqCreateHandle(&second, 1, ZQM_OBJECT) == ZQR_SUCCESS);
    CHECK(zqSetHandle(&scene, 0, ZQM_OBJECT, &first) == ZQR_SUCCESS);
    CHECK(zqSetHandle(&first, 0, ZQM_NEXT, &second) == ZQR_SUCCESS);
    CHECK(zqSetString(&first, 0, ZQM_NAME, "body") == ZQR_SUCCESS);
    CHECK(zqSetString(&second, 0, ZQM_NAME, "prop") == ZQR_SUCCESS);
    /* Read as a number, a link gives the length of the linked list. The second object joined after
       the first was already in the scene and still counts. */
    CHECK(zqGetValueSint32(&scene, 0, ZQM_OBJECT, &count) == ZQR_SUCCESS && count == 2);
    CHECK(zqGetValueSint32(&second, 0, ZQM_ID, &id) == ZQR_SUCCESS && id == 1);

    /* A(B(D), C) */
    a = NamedNode("A");
    b = NamedNode("B");
    c = NamedNode("C");
    d = NamedNode("D");
    CHECK(zqSetHandle(&first, 0, ZQM_NODE, &a) == ZQR_SUCCESS);
    CHECK(zqSetHandle(&a, 0, ZQM_CHILD, &b) == ZQR_SUCCESS);
    CHECK(zqSetHandle(&b, 0, ZQM_SIBLING, &c) == ZQR_SUCCESS);
    CHECK(zqSetHandle(&b, 0, ZQM_CHILD, &d) == ZQR_SUCCESS);
    /* Only A was linked to the object; B, C and D joined later through A and count too. */
    CHECK(zqGetValueSint32(&first, 0, ZQM_NODE, &count) == ZQR_SUCCESS && count == 4);
    ExpectName(&a, ZQM_CHILD, "B");
    ExpectName(&b, ZQM_SIBLING, "C");
    /* C was only made the sibling of B and takes its parent from there. */
    ExpectName(&c, ZQM_PARENT, "A");
    ExpectName(&d, ZQM_PARENT, "B");
    ExpectName(&c, ZQM_PRESIBLING, "B");
    ExpectName(&a, ZQM_PARENT, NULL);
    /* Comparing the object pointers shows that the node itself was found, not another with its
       name. */
    CHECK(zqFindByName(&a, "D", &h) == ZQR_SUCCESS && h.object == d.object);

    CHECK(zqSetValueFloatX3(&a, 0, ZQM_TRANSLATION, 1, 0, 0) == ZQR_SUCCESS);
    CHECK(zqSetValueFloatX3(&a, 0, ZQM_ROTATION, 0, 0, (float)(M_PI / 2)) == ZQR_SUCCESS);
    CHECK(zqSetValueFloatX3(&b, 0, ZQM_TRANSLATION, 1, 0, 0) == ZQR_SUCCESS);
    CHECK(zqGetValueFloatX3(&b, 0, ZQM_TRANSLATION, &x, &y, &z) == ZQR_SUCCESS && x == 1 && y == 0 && z == 0);
    CHECK(zqGetValueFloatX3(&b, 0, ZQM_WORLDTRANSLATION, &x, &y, &z) == ZQR_SUCCESS);
    /* A turns by 90 degrees about z and moves by 1 along x, so B's local (1, 0, 0) becomes (0, 1,
       0) and then (1, 1, 0). The tolerance is needed because the cosine of a rounded pi / 2 is not
       exactly 0. */
    CHECK(fabsf(x - 1) < 1e-6f && fabsf(y - 1) < 1e-6f && fabsf(z) < 1e-6f);
    CHECK(zqGetValueSint32(&d, 0, ZQM_ID, &id) == ZQR_SUCCESS && id == 3);

    /* every failing call reports exactly once, with its four values */
    CHECK(reports == 0);
    CHECK(zqCreateHandle(&h, 0, ZQM_NODE) == ZQR_ERR_MEMBER_TYPE);
    CHECK(reports == 1 && lastCode == 12 && lastType == ZQM_NODE && lastValue == 0 && lastMember == 0);
    CHECK(zqCreateHandle(&h, 2, 0x123) == ZQR_ERR_MEMBER_TYPE);
    CHECK(reports == 2 && lastCode == 12 && lastType == 0x123 && lastValue == 2 && lastMember == 0);
    CHECK(zqSetValueFloat(&a, 0, ZQM_ROTATIONTYPE, 1.0f) == ZQR_ERR_HANDLE_TYPE);
    CHECK(reports == 3 && lastCode == 5 && lastType == ZQM_NODE && lastMember == ZQM_ROTATIONTYPE);
    CHECK(zqSetHandle(&scene, 0, ZQM_OBJECT, &a) == ZQR_ERR_SET_HANDLE_TYPE);
    /* The member value holds the type of the refused handle, ZQM_NODE, not the link that was
       written. */
    CHECK(reports == 4 && lastCode == 10 && lastType == ZQM_SCENE && lastValue == 0 && lastMember == ZQM_NODE);

    /* No handle is deleted by hand; the exit drops what the context still holds. */
    zqSysExitSystem();
    if (failures) fprintf(stderr, "%d checks failed\n", failures);
    return failures ? 1 : 0;
}
