// GameCube primitives of the object chunk: per meshset a display list (or a
// strip index array with its strip lengths), its primitive record, and the
// primitive pointer list.
#include <algorithm>
#include <string>
#include <vector>

#include "gc/kxc_out_gc.h"
#include "gc/kxc_out_gc_internal.h"
#include "kxwriter.h"
#include "records/kxc_out_common.h"
#include "records/kxc_out_geometry.h"

using namespace kxgc;

namespace {

// Descriptor words by {skinned, normals, tangent space, colours}, then by
// the number of texture coordinate sets (0-4).
struct IndexRow {
    bool skinned, normals, nbt, colors;
    // Indexed by uvSets, so a list may have at most four sets.
    uint32_t words[5];
};
// The twelve rows cover every combination that can arise: tangent space occurs only together with
// normals, so no row has nbt without normals.
constexpr IndexRow kIndexRows[] = {
    {1, 1, 0, 1, {0x1025000Au, 0x10E5002Au, 0x18E500AAu, 0x18E542AAu, 0x18E5CAAAu}},
    {1, 1, 0, 0, {0x10050002u, 0x1085000Au, 0x1685002Au, 0x168540AAu, 0x1685C2AAu}},
    {1, 1, 1, 1, {0x5025000Au, 0x50E5002Au, 0x58E500AAu, 0x58E542AAu, 0x58E5CAAAu}},
    {1, 1, 1, 0, {0x50050002u, 0x5085000Au, 0x5685002Au, 0x568540AAu, 0x5685C2AAu}},
    {1, 0, 0, 1, {0x1021000Au, 0x10E1002Au, 0x18E100AAu, 0x18E142AAu, 0x18E1CAAAu}},
    {1, 0, 0, 0, {0x10010002u, 0x1081000Au, 0x1681002Au, 0x168140AAu, 0x1681C2AAu}},
    {0, 1, 0, 1, {0x0039002Au, 0x013900AAu, 0x0B3902AAu, 0x0B394AAAu, 0x0B39EAAAu}},
    {0, 1, 0, 0, {0x0009000Au, 0x00C9002Au, 0x08C900AAu, 0x08C942AAu, 0x08C9CAAAu}},
    {0, 1, 1, 1, {0x4039002Au, 0x413900AAu, 0x4B3902AAu, 0x4B394AAAu, 0x4B39EAAAu}},
    {0, 1, 1, 0, {0x4009000Au, 0x40C9002Au, 0x48C900AAu, 0x48C942AAu, 0x48C9CAAAu}},
    {0, 0, 0, 1, {0x0021000Au, 0x00E1002Au, 0x08E100AAu, 0x08E142AAu, 0x08E1CAAAu}},
    {0, 0, 0, 0, {0x00010002u, 0x0081000Au, 0x0681002Au, 0x068140AAu, 0x0681C2AAu}},
};

// Graphics processor commands of the vertex setup and the strips.
constexpr uint8_t kLoadCp = 0x08, kCpVcdLow = 0x50, kCpVcdHigh = 0x60;
// One transform unit register (count 0), the vertex spec at 0x1008.
constexpr uint8_t kLoadXfVertexSpec[5] = {0x10, 0x00, 0x00, 0x10, 0x08};
constexpr uint8_t kDrawStrip = 0x99;  // triangle strip, vertex format 1
// Fills a two-bit field in the descriptor words that BuildDisplayList assembles; zero in such a
// field means the attribute is absent.
constexpr uint32_t kIndex16 = 3;       // attribute read through a 16-bit index
constexpr size_t kDisplayListAlign = 32;

std::vector<const KXC_TRIGROUP*> Meshsets(const KXC_OBJECT* object) { return kxcMeshsetsInOrder(object); }

// The strips a meshset draws; strips without vertices draw nothing.
std::vector<const KXC_STRIP*> DrawnStrips(const KXC_TRIGROUP* g) {
    // The display list, the index array, the length array and the strip count of the record all go
    // through this filter, so they agree on which strips exist and in what order. The pointers
    // refer into the group's own strip array and must not outlive it.
    std::vector<const KXC_STRIP*> strips;
    for (int32_t i = 0; i < g->strips.count; ++i)
        if (kxcStripLength(g->strips[i]) > 0) strips.push_back(&g->strips[i]);
    return strips;
}

// Index values of one strip vertex: position (and normal), colour, sets.
// With `separateNormal` the normal gets its own value even where the strip
// index stands for both (display lists name every attribute).
void IndexValues(const KXC_MESH* l, const KXCGcIndexType& t, int32_t index, bool separateNormal,
                 std::vector<int32_t>* out) {
    // A missing mesh or an index outside the polygon vertices yields a default vertex instead of a
    // read past the array.
    const KXC_POLYVERTEX v =
        l && index >= 0 && index < l->polygonVertices.count ? l->polygonVertices[index] : KXC_POLYVERTEX{};
    // A member the vertex lacks (-1, or a set beyond its own) reads element
    // 0 rather than an index the array does not have.
    auto valid = [](int32_t i) { return i < 0 ? 0 : i; };
    // Skinned and tangent space lists have arrays with one entry per polygon vertex, so the strip
    // index itself is the array index. For strip index 7 with normals, a display list gets 7 and
    // 7, while a strip index row gets a single 7.
    if (t.direct) {
        out->push_back(valid(index));
        if (t.normals && separateNormal) out->push_back(valid(index));
    } else {
        out->push_back(valid(v.position));
        if (t.normals) out->push_back(valid(v.normal));
    }
    // Colours and texture coordinates are looked up through the vertex even in the direct case,
    // because their arrays are written once per stored value and not once per vertex.
    if (t.colors) out->push_back(valid(v.diffuse));
    for (int32_t k = 0; k < t.uvSets; ++k) out->push_back(k < v.uvCount ? valid(v.uv[k]) : 0);
}

// Writes the high byte first, the byte order of the graphics processor: 0x1234 becomes 0x12, 0x34.
// Bits above the sixteenth are dropped.
void Put16(std::vector<uint8_t>* b, uint32_t v) {
    b->push_back(uint8_t(v >> 8));
    b->push_back(uint8_t(v));
}
void Put32(std::vector<uint8_t>* b, uint32_t v) {
    Put16(b, v >> 16);
    Put16(b, v & 0xFFFF);
}

// The display list of one meshset, padded to 32 bytes. It grows with its
// content, so no strip can run past its end.
std::vector<uint8_t> BuildDisplayList(const KXC_TRIGROUP* g, const KXCGcIndexType& t) {
    // The list starts with 21 bytes of setup: two vertex descriptor loads of six bytes each and a
    // nine-byte vertex spec load. The strips follow, read according to that setup.
    std::vector<uint8_t> b{kLoadCp, kCpVcdLow};
    const uint32_t normalKind = t.normals ? kIndex16 : 0, colorKind = t.colors ? kIndex16 : 0;
    // Two bits per attribute, with position always indexed. Position and normal without colour
    // give 0x600 | 0x1800 = 0x1E00; adding colour gives 0x7E00.
    Put32(&b, kIndex16 << 9 | normalKind << 11 | colorKind << 13);
    uint32_t sets = 0;
    // Each set takes the next two bits, so two sets give 3 | 12 = 0xF.
    for (int32_t k = 0; k < t.uvSets; ++k) sets |= kIndex16 << (2 * k);
    b.insert(b.end(), {kLoadCp, kCpVcdHigh});
    Put32(&b, sets);
    b.insert(b.end(), std::begin(kLoadXfVertexSpec), std::end(kLoadXfVertexSpec));
    // The vertex spec counts what the descriptor enables: one colour, then 0, 1 or 2 for no
    // normal, a plain normal or a full tangent space, then the number of sets. Colour, plain
    // normal and two sets give 1 | 4 | 0x20 = 0x25. The two must agree, or the processor would
    // misread the vertices.
    const uint32_t normals = !t.normals ? 0 : t.nbt ? 2 : 1;
    Put32(&b, (t.colors ? 1u : 0u) | normals << 2 | uint32_t(t.uvSets) << 4);
    std::vector<int32_t> values;
    for (const KXC_STRIP* s : DrawnStrips(g)) {
        b.push_back(kDrawStrip);
        // The vertex count is a 16-bit field, so one strip command can hold at most 65535
        // vertices.
        Put16(&b, uint32_t(s->vertexCount));
        for (int32_t i = 0; i < s->vertexCount; ++i) {
            values.clear();
            // Passing true gives the normal its own index, as the descriptor above declares one.
            // With one value too few per vertex, everything after it would be read out of step.
            IndexValues(g->meshset, t, s->indices[i], true, &values);
            for (int32_t v : values) Put16(&b, uint32_t(v));
        }
    }
    // Rounds up to a multiple of 32. One strip of four vertices with position and normal takes 21
    // + 3 + 16 = 40 bytes and becomes 64, while a list of exactly 32 stays as it is. The zero
    // bytes are no-operation commands.
    b.resize((b.size() + kDisplayListAlign - 1) / kDisplayListAlign * kDisplayListAlign, 0);
    return b;
}

// Writes the list as 16-bit words under the label that OutputDisplayListRecord points to. Halving
// the size loses nothing, since the padding makes it even.
void OutputDisplayList(KXWriter* chain, const std::string& name, const std::vector<uint8_t>& list) {
    kxwPrintBinary(chain, "A32");
    kxwPrint(chain, "!gT2", "%s %s%s[] ATTRIBUTE_ALIGN(32) =\n", {"Uint16", "kxstrip_", name});
    kxwPrintText(chain, "{\n\t");
    const size_t words = list.size() / 2;
    for (size_t w = 0; w < words; ++w) {
        // Rejoins two bytes with the first one high, so the opening bytes 0x08 and 0x50 print as
        // 0x0850.
        kxwPrint(chain, "Bs", "0x%04X, ", {uint32_t(list[2 * w]) << 8 | list[2 * w + 1]});
        // Breaks the line after every eighth word, except after the last one, where the closing
        // line break follows anyway.
        if (w % 8 == 7 && w + 1 < words) kxwPrintText(chain, "\n%s", {"\t"});
    }
    kxwPrintText(chain, "\n");
    kxcOutputArrayEnd(chain);
}

// Indexed by primitiveType; the six names must stay in step with the bound tested in
// OutputStripIndices.
const char* const kStripKindNames[] = {"POLYGON", "STRIP_R", "STRIP_L", "FAN", "TRIANGLELIST", "QUADLIST"};

void OutputStripIndices(KXWriter* chain, const KXC_TRIGROUP* g, const KXCGcIndexType& t, const KXRConvertOptions* o) {
    const std::string name = kxcCIdent(g->name), type = "KXS_VTXIDXTYPE_GC_" + t.suffix;
    std::string macro = "VIDX_" + t.suffix;
    // The macro name is the type suffix with each "16" taken out: PNW16_C16_T16 gives
    // VIDX_PNW_C_T.
    for (size_t at = macro.find("16"); at != std::string::npos; at = macro.find("16")) macro.erase(at, 2);
    ArrayHead(chain, type.c_str(), "kxstrip_", name);
    std::vector<int32_t> values;
    int32_t number = 0;
    for (const KXC_STRIP* s : DrawnStrips(g)) {
        if (o->debugComment) {
            const int32_t kind = s->primitiveType;
            const char* kindName = kind >= 0 && kind < 6 ? kStripKindNames[kind] : "";
            kxwPrintText(chain, "%s/* Strip %d %s*/\n", {"\t", number, kindName});
        }
        // Counts drawn strips only, starting at 0, so the number in the comment is also the
        // strip's position in the length array.
        ++number;
        for (int32_t i = 0; i < s->vertexCount; ++i) {
            values.clear();
            // Passing false leaves out the second copy of the index for direct lists, where one
            // value stands for position and normal. Index 7 with colour 2 gives a row of 7 and 2.
            IndexValues(g->meshset, t, s->indices[i], false, &values);
            kxwPrintText(chain, "%s%s( ", {"\t", macro});
            for (size_t k = 0; k < values.size(); ++k) kxwPrint(chain, "s", k == 0 ? "%d " : ", %d", {values[k]});
            kxwPrintText(chain, " ),\n ");
        }
    }
    kxcOutputArrayEnd(chain);
}

// Writes one length per drawn strip. A reader needs them to split the index array, which runs all
// strips together without separators.
void OutputStripLengths(KXWriter* chain, const KXC_TRIGROUP* g) {
    ArrayHead(chain, "Uint16", "kxstriplength_", kxcCIdent(g->name));
    const std::vector<const KXC_STRIP*> strips = DrawnStrips(g);
    for (size_t i = 0; i < strips.size(); ++i) {
        if (i % 10 == 0) kxwPrintText(chain, "\t");
        kxwPrint(chain, "s", " %d,", {strips[i]->vertexCount});
        // Ends a row after ten lengths or after the last one, whichever comes first; a group
        // without drawn strips prints no row.
        if (i % 10 == 9 || i + 1 == strips.size()) kxwPrintText(chain, "\n");
    }
    kxcOutputArrayEnd(chain);
}

void OutputIndexTypeField(KXWriter* chain, const KXCGcIndexType& t, const char* indent) {
    const std::string name = "KXD_IDXTYPE_GC_" + t.suffix;
    // The text has places for three of the four arguments: it shows the symbolic name, while the
    // word travels beside it as the numeric value. Name and word must therefore describe the same
    // type.
    kxwPrint(chain, "!g!g!gi", "%s%s( %s ),\n", {indent, "PRIM_IDX_TYPE", name, t.word});
}

// The size is the padded length in bytes, not the number of 16-bit words printed in the array.
void OutputDisplayListRecord(KXWriter* chain, const KXC_TRIGROUP* g, const KXCGcIndexType& t, uint32_t size) {
    const std::string name = kxcCIdent(g->name);
    ArrayHead(chain, "KXS_PRIMTYPE_GC_DISPLAYLIST", "kxprimitive_", name);
    kxwPrintText(chain, "\tPRIMLIST_DISPLAYLIST(\n");
    OutputIndexTypeField(chain, t, "\t\t");
    kxcOutputPointerField(chain, "PRIM_STPD_DPTR", "kxstrip_", name, true, ",\n");
    kxwPrint(chain, "!gi", "\t\t%s( %u ),\n", {"PRIM_STPD_SIZE", size});
    kxcOutputPointerField(chain, "PRIM_STPD_PPTR", "", "", false, "\n");
    kxwPrintText(chain, "\t)\n");
    kxcOutputArrayEnd(chain);
}

void OutputStripRecord(KXWriter* chain, const KXC_TRIGROUP* g, const KXCGcIndexType& t) {
    const std::string name = kxcCIdent(g->name);
    ArrayHead(chain, "KXS_PRIMTYPE_GC_ONLY_STRIP_R", "kxprimitive_", name);
    kxwPrintText(chain, "\tPRIMLIST_ONLY_R(\n");
    OutputIndexTypeField(chain, t, "\t\t");
    kxwPrintText(chain, "\t\tPRIM_STRIP_R(\n");
    // The count comes from the same filter as the index and length arrays, so it equals the number
    // of lengths written.
    kxwPrint(chain, "!g!gi", "%s%s( %d ),\n",
             {"\t\t\t", "PRIM_STPR_NUM", static_cast<int32_t>(DrawnStrips(g).size())});
    kxwPrint(chain, "!gP2", "\t\t\t%s( %s%s ),\n", {"PRIM_STPR_LENPTR", "kxstriplength_", name});
    kxwPrint(chain, "!gP2", "\t\t\t%s( %s%s )\n", {"PRIM_STPR_PTR", "kxstrip_", name});
    kxwPrintText(chain, "\t\t)\n\t)\n");
    kxcOutputArrayEnd(chain);
}

}  // namespace

