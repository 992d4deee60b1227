// Node types that plug-ins register in the real host (the hardware shader
// nodes "hlslShader" and "cgfxShader"), known here by name, and the last
// value the image library was given for each control, for tests.
#include "image_io.h"

#include <maya/host.h>
#include <maya/mfn.h>

#include <cstring>
#include <map>

namespace kxmaya::detail {
namespace {

struct PluginNodeType {
  const char* typeName;
  MFn::Type kind;
};

constexpr PluginNodeType kPluginNodeTypes[] = {
    {"hlslShader", MFn::kPluginHwShaderNode},
    {"cgfxShader", MFn::kPluginHwShaderNode},
};

std::map<int, int>& Controls() {
  static std::map<int, int> controls;
  return controls;
}

}  // namespace

MFn::Type PluginNodeKind(const char* typeName) {
  for (const PluginNodeType& row : kPluginNodeTypes)
    if (std::strcmp(row.typeName, typeName) == 0) return row.kind;
  return MFn::kInvalid;
}

void NoteImageControl(int control, int value) { Controls()[control] = value; }

}  // namespace kxmaya::detail

namespace kxmaya {

int LastImageControl(int control) {
  auto found = detail::Controls().find(control);
  return found == detail::Controls().end() ? -1 : found->second;
}

}  // namespace kxmaya
