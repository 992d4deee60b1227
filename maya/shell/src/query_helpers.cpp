// Small helpers of the query functions: node names, the curve driving a
// plug, and lists of distinct texts.
#include "network.h"

#include <mth_shading.h>

MString mthGetNodeName(const MObject& node) {
  if (node.isNull()) return MString();
  return MFnDependencyNode(node).name();
}

bool mthGetPlugAnimCurve(const MPlug& plug, MObject& curve) {
  for (const MObject& source : mdt::Sources(plug))
    if (source.hasFn(MFn::kAnimCurve)) {
      curve = source;
      return true;
    }
  curve = MObject::kNullObj;
  return false;
}

int mthAppendUniqueString(const MString& text, MStringArray& list) {
  for (unsigned i = 0; i < list.length(); ++i)
    if (list[i] == text) return 0;
  list.append(text);
  return 1;
}
