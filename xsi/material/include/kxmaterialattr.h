// Material attribute properties of the XSI plug-in: one class per target
// keeps the target's material settings in a custom property on an XSI
// material, reads them into the target's name-attribute record and writes
// that record into the exported material's name as the target's tag.
//
// The exporter uses, per material and target, a freshly constructed object:
// `CKXMaterialQV` (the board's "__Kq" tag, built from the name tags first),
// then the `EncodeToName` of `CKXMaterialMQ12` ("__Km"), `CKXMaterialPS2`
// ("__Ks"), `CKXMaterialGC` ("__Kg"), `CKXMaterialXB` ("__Kx"),
// `CKXMaterialPSP` ("__Ku") and `CKXMaterialGLES11` ("__Ki"); or, for Pelta names,
// `CPeltaMaterial::EncodeToName` alone. The other operations are the editing
// side (defining parameters, writing records back, enable states).
//
// Names are growable byte strings (Shift_JIS, as the scene keeps them).
// Single-threaded: XSI's command thread.
#pragma once

#include <xsi/scene.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kxnametag.h"

// ---- editor identity -------------------------------------------------------

// "Core Version 0.34.00", and each target's version text: title, " Version ",
// version, " (", the core version, ")". Built when the plug-in is loaded.
extern const XSI::CString g_KXMaterialCoreVersion;
extern const XSI::CString g_KXEditorVersionQV;
extern const XSI::CString g_KXEditorVersionMQ12;
extern const XSI::CString g_KXEditorVersionPS2;
extern const XSI::CString g_KXEditorVersionGC;
extern const XSI::CString g_KXEditorVersionXB;
extern const XSI::CString g_KXEditorVersionPSP;
extern const XSI::CString g_KXEditorVersionGLES11;
extern const XSI::CString g_KXEditorVersionPelta;

// Names of the 12 board editor maps, map 1 first ("BaseMap" ... "EnvironmentMap").
extern const wchar_t* const g_KXMaterialMapNamesQV[12];

// ---- holders ---------------------------------------------------------------

// A target's editor record and per-map editor records.
class XSI_MaterialAttribute {
 public:
  virtual ~XSI_MaterialAttribute() = default;
  // Plain byte copies into the editor record and the editor maps; never
  // more than the block holds.
  virtual void CopyRecord(const void* source, size_t bytes);
  virtual void CopyMaps(const void* source, size_t bytes);

  void* Record() { return record_; }
  void* Maps() { return maps_; }
  int32_t GetMapCount() const { return mapCount_; }

 protected:
  explicit XSI_MaterialAttribute(int32_t mapCount) : mapCount_(mapCount) {}
  XSI_MaterialAttribute(const XSI_MaterialAttribute&) = delete;
  XSI_MaterialAttribute& operator=(const XSI_MaterialAttribute&) = delete;
  void Bind(void* record, size_t recordBytes, void* maps, size_t mapBytes) {
    record_ = record, recordBytes_ = recordBytes, maps_ = maps, mapBytes_ = mapBytes;
  }

 private:
  void* record_ = nullptr;
  size_t recordBytes_ = 0;
  void* maps_ = nullptr;
  size_t mapBytes_ = 0;
  int32_t mapCount_;
};

// Holder of one record type and its map type, the maps copied from the
// record's defaults by the target's holder.
template <class RecordType, class MapType>
class XSI_MaterialAttributeOf : public XSI_MaterialAttribute {
 public:
  RecordType record{};
  std::vector<MapType> maps;

 protected:
  explicit XSI_MaterialAttributeOf(int32_t mapCount)
      : XSI_MaterialAttribute(mapCount), maps(static_cast<size_t>(mapCount)) {
    Bind(&record, sizeof record, maps.data(), maps.size() * sizeof(MapType));
  }
};

