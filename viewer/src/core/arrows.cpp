// The two arrow objects that show parallel lights: the standard light's
// (from the origin along +Y, 15 long) and the data lights' (along -Z, about
// 1 long). Each is two crossed flat arrows, unlit, in one rigid sub-object.
#include <epoxy/gl.h>

#include "core/arrow_shape.h"
#include "viewer/scene.h"

namespace kxview {
namespace {

struct ArrowObject {
    float pos[14][3];
    KXS_VTXARRAY_GL array;
    KXS_VTXLIST_GL_DESC desc;
    KXS_VTXLISTPTR vtxPtr;
    Uint16 index[14];
    Sint32 count[4];
    Uint16* first[4];
    KXS_PRIMLIST_GL_DESC prim;
    KXS_PRIMLISTPTR primPtr;
    KXS_MATERIAL_GL_COLOR color;
    KXS_MATERIAL_GL_DESC material;
    KXS_MATERIALPTR matPtr;
    KXS_MESHSET meshset;
    KXS_SUBOBJ subobj;
    KXS_NODE node;
    KXS_OBJECT object;
};

void Build(ArrowObject& o, const ArrowSize& size)
{
    ArrowShape(o.pos, size);
    for (int i = 0; i < 14; ++i) o.index[i] = Uint16(i);
    for (int i = 0, at = 0; i < 4; at += kArrowStripLengths[i], ++i) {
        o.count[i] = kArrowStripLengths[i];
        o.first[i] = &o.index[at];
    }
    o.array = {KXD_VTXARRAYTYPE_GL_POS, 3, KXD_DATATYPE_GL_FLOAT, 12, o.pos};
    o.desc = {KXD_VTXARRAYTYPE_GL_POS, 14, 1, &o.array, int(sizeof o.pos), o.pos, 0, nullptr, 0};
    o.vtxPtr = {KXD_VTXTYPE_GL_VERTEXDESC, &o.desc};
    o.prim = {KXD_PRIMMODE_GL_TRIANGLE_STRIP, o.count, KXD_DATATYPE_GL_UNSIGNED_SHORT, o.first, 4,
              int(sizeof o.index), o.index, 0};
    o.primPtr = {KXD_PRIMTYPE_GL_PRIMITIVEDESC, &o.prim};
    o.color = {0, {0.2f, 0.2f, 0.2f, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0, 0};
    o.material = {KXD_MATFLAG_DOUBLESIDE | KXD_MATFLAG_DISABLE_LIGHTING, 0, &o.color, nullptr, nullptr, 0, nullptr};
    o.matPtr = {KXD_MATTYPE_GL_FIXEDDESC, &o.material};
    LinkArrowRecords(o, size);
}

}  // namespace

const KXS_OBJECT* StdLightArrow() { return BuiltArrow<ArrowObject, kStdLightArrowSize, Build>(); }
const KXS_OBJECT* ParallelLightArrow() { return BuiltArrow<ArrowObject, kParallelLightArrowSize, Build>(); }

}  // namespace kxview
