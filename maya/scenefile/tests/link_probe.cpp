// The builder as an exporter links it: the records, encoders and the
// builder, without the plug-in shell and without the converter.
#include <mth_material_attr.h>

#include <cstring>

namespace {

class SortKeySource : public MthAttrSource {
 public:
  bool GetInt(const char* name, int* value) const override {
    if (std::strcmp(name, "kxSortKey") != 0) return false;
    *value = 101;
    return true;
  }
  bool GetFloat(const char*, float*) const override { return false; }
  bool GetText(const char*, MString*) const override { return false; }
  bool GetTextNumber(const char*, int*) const override { return false; }
  bool CosinePowerHasFile() const override { return false; }
  bool PhongCosinePower(float*) const override { return false; }
};

}  // namespace

int main() {
  MaterialNameAttrBlock block;
  mthBuildMaterialNameAttr("mat", SortKeySource(), block, 0);
  return block.name == "mat__KsSk101__KgSk101__KxSk101__KqSk101__KuSk101" ? 0 : 1;
}
