// Working records: defaults, lists, release.
#include <cstdint>
#include <cstring>
#include <numbers>

#include "kxc_records.h"
#include "kxr.h"

// Ordinary pages: huge pages for the working arrays made the kernel compact
// memory while a big batch faulted them in, after the scene had taken the
// free huge pages.
void* zqcMalloc(size_t size, const char*, int) { return kxrPoolAlloc(nullptr, size); }

// Takes blocks from the same pool as zqcMalloc and zqcFree, because all three pass a null first
// argument. A block from any of them must be resized and released through this family, not with
// the C library's realloc or free. The two unnamed parameters are ignored.
void* zqcRealloc(void* pointer, size_t size, const char*, int) { return kxrPoolRealloc(nullptr, pointer, size); }

void zqcFree(void* pointer) { kxrPoolFree(nullptr, pointer); }

// ---- texts --------------------------------------------------------------------

void zqcClearText(KXC_TEXT* t) {
    // Forgets the pointer without freeing it, so this suits a fresh record or a text whose buffer
    // has already been released. zqcFreeText is the call for a text that still owns its buffer.
    t->text = nullptr;
    t->length = 0;
}

// Replaces the text with an owned, terminated copy of length bytes. A null value is allowed when
// length is 0 and gives an allocated empty string. On KXC_ERR_MEMORY the old text is untouched.
int zqcSetTextN(KXC_TEXT* t, const char* value, size_t length) {
    auto* copy = static_cast<char*>(ZQC_MALLOC(length + 1));
    if (!copy) return KXC_ERR_MEMORY;
    if (length) std::memcpy(copy, value, length);
    copy[length] = '\0';
    // The old buffer goes only after the copy is made, so value may point into the text being
    // replaced.
    zqcFree(t->text);
    t->text = copy;
    t->length = length;
    return 0;
}

// A null value becomes an empty string with a buffer of its own, not a null text.
int zqcSetText(KXC_TEXT* t, const char* value) { return zqcSetTextN(t, value, value ? std::strlen(value) : 0); }

// Needs a non-null value that does not lie inside t's own buffer, since the reallocation may move
// that buffer before value is read. Appending "cde" to "ab" asks for 2 + 3 + 1 = 6 bytes, copies 4
// bytes to offset 2 and leaves the length at 5. A cleared text works too, because its length of 0
// puts the copy at the start.
int zqcAppendText(KXC_TEXT* t, const char* value) {
    const size_t extra = std::strlen(value);
    auto* grown = static_cast<char*>(ZQC_REALLOC(t->text, t->length + extra + 1));
    if (!grown) return KXC_ERR_MEMORY;
    std::memcpy(grown + t->length, value, extra + 1);
    // Pointer and length change only once the reallocation has succeeded, so the two stay in step
    // on failure.
    t->text = grown;
    t->length += extra;
    return 0;
}

void zqcFreeText(KXC_TEXT* t) {
    zqcFree(t->text);
    zqcClearText(t);
}

// ---- initialisers ------------------------------------------------------------------