// Derives the index layout of a list for both the display lists and the strip arrays. Without a
// mesh it describes positions alone: suffix P16, no sets, and the first word of the last table
// row.
KXCGcIndexType kxcGcVertexIndexType(const KXC_MESH* l, const KXRConvertOptions* o) {
    KXCGcIndexType t{};
    t.skinned = l && Skinned(l);
    t.normals = l && HasNormals(l);
    // Tangent space counts only when there are normals; the table has no row for the other case,
    // and the word would stay zero.
    t.nbt = t.normals && HasTangentSpace(l);
    t.colors = l && WritesColors(l, o);
    t.uvSets = l ? UvSets(l) : 0;
    t.direct = t.skinned || t.nbt;
    for (const IndexRow& row : kIndexRows)
        if (row.skinned == t.skinned && row.normals == t.normals && row.nbt == t.nbt && row.colors == t.colors)
            t.word = row.words[t.uvSets];
    // Word and suffix must name the same layout. A skinned list with normals, colours and two sets
    // gets PNW16_C16_T16_T16 and the word 0x18E500AA.
    if (t.skinned) t.suffix = t.nbt ? "PNBTW16" : t.normals ? "PNW16" : "PW16";
    else t.suffix = t.nbt ? "P16_NBT16" : t.normals ? "P16_N16" : "P16";
    if (t.colors) t.suffix += "_C16";
    for (int32_t k = 0; k < t.uvSets; ++k) t.suffix += "_T16";
    return t;
}

