// The two arrow objects of parallel lights in the Direct3D 9 build's
// records: positions in one vertex list, four strips, an unlit two-sided
// standard-shader material, one rigid opaque sub-object.
#include "core/arrow_shape.h"
#include "viewer/scene.h"

namespace kxview {
namespace {

// Builds the light arrows as complete objects, each in one block that holds both the data and the
// records describing it. Build fills the block from the vertices up to the material, then
// LinkArrowRecords finishes it. The records point at members of their own block, so a block must
// stay at its address once built: a copy would still point into the first one.
struct ArrowObject {
    float pos[14][3];
    KXS_VTXLIST_DX_DESC list;
    KXS_VTXLISTPTR vtxPtr;
    Uint16 index[14];
    Uint16 lengths[4];
    KXS_PRIMTYPE_DX_STRIPLIST strips;
    KXS_PRIMLISTPTR primPtr;
    KXS_MATERIAL_STDSHADER_COLOR color;
    KXS_MATERIAL_STDSHADER_LOGIC logic;
    KXS_MATERIAL_STDSHADER_DESC material;
    KXS_MATERIALPTR matPtr;
    KXS_MESHSET meshset;
    KXS_SUBOBJ subobj;
    KXS_NODE node;
    KXS_OBJECT object;
};

void Build(ArrowObject& o, const ArrowSize& size)
{
    ArrowShape(o.pos, size);
    // The index list is the identity, so the strips take the vertices in stored order, and the
    // four lengths have to add up to the 14 indices.
    for (int i = 0; i < 14; ++i) o.index[i] = Uint16(i);
    for (int i = 0; i < 4; ++i) o.lengths[i] = Uint16(kArrowStripLengths[i]);
    o.list = KXS_VTXLIST_DX_DESC{};
    o.list.format = 0x1;  // positions only
    // Three 4-byte floats, the row size of pos; both change together if a vertex gains another
    // component.
    o.list.stride = 12;
    o.list.num = 14;
    o.list.list = o.pos;
    o.vtxPtr = {1, &o.list};
    o.strips = KXS_PRIMTYPE_DX_STRIPLIST{};
    o.strips.indexNum = 14;
    o.strips.stripNum = 4;
    o.strips.lenPtr = o.lengths;
    o.strips.idxPtr = o.index;
    o.primPtr = {1, &o.strips};
    o.color = KXS_MATERIAL_STDSHADER_COLOR{};
    for (int i = 0; i < 4; ++i) o.color.diffuse[i] = 1;
    o.color.ambient[0] = o.color.ambient[1] = o.color.ambient[2] = 0.2f;
    o.color.ambient[3] = o.color.specular[3] = o.color.emission[3] = 1;
    o.logic = KXS_MATERIAL_STDSHADER_LOGIC{};
    o.logic.logFlag = KXD_MATLOGICFLAG_STDSHADER_ENABLE_DEPTH_TEST;
    o.logic.depthFunc = KXD_CMPFUNC_STDSHADER_LEQUAL;
    o.material = KXS_MATERIAL_STDSHADER_DESC{};
    o.material.flag = KXD_MATFLAG_STDSHADER_DOUBLESIDE | KXD_MATFLAG_STDSHADER_DISABLE_LIGHTING;
    o.material.pColor = &o.color;
    o.material.pLogic = &o.logic;
    o.matPtr = {KXD_MATTYPE_STDSHADERDESC, &o.material};
    // Runs last, when the vertex, strip and material pointers are already set.
    LinkArrowRecords(o, size);
}

}  // namespace

const KXS_OBJECT* StdLightArrow() { return BuiltArrow<ArrowObject, kStdLightArrowSize, Build>(); }
const KXS_OBJECT* ParallelLightArrow() { return BuiltArrow<ArrowObject, kParallelLightArrowSize, Build>(); }

}  // namespace kxview
