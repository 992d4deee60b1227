// The Maya scene layer's benchmark scenes as fixture text, built in code:
// many small transforms with meshes, and one big mesh. Shared by the
// benchmark and the digest that shows a change keeps the built tables.
#pragma once

#include <string>
#include <vector>

namespace kxbench {

// Also the number of member lists in ManyTransforms; BigMesh has four shading groups of its own.
inline constexpr int kShaders = 50;

// `transforms` transforms in groups of four: a top transform with a mesh
// transform and two empty ones below; every mesh is a cube in one of 50
// shading groups.
inline std::string ManyTransforms(int transforms) {
  // Integer division drops a remainder: 10 transforms give 2 groups, so 8 transforms are written.
  int groups = transforms / 4;
  std::string nodes, connections;
  std::vector<std::string> members(kShaders);
  // The separator goes in front of every entry but the first, because JSON allows no trailing
  // comma.
  auto add = [&](const std::string& entry) { nodes += (nodes.empty() ? "" : ",\n") + entry; };
  // Holds the complete value of the "mesh" key, closing brace included. Each group's mesh node
  // gets its own copy of this text, so the result grows with the number of groups.
  const std::string cube =
      "{\"points\": [[-1,-1,1],[1,-1,1],[-1,1,1],[1,1,1],[-1,1,-1],[1,1,-1],[-1,-1,-1],[1,-1,-1]], "
      "\"faces\": [[0,1,3,2],[2,3,5,4],[4,5,7,6],[6,7,1,0],[1,7,5,3],[6,0,2,4]], "
      "\"uvSets\": [{\"name\": \"map1\", \"uvs\": [[0,0],[1,0],[1,1],[0,1]], "
      "\"ids\": [[0,1,2,3],[0,1,2,3],[0,1,2,3],[0,1,2,3],[0,1,2,3],[0,1,2,3]]}]}";
  for (int g = 0; g < groups; ++g) {
    std::string id = std::to_string(g);
    add("{\"name\": \"g" + id + "\", \"type\": \"transform\", \"attributes\": {\"translate\": [" + id + ", 0, 0]}}");
    add("{\"name\": \"a" + id + "\", \"type\": \"transform\", \"parents\": [\"g" + id + "\"]}");
    add("{\"name\": \"m" + id + "\", \"type\": \"mesh\", \"parents\": [\"a" + id + "\"], \"mesh\": " + cube + "}");
    add("{\"name\": \"b" + id + "\", \"type\": \"transform\", \"parents\": [\"g" + id + "\"]}");
    add("{\"name\": \"c" + id + "\", \"type\": \"transform\", \"parents\": [\"g" + id + "\"]}");
    // Meshes are dealt out in turn: groups 0, 50 and 100 all go to list 0. Members are named by
    // full path, such as |g50|a50|m50. With fewer than 50 groups the later lists stay empty and
    // their shading groups are written with no members.
    std::string& list = members[g % kShaders];
    list += (list.empty() ? "\"|g" : ", \"|g") + id + "|a" + id + "|m" + id + "\"";
  }
  // Runs after the group loop because each shading group's node carries its finished member list.
  for (int s = 0; s < kShaders; ++s) {
    std::string id = std::to_string(s);
    add("{\"name\": \"mat" + id + "\", \"type\": \"blinn\", \"attributes\": {\"outColor\": [0, 0, 0]}}");
    add("{\"name\": \"sg" + id + "\", \"type\": \"shadingEngine\", \"attributes\": {\"surfaceShader\": [0, 0, 0]}, "
        "\"members\": [" + members[s] + "]}");
    connections += (connections.empty() ? "" : ",\n") + ("[\"mat" + id + ".outColor\", \"sg" + id + ".surfaceShader\"]");
  }
  return "{\"nodes\": [\n" + nodes + "\n],\n\"connections\": [\n" + connections + "\n]}\n";
}

// One mesh of `faces` triangles on a grid, in four shading groups over
// quarters of its faces, with two UV sets.
inline std::string BigMesh(int faces) {
  // Finds the smallest square of cells that can hold the faces at two per cell. For 1000 faces, 22
  // cells a side give only 968, so it stops at 23, which gives 1058.
  int cells = 1;
  while (2 * cells * cells < faces) ++cells;
  int side = cells + 1;
  std::string points, uvs, triangles, ids1, ids2;
  // The cast comes before the multiplication so that the product is computed in size_t rather than
  // int.
  points.reserve(static_cast<size_t>(side) * side * 16);
  // Point (i, j) gets index i * side + j, which the face loop relies on. UVs are appended in the
  // same order, so a UV's index equals its point's. All points are written, even those that no
  // face reaches when the last cells stay unused.
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      std::string x = std::to_string(i), z = std::to_string(j);
      points += (points.empty() ? "[" : ",[") + x + ",0," + z + "]";
      uvs += (uvs.empty() ? "[" : ",[") + x + "," + z + "]";
    }
  int made = 0;
  // Each of the three loops tests made, so the mesh stops at exactly the requested count, even
  // halfway through a cell when that count is odd.
  for (int i = 0; i < cells && made < faces; ++i)
    for (int j = 0; j < cells && made < faces; ++j) {
      // With 23 cells, side is 24 and the first cell has a = 0, b = 24, c = 25, d = 1. Its
      // triangles are (0, 24, 25) and (0, 25, 1), sharing the diagonal from a to c.
      int a = i * side + j, b = a + side, c = b + 1, d = a + 1;
      for (int t = 0; t < 2 && made < faces; ++t, ++made) {
        std::string face = t == 0 ? std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c)
                                  : std::to_string(a) + "," + std::to_string(c) + "," + std::to_string(d);
        triangles += (triangles.empty() ? "[" : ",[") + face + "]";
        // The first UV set can reuse the face text as its ids because points and UVs share their
        // numbering.
        ids1 += (ids1.empty() ? "[" : ",[") + face + "]";
        // The second set has a single UV, so every corner refers to id 0.
        ids2 += (ids2.empty() ? "[0,0,0]" : ",[0,0,0]");
      }
    }
  std::string nodes = "{\"name\": \"grid\", \"type\": \"transform\"},\n"
                      "{\"name\": \"gridShape\", \"type\": \"mesh\", \"parents\": [\"grid\"], \"mesh\": {"
                      "\"points\": [" + points + "], \"faces\": [" + triangles + "], "
                      "\"uvSets\": [{\"name\": \"map1\", \"uvs\": [" + uvs + "], \"ids\": [" + ids1 + "]}, "
                      "{\"name\": \"flat\", \"uvs\": [[0.5,0.5]], \"ids\": [" + ids2 + "]}]}}";
  std::string connections;
  int quarter = made / 4;
  for (int s = 0; s < 4; ++s) {
    std::string id = std::to_string(s);
    // Ranges include both ends, and the last group takes the remainder. For 1002 faces, quarter is
    // 250 and the ranges are 0:249, 250:499, 500:749 and 750:1001.
    int first = s * quarter, last = s == 3 ? made - 1 : first + quarter - 1;
    nodes += ",\n{\"name\": \"mat" + id + "\", \"type\": \"phong\", \"attributes\": {\"outColor\": [0, 0, 0]}}";
    nodes += ",\n{\"name\": \"sg" + id + "\", \"type\": \"shadingEngine\", \"attributes\": {\"surfaceShader\": [0, 0, 0]}, "
             "\"members\": [\"|grid|gridShape.f[" + std::to_string(first) + ":" + std::to_string(last) + "]\"]}";
    connections += (connections.empty() ? "" : ",\n") + ("[\"mat" + id + ".outColor\", \"sg" + id + ".surfaceShader\"]");
  }
  return "{\"nodes\": [\n" + nodes + "\n],\n\"connections\": [\n" + connections + "\n]}\n";
}

}  // namespace kxbench