struct XSI_MaterialAttribute_QV : XSI_MaterialAttributeOf<KXMaterialNameAttr, KXMaterialNameAttrTexture> {
  XSI_MaterialAttribute_QV();
};
struct XSI_MaterialAttribute_MQ12 : XSI_MaterialAttributeOf<KXMq12MaterialNameAttr, KXMq12MaterialNameAttrTexture> {
  XSI_MaterialAttribute_MQ12();
};
struct XSI_MaterialAttribute_GLES11
    : XSI_MaterialAttributeOf<KXGles11MaterialNameAttr, KXGles11MaterialNameAttrTexture> {
  XSI_MaterialAttribute_GLES11();
};
struct XSI_MaterialAttribute_PS2 : XSI_MaterialAttributeOf<KXPs2MaterialNameAttr, KXPs2MaterialNameAttrTexture> {
  XSI_MaterialAttribute_PS2();
};
struct XSI_MaterialAttribute_GC : XSI_MaterialAttributeOf<KXGcMaterialNameAttr, KXGcMaterialNameAttrTexture> {
  XSI_MaterialAttribute_GC();
};
struct XSI_MaterialAttribute_XB : XSI_MaterialAttributeOf<KXXboxMaterialNameAttr, KXXboxTexAttr> {
  XSI_MaterialAttribute_XB();
};
// The PSP's maps are its texture parts; its two layers are kept beside them.
struct XSI_MaterialAttribute_PSP : XSI_MaterialAttributeOf<KXPspMaterialNameAttr, KXPspTexAttr> {
  XSI_MaterialAttribute_PSP();
  // Never more than the two layers hold.
  virtual void CopyLayers(const void* source, size_t bytes);
  KXPspLayerAttr layers[KX_PSP_NAME_ATTR_PASSES];
  int32_t layerCount = KX_PSP_NAME_ATTR_PASSES;
};

// ---- the family's base -----------------------------------------------------

class CKXMaterialBase {
 public:
  CKXMaterialBase();
  virtual ~CKXMaterialBase() = default;
  CKXMaterialBase(const CKXMaterialBase&) = delete;
  CKXMaterialBase& operator=(const CKXMaterialBase&) = delete;

  // Adds every missing parameter, then writes this object's records into
  // all of them (PutToProperty).
  virtual void DefineParameters(XSI::CustomProperty property) = 0;
  virtual void DefineCollectedProperties();
  virtual void PutNameAttribute(XSI::CustomProperty property) = 0;
  virtual void PutMapNameAttribute(XSI::CustomProperty property, int map) = 0;
  virtual void PutAllNameAttributes(XSI::CustomProperty property) = 0;
  virtual void OnNameAttributeChanged(XSI::Parameter parameter) = 0;
  virtual void OnMapNameAttributeChanged(XSI::Parameter parameter, int map) = 0;
  virtual void PutRecordParameters(XSI::CustomProperty property) = 0;
  virtual void PutMapParameters(XSI::CustomProperty property, int map) = 0;
  virtual void PutToMaterial(XSI::Material material);
  virtual void PutToProperty(XSI::CustomProperty property);
  virtual void UpdateParameterStates(XSI::CustomProperty property) = 0;
  virtual void CopyRecordFromProperty(XSI::CustomProperty property) = 0;
  virtual void CopyMapFromProperty(XSI::CustomProperty property, int map) = 0;
  // The number of codes read from the target's tag in `name`.
  virtual int DecodeFromName(const char* name) = 0;
  // Parameters the property lacks keep the record's value.
  virtual void ReadFromProperty(XSI::CustomProperty property) = 0;
  virtual void ReadFromSceneItem(XSI::SceneItem item);
  virtual int32_t GetMapCount();
  virtual void CollectProperties(XSI::CRefArray items);
  // Full names of the collected properties joined by ",".
  virtual XSI::CString GetCollectedNames();
  virtual void EnsurePropertyOnMaterial(XSI::Material material, XSI::CustomProperty source);
  virtual void CopyParameterValues(XSI::ProjectItem destination, XSI::CParameterRefArray source);
  virtual bool IsOwnProperty(XSI::SIObject object);
  // The first custom property (class id 61) of this target's type; `out` is
  // untouched when there is none.
  virtual bool FindPropertyOnSceneItem(XSI::SceneItem item, XSI::CustomProperty& out);
  virtual bool FindPropertyOnMaterial(XSI::Material material, XSI::CustomProperty& out);
  virtual long CollectPropertiesRecursive(XSI::CRefArray items);
  virtual XSI::CStatus AddPropertyToMaterial(XSI::Material material, XSI::CustomProperty& out);
  virtual void DeleteObject(XSI::SIObject object);

