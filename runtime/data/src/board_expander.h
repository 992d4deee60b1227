// The board family's geometry and materials (GL vertex and primitive
// descriptions, the 40-byte logic record, the 48-byte meshset).
#pragma once

#include "expander.h"

namespace kxdata {

class BoardExpander final : public Expander {
public:
    using Expander::Expander;

private:
    KXS_MATERIALPTR* Materials(uint32_t off, int32_t n) override;
    KXS_VTXLISTPTR* VertexLists(uint32_t off, int32_t n, bool morph) override;
    KXS_PRIMLISTPTR* PrimLists(uint32_t off, int32_t n) override;
    KXS_SUBOBJ* SubObjects(uint32_t off, int32_t n) override;
    void ValidateObject(const KXS_OBJECT& o) override;
    void* MaterialDesc(uint32_t off, uint32_t type);
    KXS_MATERIAL_STDSHADER_TEXMAP_DESC* TexMaps(uint32_t off, int32_t n);
    // The two older fixed-function kinds (expand_fixed_materials.cpp).
    KXS_MATERIAL_GL_DESC* FixedDesc(uint32_t off);
    KXS_MATERIAL_GL_SHORT_DESC* ShortDesc(uint32_t off);
    KXS_MATERIAL_GL_COMBINE* CombineRecord(uint32_t off, const char* field);
    // Records any material kind may point at, each read once per offset.
    KXS_MATERIAL_STDSHADER_COLOR* ColorRecord(uint32_t off, const char* field);
    KXS_MATERIAL_LOGIC* LogicRecord(uint32_t off, const char* field);
    KXS_RGBA* BorderRecord(uint32_t off, const char* field);
    KXS_TEXTURE_FILTERMODE* FilterRecord(uint32_t off, const char* field);
    KXS_TEXTURE_LOD_PARAM* LodRecord(uint32_t off, const char* field);
    KXS_VTXLIST_GL_DESC* VertexDesc(uint32_t off);
    KXS_PRIMLIST_GL_DESC* PrimDesc(uint32_t off);
};

}  // namespace kxdata
