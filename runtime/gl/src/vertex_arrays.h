// vertex_arrays.h - reading the board's vertex arrays: element sizes,
// decoding positions and directions to floats, finding an array by kind.
#pragma once

#include "gl_state.h"

#include <cstddef>
#include <cstring>

namespace kxgl {

inline Sint32 DataTypeSize(Uint32 type)
{
    switch (type) {
    case KXD_DATATYPE_GL_BYTE:
    case KXD_DATATYPE_GL_UNSIGNED_BYTE: return 1;
    case KXD_DATATYPE_GL_SHORT:
    case KXD_DATATYPE_GL_UNSIGNED_SHORT: return 2;
    default: return 4;
    }
}

// Bytes between two vertices of an array (a stride of 0 packs them).
inline size_t ArrayStride(const KXS_VTXARRAY_GL &a)
{
    return a.stride > 0 ? static_cast<size_t>(a.stride) : static_cast<size_t>(a.size * DataTypeSize(a.dataType));
}

// The first array holding the kind bit, or null.
inline const KXS_VTXARRAY_GL *FindArray(const KXS_VTXLIST_GL_DESC &d, Uint32 kind)
{
    for (Sint32 i = 0; i < d.nArray && d.pArray; ++i)
        if (d.pArray[i].type & kind) return &d.pArray[i];
    return nullptr;
}

// A position: three floats, or four signed 16-bit values restored as
// (x, y, z) / w.
inline void DecodePosition(const KXS_VTXARRAY_GL &a, const unsigned char *p, Float32 out[3])
{
    if (a.dataType == KXD_DATATYPE_GL_SHORT) {
        Sint16 s[4];
        std::memcpy(s, p, sizeof s);
        const Float32 w = s[3] ? static_cast<Float32>(s[3]) : 1.0f;
        for (int i = 0; i < 3; ++i) out[i] = static_cast<Float32>(s[i]) / w;
    } else {
        std::memcpy(out, p, 3 * sizeof(Float32));
    }
}

// A direction: floats, signed 16-bit or signed bytes.
inline void DecodeDirection(const KXS_VTXARRAY_GL &a, const unsigned char *p, Float32 out[3])
{
    if (a.dataType == KXD_DATATYPE_GL_SHORT) {
        Sint16 s[3];
        std::memcpy(s, p, sizeof s);
        for (int i = 0; i < 3; ++i) out[i] = (static_cast<Float32>(s[i]) + 0.5f) / 32767.5f;
    } else if (a.dataType == KXD_DATATYPE_GL_BYTE) {
        for (int i = 0; i < 3; ++i) out[i] = (static_cast<Float32>(static_cast<Sint8>(p[i])) + 0.5f) / 127.5f;
    } else {
        std::memcpy(out, p, 3 * sizeof(Float32));
    }
}

}  // namespace kxgl