  // Shift_JIS bytes of a wide text, whole; empty for an empty text.
  static std::string ToAnsiText(const XSI::CString& text);
  // Shift_JIS bytes to wide text; an empty input leaves `out` unchanged.
  static void FromAnsiText(const char* text, XSI::CString& out);
  void SetParameterEnabled(XSI::CustomProperty property, const XSI::CString& scriptName, bool enabled);
  XSI::CValue ReadParameter(XSI::CustomProperty property, const XSI::CString& scriptName);
  // Converts to the parameter's own type and stores; false for a missing
  // parameter or one of another value type.
  bool WriteParameter(XSI::CustomProperty property, const XSI::CString& scriptName, const XSI::CValue& value);
  bool WriteParameterULong(XSI::CustomProperty property, const XSI::CString& scriptName, uint32_t value);
  bool WriteParameterLong(XSI::CustomProperty property, const XSI::CString& scriptName, int32_t value);
  bool WriteParameterFloat(XSI::CustomProperty property, const XSI::CString& scriptName, float value);
  // Adds the parameter only when the property has none of that script name.
  XSI::CStatus AddPlainParameter(XSI::CustomProperty property, const XSI::CString& scriptName,
                                 XSI::siValueType type, long capabilities, const XSI::CString& displayName,
                                 const XSI::CString& description, const XSI::CValue& defaultValue,
                                 XSI::Parameter& out);
  XSI::CStatus AddRangedParameter(XSI::CustomProperty property, const XSI::CString& scriptName,
                                  XSI::siValueType type, long capabilities, const XSI::CString& displayName,
                                  const XSI::CString& description, const XSI::CValue& defaultValue,
                                  const XSI::CValue& minimum, const XSI::CValue& maximum,
                                  const XSI::CValue& suggestedMinimum, const XSI::CValue& suggestedMaximum,
                                  XSI::Parameter& out);

  const XSI::CString& GetPropertyName() const { return m_propertyName; }

 protected:
  XSI::CString m_propertyName;
  XSI::CRefArray m_collected;
  XSI_MaterialAttribute* m_holder = nullptr;  // the target's holder; none for Pelta
};

// ---- targets whose maps are the record's texture parts -------------------

// The operations such targets share, over the record type `Record` (a
// material part, then its texture parts), its texture part `Map` and the
// target's holder. The target class `Derived` brings its parameter
// definitions and enable rules; the rest comes from its row tables and
// codec (param_table.h).
template <class Derived, class Record, class Map, class Holder>
class CKXMaterialMapped : public CKXMaterialBase {
 public:
  // The texts, the material rows, then per map its text and rows.
  void DefineParameters(XSI::CustomProperty property) override;
  void PutNameAttribute(XSI::CustomProperty property) override;
  void PutMapNameAttribute(XSI::CustomProperty property, int map) override;
  void PutAllNameAttributes(XSI::CustomProperty property) override;
  void OnNameAttributeChanged(XSI::Parameter parameter) override;
  void OnMapNameAttributeChanged(XSI::Parameter parameter, int map) override;
  void PutRecordParameters(XSI::CustomProperty property) override;
  void PutMapParameters(XSI::CustomProperty property, int map) override;
  void CopyRecordFromProperty(XSI::CustomProperty property) override;
  void CopyMapFromProperty(XSI::CustomProperty property, int map) override;
  int DecodeFromName(const char* name) override;
  void ReadFromProperty(XSI::CustomProperty property) override;

  // The property's values into the name record (maps as texture parts).
  void LoadNameRecord(XSI::CustomProperty property);
  // The export: without the property the name is unchanged; otherwise the
  // property's values, under the values the name's own tag sets off their
  // defaults, become the name's tag. Values the tag cannot carry are named
  // in a warning.
  void EncodeToName(XSI::Material material, std::string& name);

  const Record& NameRecord() const { return m_name; }
  Record& EditorRecord() { return m_attr.record; }
  Map* GetEditorMap(int index);

