// Reading a shader's kx attributes into record words: a missing attribute
// leaves the word as it was; per-slot names end in the slot's number.
#pragma once

#include <mth_material_attr.h>

#include <cstdint>
#include <string>

namespace mth {

class AttrReader {
 public:
  explicit AttrReader(const MthAttrSource& source) : source_(source) {}

  void Int(const char* name, int32_t* word) const;
  // The float's bits.
  void Float(const char* name, int32_t* word) const;
  void Float(const char* name, float* value) const;
  // Text read as a number: hexadecimal after "0x", else decimal.
  void Text(const char* name, int32_t* word) const;
  void Text(const char* name, MString* value) const;

  void Int(const char* base, int slot, int32_t* word) const { Int(Slot(base, slot).c_str(), word); }
  void Float(const char* base, int slot, int32_t* word) const { Float(Slot(base, slot).c_str(), word); }
  void Text(const char* base, int slot, int32_t* word) const { Text(Slot(base, slot).c_str(), word); }

  const MthAttrSource& source() const { return source_; }

 private:
  static std::string Slot(const char* base, int slot) { return base + std::to_string(slot); }
  const MthAttrSource& source_;
};

// The attributes of each target, in reading order.
void ReadPs2Attrs(const AttrReader& read, KXPs2MaterialNameAttr* ps2);
void ReadGcAttrs(const AttrReader& read, KXGcMaterialNameAttr* gc);
void ReadXboxAttrs(const AttrReader& read, KXXboxMaterialNameAttr* xbox);
void ReadBoardAttrs(const AttrReader& read, KXMaterialNameAttrMaterial* board);
void ReadPspAttrs(const AttrReader& read, KXPspMaterialNameAttr* psp);

}  // namespace mth
