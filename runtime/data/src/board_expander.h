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
    KXS_VTXLIST_GL_DESC* VertexDesc(uint32_t off);
    KXS_PRIMLIST_GL_DESC* PrimDesc(uint32_t off);
};

}  // namespace kxdata