 protected:
  CKXMaterialMapped();

  Holder m_attr;
  Record m_name;
};

// ---- Torveline board ("KXMaterialQV", "__Kq") ------------------------------

class CKXMaterialQV : public CKXMaterialBase {
 public:
  CKXMaterialQV();

  void DefineParameters(XSI::CustomProperty property) override;
  void PutNameAttribute(XSI::CustomProperty property) override;
  void PutMapNameAttribute(XSI::CustomProperty property, int map) override;
  void PutAllNameAttributes(XSI::CustomProperty property) override;
  void OnNameAttributeChanged(XSI::Parameter parameter) override;
  void OnMapNameAttributeChanged(XSI::Parameter parameter, int map) override;
  void PutRecordParameters(XSI::CustomProperty property) override;
  void PutMapParameters(XSI::CustomProperty property, int map) override;
  void UpdateParameterStates(XSI::CustomProperty property) override;
  void CopyRecordFromProperty(XSI::CustomProperty property) override;
  void CopyMapFromProperty(XSI::CustomProperty property, int map) override;
  int DecodeFromName(const char* name) override;
  void ReadFromProperty(XSI::CustomProperty property) override;

  void ReadFromMaterial(XSI::Material material);
  // Replaces the name's "__Kq" tags by the name record's; nothing appended
  // for a record at its defaults. With a material name, each value the tag
  // cannot carry is named in a warning.
  int EncodeToName(std::string& name, const XSI::CString& material = XSI::CString());
  bool IsDefault() const;
  KXMaterialNameAttrTexture* GetEditorMap(int index);
  KXMaterialNameAttrTexture* GetMapRecord(int index);
  void SetMapRecord(const KXMaterialNameAttrTexture* source, int index);
  // This object's editor material part over `other`'s name record (values
  // off their defaults only).
  void MergeRecordInto(CKXMaterialQV& other);

  const KXMaterialNameAttr& NameRecord() const { return m_name; }
  KXMaterialNameAttr& EditorRecord() { return m_attr.record; }

 private:
  XSI_MaterialAttribute_QV m_attr;
  KXMaterialNameAttr m_name;
};

void MergeMaterialPartQV(const KXMaterialNameAttr* source, KXMaterialNameAttr* destination);
void MergeMapRecordQV(const KXMaterialNameAttrTexture* source, KXMaterialNameAttrTexture* destination);
void RemoveMaterialNameTagQV(std::string& name);

// ---- MQ12 ("KXMaterialMQ12", "__Km") ---------------------------------------

// Each target's source instantiates its operations after its description
// (mapped_target.h); no other source may, lacking that description.
class CKXMaterialMQ12;
extern template class CKXMaterialMapped<CKXMaterialMQ12, KXMq12MaterialNameAttr, KXMq12MaterialNameAttrTexture, XSI_MaterialAttribute_MQ12>;

class CKXMaterialMQ12 : public CKXMaterialMapped<CKXMaterialMQ12, KXMq12MaterialNameAttr, KXMq12MaterialNameAttrTexture, XSI_MaterialAttribute_MQ12> {
 public:
  CKXMaterialMQ12();

  void UpdateParameterStates(XSI::CustomProperty property) override;
};

// ---- PlayStation 2 ("KXMaterialPS2", "__Ks") -------------------------------

// The blend types 1 to 28 over the five blend words (A, B, C, fixed value,
// D) of a texture part. Setting type 0 or an unknown type changes nothing;
// the types that blend by a free fixed value keep the part's. Getting gives
// 0 when no type matches.
void kxSetPs2AlphaBlendType(int32_t* blendWords, int32_t type);
void kxGetPs2AlphaBlendType(int32_t* type, const int32_t* blendWords);

class CKXMaterialPS2;
extern template class CKXMaterialMapped<CKXMaterialPS2, KXPs2MaterialNameAttr, KXPs2MaterialNameAttrTexture, XSI_MaterialAttribute_PS2>;

class CKXMaterialPS2 : public CKXMaterialMapped<CKXMaterialPS2, KXPs2MaterialNameAttr, KXPs2MaterialNameAttrTexture, XSI_MaterialAttribute_PS2> {
 public:
  CKXMaterialPS2();

