// Walking the host's dependency graph from a plug.
#pragma once

#include <maya/graph.h>

#include <vector>

namespace mdt {

// The nodes feeding the plug, in connection order; none for a null plug.
inline std::vector<MObject> Sources(const MPlug& plug) {
  std::vector<MObject> out;
  MPlugArray sources;
  if (plug.isNull() || !plug.connectedTo(sources, true, false)) return out;
  out.reserve(sources.length());
  for (unsigned i = 0; i < sources.length(); ++i) out.push_back(sources[i].node());
  return out;
}

}  // namespace mdt