namespace {

// In a 4 by 4 matrix stored as 16 floats the diagonal sits at 0, 5, 10 and 15, which are the
// multiples of 5.
void Identity(KXC_MATRIX m) {
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

}  // namespace

// Like the other initialisers, this overwrites the record without releasing anything. A record
// that already owns texts or lists must be freed first, or those blocks are lost.
void zqcInitScene(KXC_SCENE* s) {
    std::memset(s, 0, sizeof *s);
    s->frameRate = 30.0f;
}

void zqcInitObjectLink(KXC_OBJECTLINK* l) {
    l->nameCount = 0;
    l->names = nullptr;
    l->listIndex = -1;
    l->secondIndex = -1;
}

void zqcInitIndexPair(KXC_INDEXPAIR* p) { p->first = p->second = -1; }

void zqcInitMotionList(KXC_MOTIONLIST* l) { std::memset(l, 0, sizeof *l); }

void zqcInitCustomShaderList(KXC_CUSTOMSHADERLIST* l) { std::memset(l, 0, sizeof *l); }

void zqcInitObject(KXC_OBJECT* o) {
    std::memset(o, 0, sizeof *o);
    // Must follow the memset, which would otherwise turn the link's -1 indices into 0.
    zqcInitObjectLink(&o->morph);
    o->posScale = 1.0f;
    o->posScale3 = {1.0f, 1.0f, 1.0f};
    o->uvScale = {1.0f, 1.0f};
}

void zqcInitNode(KXC_NODE* n) {
    std::memset(n, 0, sizeof *n);
    // Links and indices start at -1 because 0, which the memset leaves, is a usable array
    // position.
    n->parent = n->firstChild = n->nextSibling = -1;
    n->matrixIndex = -1;
    n->scale = n->initScale = {1.0f, 1.0f, 1.0f};
    for (int32_t& id : n->chainNodeIds) id = -1;
    n->workIndex = -1;
    Identity(n->initMatrix);
    Identity(n->inverseInitMatrix);
    Identity(n->normalMatrix);
}

void zqcInitMaterial(KXC_MATERIAL* m) {
    std::memset(m, 0, sizeof *m);
    m->diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    m->ambient = {0.2f, 0.2f, 0.2f, 1.0f};
    m->specular = {0.0f, 0.0f, 0.0f, 1.0f};
    m->emission = {0.0f, 0.0f, 0.0f, 1.0f};
    m->customShaderIndex = -1;
}

// Can fail, unlike zqcInitMaterial, because the name is allocated. On failure the colours are
// already set and the name is still empty.
int zqcInitDummyMaterial(KXC_MATERIAL* m) {
    zqcInitMaterial(m);
    m->diffuse = {0.7f, 0.7f, 0.7f, 1.0f};
    m->ambient = {0.5f, 0.5f, 0.5f, 1.0f};
    return zqcSetText(&m->name, "dummy");
}

void zqcInitTexture(KXC_TEXTURE* t) {
    std::memset(t, 0, sizeof *t);
    t->flags = 12;    // U and V repeat
    t->mapKind = 20;  // not decided
    t->scaleU = t->scaleV = 1.0f;
    t->factors[1] = t->factors[3] = t->factors[4] = 1.0f;
}

void zqcInitPicture(KXC_PICTURE* p) {
    std::memset(p, 0, sizeof *p);
    p->magFilter = p->minFilter = 1;
}

void zqcInitMesh(KXC_MESH* m) { std::memset(m, 0, sizeof *m); }

void zqcInitMeshModel(KXC_MESHMODEL* m) {
    std::memset(m, 0, sizeof *m);
    m->nodeIndex = -1;
    zqcInitMesh(&m->mesh);
}

void zqcInitMorphTarget(KXC_MORPHTARGET* m) { std::memset(m, 0, sizeof *m); }

void zqcInitTriGroupList(KXC_TRIGROUPLIST* l) { std::memset(l, 0, sizeof *l); }

void zqcInitSubObject(KXC_SUBOBJECT* s) { std::memset(s, 0, sizeof *s); }

void zqcInitTriangleGroup(KXC_TRIGROUP* g) {
    std::memset(g, 0, sizeof *g);
    g->nodeIndex = g->secondNodeIndex = -1;
    g->paletteKey = -1;
    // Starts at the largest int32_t, so no count compared with it can be greater.
    g->stripMaxCount = INT32_MAX;
}

void zqcInitTriangle(KXC_TRIANGLE* t) { std::memset(t, 0, sizeof *t); }

void zqcInitMotion(KXC_MOTION* m) {
    std::memset(m, 0, sizeof *m);
    m->runtimeKeyType = 0x10002;
}

void zqcInitCamera(KXC_CAMERA* c) {
    std::memset(c, 0, sizeof *c);
    // Radians: pi / 4 is about 0.785, or 45 degrees.
    c->fieldOfView = std::numbers::pi_v<float> / 4.0f;
    c->aspect = 1.4166666f;
    c->nearZ = 1.0f;
    c->farZ = 65536.0f;
}

void zqcInitLight(KXC_LIGHT* l) {
    std::memset(l, 0, sizeof *l);
    l->color = {1.0f, 1.0f, 1.0f, 1.0f};
    l->intensity = 1.0f;
    // The -1 values stay distinct from a real distance of zero.
    l->falloffStart = l->falloffEnd = -1.0f;
    l->outerRange = l->innerRange = -1.0f;
}

// ---- lists -----------------------------------------------------------------------------

namespace {

// The tri-group and motion lists carry extra words after {count, head, tail};
// the link arithmetic is the same.
template <class L, class T>
void Append(L* l, T* item) {
    // The shared list functions take a KXC_LIST, so the three common fields are copied into a
    // temporary one, changed there and copied back.
    KXC_LIST<T> view{l->count, l->head, l->tail};
    zqcListAppend(&view, item);
    // Without this copy back the real header would keep its old count and ends. The header's extra
    // words are not touched.
    l->count = view.count, l->head = view.head, l->tail = view.tail;
}

template <class L, class T>
void Remove(L* l, T* item) {
    KXC_LIST<T> view{l->count, l->head, l->tail};
    zqcListRemove(&view, item);
    l->count = view.count, l->head = view.head, l->tail = view.tail;
}

// Same copy in and copy back as Append, with after passed on as the position for the new item.
template <class L, class T>
void Insert(L* l, T* after, T* item) {
    KXC_LIST<T> view{l->count, l->head, l->tail};
    zqcListInsert(&view, after, item);
    l->count = view.count, l->head = view.head, l->tail = view.tail;
}

}  // namespace

// Tri-group and motion lists go through the templates above because of their longer headers.
// Sub-object and mesh lists are plain KXC_LISTs and are passed straight on.
void zqcAppendTriGroup(KXC_TRIGROUPLIST* l, KXC_TRIGROUP* g) { Append(l, g); }
void zqcAppendSubObject(KXC_LIST<KXC_SUBOBJECT>* l, KXC_SUBOBJECT* s) { zqcListAppend(l, s); }
void zqcAppendMesh(KXC_LIST<KXC_MESH>* l, KXC_MESH* m) { zqcListAppend(l, m); }
void zqcAppendMotion(KXC_MOTIONLIST* l, KXC_MOTION* m) { Append(l, m); }
void zqcRemoveTriGroup(KXC_TRIGROUPLIST* l, KXC_TRIGROUP* g) { Remove(l, g); }
void zqcRemoveSubObject(KXC_LIST<KXC_SUBOBJECT>* l, KXC_SUBOBJECT* s) { zqcListRemove(l, s); }
void zqcRemoveMesh(KXC_LIST<KXC_MESH>* l, KXC_MESH* m) { zqcListRemove(l, m); }
void zqcRemoveMotion(KXC_MOTIONLIST* l, KXC_MOTION* m) { Remove(l, m); }
void zqcInsertTriGroup(KXC_TRIGROUPLIST* l, KXC_TRIGROUP* after, KXC_TRIGROUP* g) { Insert(l, after, g); }
void zqcInsertMotion(KXC_MOTIONLIST* l, KXC_MOTION* after, KXC_MOTION* m) { Insert(l, after, m); }

void zqcJoinTriGroupLists(KXC_TRIGROUPLIST* to, KXC_TRIGROUPLIST* from) {
    KXC_LIST<KXC_TRIGROUP> a{to->count, to->head, to->tail}, b{from->count, from->head, from->tail};
    zqcListJoin(&a, &b);
    to->count = a.count, to->head = a.head, to->tail = a.tail;
}

void zqcJoinSubObjectLists(KXC_LIST<KXC_SUBOBJECT>* to, KXC_LIST<KXC_SUBOBJECT>* from) { zqcListJoin(to, from); }

// Bytes per key, looked up by type: type 4 gives 36 and type 6 gives 8. Types below 0 or above 6
// give 0, so a caller must treat 0 as an unknown type before dividing by it.
size_t zqcKeySize(int32_t keyType) {
    static constexpr size_t kSizes[] = {8, 12, 16, 20, 36, 12, 8};
    return keyType >= 0 && keyType < 7 ? kSizes[keyType] : 0;
}

// ---- release -------------------------------------------------------------------------------

void zqcFreeMotion(KXC_MOTION* m) {
    if (!m) return;
    zqcFree(m->keys);
    zqcFreeText(&m->name);
    zqcFree(m);
}

void zqcFreeMotionList(KXC_MOTIONLIST* l) {
    for (KXC_MOTION* m = l->head; m;) {
        // The link is read before the motion is freed, since it lives inside the freed record. The
        // other list loops below do the same.
        KXC_MOTION* next = m->next;
        zqcFreeMotion(m);
        m = next;
    }
    // Leaves an empty, reusable header, so freeing the list again finds no items.
    zqcInitMotionList(l);
}

void zqcFreeCustomShaderList(KXC_CUSTOMSHADERLIST* l) {
    // The texts are stored inside the two arrays, so they must be released before the arrays.
    for (int32_t i = 0; i < l->fileCount; ++i) zqcFreeText(&l->fileNames[i]);
    for (int32_t i = 0; i < l->shaderCount; ++i) zqcFreeText(&l->shaders[i].technique);
    zqcFree(l->fileNames);
    zqcFree(l->shaders);
    zqcInitCustomShaderList(l);
}

void zqcFreeMaterials(KXC_ARRAY<KXC_MATERIAL>* materials) {
    for (int32_t i = 0; i < materials->count; ++i) {
        KXC_MATERIAL& m = (*materials)[i];
        // Works from the inside out: texture names, then the texture array, then the material's
        // name, and the material array last.
        for (int32_t t = 0; t < m.textures.count; ++t) zqcFreeText(&m.textures[t].name);
        zqcFreeArray(&m.textures);
        zqcFreeText(&m.name);
    }
    zqcFreeArray(materials);
}

// Releases what the mesh owns but not the mesh itself. A mesh may be embedded in a KXC_MESHMODEL
// or be a list item of its own, and only zqcFreeMeshes frees the record.
void zqcFreeMeshData(KXC_MESH* m) {
    zqcFreeArray(&m->polygonVertices);
    zqcFreeArray(&m->positions);
    zqcFreeArray(&m->normals);
    zqcFreeArray(&m->tangents);
    zqcFreeArray(&m->binormals);
    zqcFreeArray(&m->diffuse);
    zqcFreeArray(&m->specular);
    zqcFreeArray(&m->uvs);
    zqcFreeArray(&m->weights);
    zqcFree(m->work);
    // Cleared so that a second call does not free the same block again.
    m->work = nullptr;
    for (int32_t i = 0; i < m->morphTargets.count; ++i) {
        KXC_MORPHTARGET& t = m->morphTargets[i];
        zqcFreeText(&t.name);
        zqcFreeArray(&t.positions);
        zqcFreeArray(&t.normals);
        zqcFreeArray(&t.tangents);
        zqcFreeArray(&t.binormals);
        zqcFreeArray(&t.diffuse);
        zqcFreeArray(&t.specular);
        zqcFreeArray(&t.uvs);
    }
    zqcFreeArray(&m->morphTargets);
    zqcFreeText(&m->name);
}

void zqcFreeStripList(KXC_ARRAY<KXC_STRIP>* strips) {
    for (int32_t i = 0; i < strips->count; ++i) zqcFree((*strips)[i].indices);
    zqcFreeArray(strips);
}

void zqcFreeTriangleList(KXC_ARRAY<KXC_TRIANGLE>* triangles) {
    for (int32_t i = 0; i < triangles->count; ++i) zqcFree((*triangles)[i].data);
    zqcFreeArray(triangles);
}

void zqcFreeMeshModels(KXC_ARRAY<KXC_MESHMODEL>* models) {
    for (int32_t i = 0; i < models->count; ++i) {
        KXC_MESHMODEL& m = (*models)[i];
        zqcFreeMeshData(&m.mesh);
        zqcFreeArray(&m.polygons);
        zqcFreeTriangleList(&m.triangles);
    }
    zqcFreeArray(models);
}

// Frees each group with its strips and triangles, then zeroes the whole header, including the
// words beyond count, head and tail.
void zqcFreeTriangleGroups(KXC_TRIGROUPLIST* l) {
    for (KXC_TRIGROUP* g = l->head; g;) {
        KXC_TRIGROUP* next = g->next;
        zqcFreeStripList(&g->strips);
        zqcFreeTriangleList(&g->triangles);
        zqcFree(g);
        g = next;
    }
    zqcInitTriGroupList(l);
}

void zqcFreeSubObjects(KXC_LIST<KXC_SUBOBJECT>* l) {
    for (KXC_SUBOBJECT* s = l->head; s;) {
        KXC_SUBOBJECT* next = s->next;
        zqcFreeTriangleGroups(&s->groups);
        zqcFreeArray(&s->array);
        zqcFree(s);
        s = next;
    }
    zqcClearList(l);
}

void zqcFreeMeshes(KXC_LIST<KXC_MESH>* l) {
    for (KXC_MESH* m = l->head; m;) {
        KXC_MESH* next = m->next;
        zqcFreeMeshData(m);
        zqcFree(m);
        m = next;
    }
    zqcClearList(l);
}

// Empties the object but leaves its record alone, because objects are elements of an array that
// zqcFreeObjects releases afterwards.
void zqcFreeObject(KXC_OBJECT* o) {
    for (int32_t i = 0; i < o->nodes.count; ++i) zqcFreeText(&o->nodes[i].name);
    zqcFreeArray(&o->nodes);
    zqcFreeMaterials(&o->materials);
    for (int32_t i = 0; i < o->pictures.count; ++i) {
        zqcFreeText(&o->pictures[i].fileName);
        zqcFreeText(&o->pictures[i].convertedFileName);
    }
    zqcFreeArray(&o->pictures);
    zqcFreeMeshModels(&o->meshModels);
    zqcFreeArray(&o->instances);
    zqcFreeSubObjects(&o->subObjects);
    zqcFreeMeshes(&o->meshes);
    for (int32_t i = 0; i < o->morph.nameCount; ++i) zqcFreeText(&o->morph.names[i]);
    zqcFree(o->morph.names);
    // Returns the link to no names and -1 indices, so the freed names pointer and its count do not
    // survive.
    zqcInitObjectLink(&o->morph);
    zqcFreeArray(&o->nameList);
    zqcFreeMotionList(&o->nodeMotions);
    zqcFreeMotionList(&o->hideMotions);
    zqcFreeMotionList(&o->userDataMotions);
    zqcFreeMotionList(&o->morphMotions);
    zqcFreeMotionList(&o->materialMotions);
    zqcFreeCustomShaderList(&o->customShaders);
    zqcFreeText(&o->name);
    zqcFreeText(&o->sceneName);
}

void zqcFreeObjects(KXC_ARRAY<KXC_OBJECT>* objects) {
    for (int32_t i = 0; i < objects->count; ++i) zqcFreeObject(&(*objects)[i]);
    zqcFreeArray(objects);
}

void zqcFreeCameras(KXC_ARRAY<KXC_CAMERA>* cameras) {
    // Each camera's name and motion list must go while the array that holds them still exists.
    // Lights follow the same order.
    for (int32_t i = 0; i < cameras->count; ++i) {
        zqcFreeText(&(*cameras)[i].name);
        zqcFreeMotionList(&(*cameras)[i].motions);
    }
    zqcFreeArray(cameras);
}

void zqcFreeLights(KXC_ARRAY<KXC_LIGHT>* lights) {
    for (int32_t i = 0; i < lights->count; ++i) {
        zqcFreeText(&(*lights)[i].name);
        zqcFreeMotionList(&(*lights)[i].motions);
    }
    zqcFreeArray(lights);
}

void zqcFreeScene(KXC_SCENE* s) {
    // Null is accepted. Otherwise the scene record itself is freed at the end, so it must come
    // from zqcMalloc and the caller's pointer is invalid afterwards.
    if (!s) return;
    zqcFreeObjects(&s->objects);
    zqcFreeCameras(&s->cameras);
    zqcFreeLights(&s->lights);
    zqcFreeText(&s->name);
    zqcFreeText(&s->tool);
    zqcFree(s);
}