  void DefineParameters(XSI::CustomProperty property) override;
  void UpdateParameterStates(XSI::CustomProperty property) override;
  // Also shows the blend type of the map's blend words.
  void PutMapParameters(XSI::CustomProperty property, int map) override;
};

// Words of `source` off their defaults over `destination`.
void MergePs2NameRecord(const KXPs2MaterialNameAttr* source, KXPs2MaterialNameAttr* destination);

// ---- GameCube ("KXMaterialGC", "__Kg") -------------------------------------

class CKXMaterialGC;
extern template class CKXMaterialMapped<CKXMaterialGC, KXGcMaterialNameAttr, KXGcMaterialNameAttrTexture, XSI_MaterialAttribute_GC>;

class CKXMaterialGC : public CKXMaterialMapped<CKXMaterialGC, KXGcMaterialNameAttr, KXGcMaterialNameAttrTexture, XSI_MaterialAttribute_GC> {
 public:
  CKXMaterialGC();

  void UpdateParameterStates(XSI::CustomProperty property) override;
};

void MergeGcNameRecord(const KXGcMaterialNameAttr* source, KXGcMaterialNameAttr* destination);

// ---- Xbox ("KXMaterialXB", "__Kx") -----------------------------------------

class CKXMaterialXB;
extern template class CKXMaterialMapped<CKXMaterialXB, KXXboxMaterialNameAttr, KXXboxTexAttr, XSI_MaterialAttribute_XB>;

class CKXMaterialXB : public CKXMaterialMapped<CKXMaterialXB, KXXboxMaterialNameAttr, KXXboxTexAttr, XSI_MaterialAttribute_XB> {
 public:
  CKXMaterialXB();

  void UpdateParameterStates(XSI::CustomProperty property) override;
};

// The level-of-detail bias is compared as a float.
void MergeXboxNameRecord(const KXXboxMaterialNameAttr* source, KXXboxMaterialNameAttr* destination);

// ---- PSP ("KXMaterialPSP", "__Ku") -----------------------------------------

// Maps 0 and 1 are the two layers, 2 and 3 the two texture maps.

class CKXMaterialPSP : public CKXMaterialBase {
 public:
  CKXMaterialPSP();

  void DefineParameters(XSI::CustomProperty property) override;
  void PutNameAttribute(XSI::CustomProperty property) override;
  void PutMapNameAttribute(XSI::CustomProperty property, int map) override;
  void PutAllNameAttributes(XSI::CustomProperty property) override;
  void OnNameAttributeChanged(XSI::Parameter parameter) override;
  void OnMapNameAttributeChanged(XSI::Parameter parameter, int map) override;
  void PutRecordParameters(XSI::CustomProperty property) override;
  void PutMapParameters(XSI::CustomProperty property, int map) override;
  void UpdateParameterStates(XSI::CustomProperty property) override;
  void CopyRecordFromProperty(XSI::CustomProperty property) override;
  void CopyMapFromProperty(XSI::CustomProperty property, int map) override;
  int DecodeFromName(const char* name) override;
  void ReadFromProperty(XSI::CustomProperty property) override;
  int32_t GetMapCount() override;

  // The property's values into the name record (maps as texture parts).
  void LoadNameRecord(XSI::CustomProperty property);
  // The export: without the property the name is unchanged; otherwise the
  // property's values, under the values the name's own "__Ku" tag sets off
  // their defaults, become the name's tag. Values the tag cannot carry are
  // named in a warning.
  void EncodeToName(XSI::Material material, std::string& name);

  const KXPspMaterialNameAttr& NameRecord() const { return m_name; }
  KXPspMaterialNameAttr& EditorRecord() { return m_attr.record; }
  KXPspTexAttr* GetEditorMap(int index);
  KXPspLayerAttr* GetLayer(int index);

 private:
  XSI_MaterialAttribute_PSP m_attr;
  KXPspMaterialNameAttr m_name;
};

// Layers against their own layer's defaults, floats as floats.
void MergePspNameRecord(const KXPspMaterialNameAttr* source, KXPspMaterialNameAttr* destination);

