// fixed_declaration.cpp - the built-in declaration for a vertex list
// described by element codes, and the switch to the null shaders.
#include "device_context.h"

extern "C" {

Sint32 kxGetFixedDeclarationIndex(const Uint32 elements[4])
{
    bool normal = false, colour = false;
    Sint32 sets = 0;
    const Uint32 first = elements[0];
    if (first == 3 || first == 0x403 || first == 0x1003) normal = true;
    switch (elements[1]) {
    case 2: normal = true; break;
    case 8: colour = true; break;
    case 32: sets = 1; break;
    case 96: sets = 2; break;
    default: break;
    }
    switch (elements[2]) {
    case 8: colour = true; break;
    case 32: sets = 1; break;
    case 64:
    case 96: sets = 2; break;
    default: break;
    }
    switch (elements[3]) {
    case 32:
    case 64: sets = 1; break;
    case 96: sets = 2; break;
    default: break;
    }
    static const Sint32 kByGroup[3][3] = {{5, 6, 10}, {3, 4, 9}, {2, 7, 8}};
    return kByGroup[normal ? 0 : colour ? 1 : 2][sets];
}

void kxSetFixedVertexDeclaration(IDirect3DVertexDeclaration9 *own, const Uint32 elements[4])
{
    if (own) {
        kxSetVertexDeclaration(own);
        return;
    }
    if (elements) kxSetBuiltinVertexDeclaration(kxGetFixedDeclarationIndex(elements));
    IDirect3DDevice9 *device = kxd3d9::D3d().device;
    if (!device) return;
    device->SetPixelShader(nullptr);
    device->SetVertexShader(nullptr);
}

}  // extern "C"