void kxcOutputGcPrimitiveLists(KXWriter* chain, const KXC_OBJECT* object) {
    const KXRConvertOptions* o = kxcRecordOptions();
    const std::vector<const KXC_TRIGROUP*> meshsets = Meshsets(object);
    // Chooses one form for all groups of the object, and the type in the pointer rows below must
    // follow the same choice.
    const bool displayLists = o->displayList != 0;
    if (displayLists) {
        // Sizes of the lists, read back by the primitive records in the same order.
        std::vector<uint32_t> sizes;
        for (const KXC_TRIGROUP* g : meshsets) {
            const std::vector<uint8_t> list = BuildDisplayList(g, kxcGcVertexIndexType(g->meshset, o));
            OutputDisplayList(chain, kxcCIdent(g->name), list);
            sizes.push_back(static_cast<uint32_t>(list.size()));
        }
        // A second pass keeps all the display lists ahead of all the records that point to them.
        for (size_t i = 0; i < meshsets.size(); ++i)
            OutputDisplayListRecord(chain, meshsets[i], kxcGcVertexIndexType(meshsets[i]->meshset, o), sizes[i]);
    } else {
        // Indices, lengths and records each get their own pass, so both arrays a record points to
        // are already written.
        for (const KXC_TRIGROUP* g : meshsets) OutputStripIndices(chain, g, kxcGcVertexIndexType(g->meshset, o), o);
        for (const KXC_TRIGROUP* g : meshsets) OutputStripLengths(chain, g);
        for (const KXC_TRIGROUP* g : meshsets) OutputStripRecord(chain, g, kxcGcVertexIndexType(g->meshset, o));
    }
    // One typed row per group, in the order of the records. The type name and its number are
    // chosen together and have to change together.
    kxcOutputArrayHead(chain, "KXS_PRIMLISTPTR", "kxprimlistptrlist_", kxcCIdent(object->name));
    for (const KXC_TRIGROUP* g : meshsets)
        kxcOutputTypedPointerRow(chain, "PRIMLISTPTR", "PRIMTYPE",
                                 displayLists ? "KXD_PRIMTYPE_GC_DISPLAYLIST" : "KXD_PRIMTYPE_GC_ONLY_STRIP_R",
                                 displayLists ? 4 : 0, "PRIMLIST", "kxprimitive_", kxcCIdent(g->name));
    kxcOutputArrayEnd(chain);
}
