// The front end's per-kind option functions: each reads or writes one record
// of one chunk type through kxrReadFile and kxrWriteFile. The base export
// options of every tool share one chunk type and differ by entry name.
#include "chunk_types.h"
#include "kxr.h"

extern "C" {

#define KXR_KIND(kind, record, getter, entry)                                                         \
    int32_t kxrRead##kind(const char* fileName, record* r) { return kxrReadFile(fileName, r, entry, getter); } \
    int32_t kxrWrite##kind(const char* fileName, const record* r) {                                   \
        return kxrWriteFile(fileName, r, entry, getter);                                              \
    }
KXR_KIND(PS2ConvertOptions, KXRConvertOptions, kxrGetPS2ConvertOptionsType, nullptr)
KXR_KIND(GCConvertOptions, KXRConvertOptions, kxrGetGCConvertOptionsType, nullptr)
KXR_KIND(XboxConvertOptions, KXRConvertOptions, kxrGetXboxConvertOptionsType, nullptr)
KXR_KIND(PCConvertOptions, KXRConvertOptions, kxrGetPCConvertOptionsType, nullptr)
KXR_KIND(QVConvertOptions, KXRConvertOptions, kxrGetTorvelinConvertOptionsType, nullptr)
KXR_KIND(PSPConvertOptions, KXRConvertOptions, kxrGetPSPConvertOptionsType, nullptr)
KXR_KIND(MQ12ConvertOptions, KXRConvertOptions, kxrGetMQ12ConvertOptionsType, nullptr)
KXR_KIND(DXG20ConvertOptions, KXRConvertOptions, kxrGetDirectXG20ConvertOptionsType, nullptr)
KXR_KIND(PS3ConvertOptions, KXRConvertOptions, kxrGetPS3ConvertOptionsType, nullptr)
KXR_KIND(X360ConvertOptions, KXRConvertOptions, kxrGetXbox360ConvertOptionsType, nullptr)
KXR_KIND(GLES11ConvertOptions, KXRConvertOptions, kxrGetGLES11ConvertOptionsType, nullptr)
KXR_KIND(ZQRExportOptions, ZQRExportOptions, kxrGetZQRExportOptionsType, nullptr)
KXR_KIND(PS2TexConvertOptions, KXRTexConvertOptions, kxrGetPS2TexConvertOptionsType, nullptr)
KXR_KIND(GCTexConvertOptions, KXRTexConvertOptions, kxrGetGCTexConvertOptionsType, nullptr)
KXR_KIND(XboxTexConvertOptions, KXRTexConvertOptions, kxrGetXboxTexConvertOptionsType, nullptr)
KXR_KIND(PCTexConvertOptions, KXRTexConvertOptions, kxrGetPCTexConvertOptionsType, nullptr)
KXR_KIND(QVTexConvertOptions, KXRTexConvertOptions, kxrGetTorvelinTexConvertOptionsType, nullptr)
KXR_KIND(DXG20TexConvertOptions, KXRTexConvertOptions, kxrGetDirectXG20TexConvertOptionsType, nullptr)
KXR_KIND(PSPTexConvertOptions, KXRTexConvertOptions, kxrGetPSPTexConvertOptionsType, nullptr)
KXR_KIND(QLTexConvertOptions, KXRTexConvertOptions, kxrGetQLTexConvertOptionsType, nullptr)
KXR_KIND(PS3TexConvertOptions, KXRTexConvertOptions, kxrGetPS3TexConvertOptionsType, nullptr)
KXR_KIND(X360TexConvertOptions, KXRTexConvertOptions, kxrGetXbox360TexConvertOptionsType, nullptr)
KXR_KIND(GLES11TexConvertOptions, KXRTexConvertOptions, kxr::GetGLES11TexConvertOptionsType, nullptr)
KXR_KIND(PS2PalConvertOptions, KXRTexConvertOptions, kxrGetPS2PalConvertOptionsType, nullptr)
KXR_KIND(GCPalConvertOptions, KXRTexConvertOptions, kxrGetGCPalConvertOptionsType, nullptr)
KXR_KIND(PSPPalConvertOptions, KXRTexConvertOptions, kxrGetPSPPalConvertOptionsType, nullptr)
KXR_KIND(QLPalConvertOptions, KXRTexConvertOptions, kxrGetQLPalConvertOptionsType, nullptr)
KXR_KIND(ZQRBaseExportOptions, KXRBaseExportOptions, kxrGetKXRBaseExportOptionsType, "ZQRBaseExportOptions")
KXR_KIND(PS2BaseExportOptions, KXRBaseExportOptions, kxrGetKXRBaseExportOptionsType, "PS2BaseExportOptions")
KXR_KIND(GCBaseExportOptions, KXRBaseExportOptions, kxrGetKXRBaseExportOptionsType, "GCBaseExportOptions")
KXR_KIND(XboxBaseExportOptions, KXRBaseExportOptions, kxrGetKXRBaseExportOptionsType, "XboxBaseExportOptions")
KXR_KIND(QVBaseExportOptions, KXRBaseExportOptions, kxrGetKXRBaseExportOptionsType, "QVBaseExportOptions")
KXR_KIND(PSPBaseExportOptions, KXRBaseExportOptions, kxrGetKXRBaseExportOptionsType, "PSPBaseExportOptions")
KXR_KIND(MQ12BaseExportOptions, KXRBaseExportOptions, kxrGetKXRBaseExportOptionsType, "MQ12BaseExportOptions")
KXR_KIND(DXG20BaseExportOptions, KXRBaseExportOptions, kxrGetKXRBaseExportOptionsType, "DXG20BaseExportOptions")
KXR_KIND(PS3BaseExportOptions, KXRBaseExportOptions, kxrGetKXRBaseExportOptionsType, "PS3BaseExportOptions")
KXR_KIND(X360BaseExportOptions, KXRBaseExportOptions, kxrGetKXRBaseExportOptionsType, "X360BaseExportOptions")
KXR_KIND(GLES11BaseExportOptions, KXRBaseExportOptions, kxrGetKXRBaseExportOptionsType, "GLES11BaseExportOptions")
KXR_KIND(KXGCMaterialAttributePreset, KXRMaterialAttributePreset, kxrGetKXGCMaterialAttributePresetType, nullptr)
KXR_KIND(KXPS2MaterialAttributePreset, KXRMaterialAttributePreset, kxrGetKXPS2MaterialAttributePresetType, nullptr)
KXR_KIND(KXXBMaterialAttributePreset, KXRMaterialAttributePreset, kxrGetKXXBMaterialAttributePresetType, nullptr)
#undef KXR_KIND

// The init functions the common table lacks.
KxrOptions* kxrInitPSPPalConvertOptions(KxrOptions* list) {
    return kxrInitKxrOptions(list, kxrGetPSPPalConvertOptionsType);
}
KxrOptions* kxrInitKXRBaseExportOptions(KxrOptions* list) {
    return kxrInitKxrOptions(list, kxrGetKXRBaseExportOptionsType);
}
KxrOptions* kxrInitKXGCMaterialAttributePreset(KxrOptions* list) { return kxrInitKxrOptions(list, kxrGetKXGCMaterialAttributePresetType); }
KxrOptions* kxrInitKXPS2MaterialAttributePreset(KxrOptions* list) { return kxrInitKxrOptions(list, kxrGetKXPS2MaterialAttributePresetType); }
KxrOptions* kxrInitKXXBMaterialAttributePreset(KxrOptions* list) { return kxrInitKxrOptions(list, kxrGetKXXBMaterialAttributePresetType); }

}  // extern "C"
