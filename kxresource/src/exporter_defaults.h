// Defaults of the exporter-side options, which the conversion and the scene
// export records carry under the same names.
#pragma once

namespace kxr {

template <class Record>
void SetExporterSideDefaults(Record* o) {
    o->mayaUseTangentSpace = 1;
    o->maxChVColor = 1;
    o->maxChVAlpha = 1;
    o->maxChVIllumination = 1;
    o->maxChUV = 1;
    o->maxRotateType = 3;    // ALLXZY
    o->maxUVFreezeType = 3;  // KXUV
    o->useKXInheritMode = 1;
    o->userIDMotionKeyType = 1;  // KEY
    o->maxUseKXInheritMode = 1;
    o->maxMapChVcolor = -100;
    o->maxMapChVAlpha = -100;
    o->maxMapChVSpecular = -100;
    o->maxMapChUV = -100;
    o->vertexEpsilon = 0.01f;
    o->xsiOutputHideObject = 1;
}

}  // namespace kxr