// ---- OpenGL ES 1.1 ("KXMaterialGLES11", "__Ki") ----------------------------

class CKXMaterialGLES11 : public CKXMaterialBase {
 public:
  CKXMaterialGLES11();

  void DefineParameters(XSI::CustomProperty property) override;
  void PutNameAttribute(XSI::CustomProperty property) override;
  void PutMapNameAttribute(XSI::CustomProperty property, int map) override;
  void PutAllNameAttributes(XSI::CustomProperty property) override;
  void OnNameAttributeChanged(XSI::Parameter parameter) override;
  void OnMapNameAttributeChanged(XSI::Parameter parameter, int map) override;
  void PutRecordParameters(XSI::CustomProperty property) override;
  void PutMapParameters(XSI::CustomProperty property, int map) override;
  void UpdateParameterStates(XSI::CustomProperty property) override;
  void CopyRecordFromProperty(XSI::CustomProperty property) override;
  void CopyMapFromProperty(XSI::CustomProperty property, int map) override;
  int DecodeFromName(const char* name) override;
  void ReadFromProperty(XSI::CustomProperty property) override;

  // False, doing nothing, for a null record.
  bool LoadNameRecord(XSI::CustomProperty property, KXGles11MaterialNameAttr* record);
  int EncodeNameRecord(std::string& name);
  // The export: without the property the name is unchanged; otherwise its
  // "__Ki" tag is replaced whole by the property's values.
  void EncodeToName(XSI::Material material, std::string& name);

  const KXGles11MaterialNameAttr& NameRecord() const { return m_name; }
  KXGles11MaterialNameAttr& EditorRecord() { return m_attr.record; }
  KXGles11MaterialNameAttrTexture* GetEditorMap(int index);

 private:
  XSI_MaterialAttribute_GLES11 m_attr;
  KXGles11MaterialNameAttr m_name;
};

// ---- Pelta ("PeltaMaterial", code prefix) ----------------------------------

// One word per parameter, in parameter order (see PeltaParameterNames).
struct PeltaMaterialNameAttr {
  int32_t word[26];
};

void InitPeltaMaterialNameAttr(PeltaMaterialNameAttr* record);
// The code string, "_" and the name without an old code prefix. 1, or 0
// for a null record.
int EncodePeltaMaterialName(std::string& name, const PeltaMaterialNameAttr* record);
// Defaults, then the codes before the text's first "_". 0 when an argument
// is missing or the text has no "_", else 1.
int DecodePeltaMaterialName(PeltaMaterialNameAttr* record, const char* text);
// The name has a "_" and starts with "A" and two digits 0 to 7.
bool HasPeltaCodePrefix(const char* name);
int QuantizePeltaMipmapAdjust(int value);
void MergePeltaNameRecord(const PeltaMaterialNameAttr* source, PeltaMaterialNameAttr* destination);

class CPeltaMaterial : public CKXMaterialBase {
 public:
  CPeltaMaterial();

  void DefineParameters(XSI::CustomProperty property) override;
  void PutNameAttribute(XSI::CustomProperty property) override;
  void PutMapNameAttribute(XSI::CustomProperty, int) override {}
  void PutAllNameAttributes(XSI::CustomProperty property) override;
  void OnNameAttributeChanged(XSI::Parameter parameter) override;
  void OnMapNameAttributeChanged(XSI::Parameter, int) override {}
  void PutRecordParameters(XSI::CustomProperty property) override;
  void PutMapParameters(XSI::CustomProperty, int) override {}
  void UpdateParameterStates(XSI::CustomProperty property) override;
  void CopyRecordFromProperty(XSI::CustomProperty) override {}
  void CopyMapFromProperty(XSI::CustomProperty, int) override {}
  int DecodeFromName(const char* name) override;
  void ReadFromProperty(XSI::CustomProperty property) override;

  // The export: without the property the name is unchanged; otherwise the
  // property's values, under the codes of the name's own prefix, become the
  // name's code prefix.
  void EncodeToName(XSI::Material material, std::string& name);

  const PeltaMaterialNameAttr& NameRecord() const { return m_name; }

 private:
  PeltaMaterialNameAttr m_name;
};
