// Geometry blocks of the JSON fixtures. Every index is checked against the
// array it points into, so the function sets never read past one.
#include "fixture_geometry.h"

#include <platform/codepage.h>

#include <cmath>

namespace kxmaya::detail {
namespace {

// Bounds what a fixture may make a host allocate for one shape.
constexpr size_t kMaxItems = 1u << 24;

// Builds the slash-separated location used in error messages: parent "points" and index 4 give
// "points/4". A literal 0 as the index would not compile, because 0 also converts to a null
// pointer and makes the two overloads ambiguous.
std::string At(const std::string& parent, size_t index) { return parent + "/" + std::to_string(index); }
std::string At(const std::string& parent, const char* key) { return parent + "/" + key; }

// The constant false result lets a caller report and leave in a single return statement. The text
// replaces whatever the error string held before.
bool Fail(std::string* error, const std::string& where, const std::string& what) {
  *error = where + ": " + what;
  return false;
}

// Reads an array of min to max finite numbers. The output is cleared first, so callers can reuse
// one buffer for many tuples, but a bad element leaves it holding the values read before it.
bool Numbers(const Json& v, const std::string& where, size_t min, size_t max, std::vector<double>* out,
             std::string* error) {
  if (!v.is_array() || v.size() < min || v.size() > max)
    return Fail(error, where,
                min == max ? "expected " + std::to_string(min) + " numbers"
                           : "expected " + std::to_string(min) + " to " + std::to_string(max) + " numbers");
  out->clear();
  for (size_t i = 0; i < v.size(); ++i) {
    // The error location includes the element index, so a bad third coordinate of point 7 ends in
    // "/7/2".
    if (!v[i].is_number() || !std::isfinite(v[i].get<double>())) return Fail(error, At(where, i), "expected a number");
    out->push_back(v[i].get<double>());
  }
  return true;
}

// Checks only the shape and length; the elements are left to the caller. A length of exactly
// kMaxItems still passes.
bool List(const Json& v, const std::string& where, std::string* error) {
  if (!v.is_array()) return Fail(error, where, "expected an array");
  if (v.size() > kMaxItems) return Fail(error, where, "too many items");
  return true;
}

// Accepts whole numbers in [low, size). With low = -1 and size = 4, the values -1 to 3 pass; with
// size = 0 only -1 does, so an empty array can still be paired with "no entry" ids.
bool Index(const Json& v, const std::string& where, int low, size_t size, const char* what, int* out,
           std::string* error) {
  if (!v.is_number_integer()) return Fail(error, where, "expected a whole number");
  long long i = v.get<long long>();
  // The size is cast to signed so that a negative index compares correctly. Compared as unsigned,
  // -1 would become a huge value and the low bound of -1 could not work.
  if (i < low || i >= static_cast<long long>(size))
    return Fail(error, where, std::string("index ") + std::to_string(i) + " outside the " + what);
  *out = static_cast<int>(i);
  return true;
}

// Rejects any key outside the allowed list, so a misspelled optional key is an error rather than a
// block that quietly goes missing. A key added to a reader has to be added to its list as well.
bool Keys(const Json& v, const std::string& where, std::initializer_list<const char*> allowed, std::string* error) {
  if (!v.is_object()) return Fail(error, where, "expected an object");
  for (const auto& item : v.items()) {
    bool known = false;
    for (const char* key : allowed) known = known || item.key() == key;
    if (!known) return Fail(error, At(where, item.key().c_str()), "unknown key");
  }
  return true;
}

// Per-face lists shaped like the faces, each id in [low, size).
bool FaceIds(const Json& v, const std::string& where, const MeshData& mesh, int low, size_t size, const char* what,
             std::vector<int>* out, std::string* error) {
  if (!List(v, where, error)) return false;
  // The faces must already be in mesh.counts, since both the number of lists and the length of
  // each one are compared with it.
  if (v.size() != mesh.counts.size()) return Fail(error, where, "expected one list per face");
  out->clear();
  for (size_t f = 0; f < v.size(); ++f) {
    std::string faceAt = At(where, f);
    if (!v[f].is_array() || v[f].size() != static_cast<size_t>(mesh.counts[f]))
      return Fail(error, faceAt, "expected one id per corner of the face");
    for (size_t c = 0; c < v[f].size(); ++c) {
      int id;
      if (!Index(v[f][c], At(faceAt, c), low, size, what, &id, error)) return false;
      // The ids are flattened in corner order, parallel to mesh.vertices. Faces of 3 and 4 corners
      // give 7 ids, and the second face starts at position 3.
      out->push_back(id);
    }
  }
  return true;
}

}  // namespace

// Error messages are UTF-8 while names are held in the host's code page 932. Text that does not
// convert is quoted with its bytes unchanged, so a message is still produced.
std::string Quoted(const std::string& hostText) {
  std::optional<std::string> utf8 = kxplat::Cp932ToUtf8(hostText);
  return "\"" + (utf8 ? *utf8 : hostText) + "\"";
}

// Appends to the mesh without clearing it, so it needs an empty one. The order of the blocks
// matters: faces are checked against the points, per-corner ids against the faces, and current set
// names against the sets. All keys are optional, but a failure midway leaves the mesh partly
// filled.
bool ReadMesh(const Json& v, const std::string& where, const TextConverter& text, MeshData* mesh,
              std::string* error) {
  if (!Keys(v, where,
            {"points", "faces", "normals", "normalIds", "uvSets", "currentUVSet", "colorSets", "currentColorSet"},
            error))
    return false;
  std::vector<double> numbers;
  if (v.contains("points")) {
    const Json& points = v["points"];
    std::string at = At(where, "points");
    if (!List(points, at, error)) return false;
    for (size_t i = 0; i < points.size(); ++i) {
      if (!Numbers(points[i], At(at, i), 3, 3, &numbers, error)) return false;
      mesh->points.push_back({numbers[0], numbers[1], numbers[2]});
    }
  }
  if (v.contains("faces")) {
    const Json& faces = v["faces"];
    std::string at = At(where, "faces");
    if (!List(faces, at, error)) return false;
    // Without a points block mesh->points is empty, so the first corner index of any face is
    // rejected.
    for (size_t f = 0; f < faces.size(); ++f) {
      std::string faceAt = At(at, f);
      if (!faces[f].is_array() || faces[f].size() < 3 || faces[f].size() > kMaxItems)
        return Fail(error, faceAt, "a face is a list of at least 3 point indices");
      for (size_t c = 0; c < faces[f].size(); ++c) {
        int point;
        if (!Index(faces[f][c], At(faceAt, c), 0, mesh->points.size(), "points", &point, error)) return false;
        mesh->vertices.push_back(point);
      }
      mesh->counts.push_back(static_cast<int>(faces[f].size()));
      // The earlier checks bound the number of faces and the size of one face, but not their
      // product. The running total is therefore checked after each face, which stops the growth
      // early.
      if (mesh->vertices.size() > kMaxItems) return Fail(error, faceAt, "too many face corners");
    }
  }
  // Either key alone is an error: ids would have nothing to point into, and normals would belong
  // to no corner.
  if (v.contains("normals") != v.contains("normalIds"))
    return Fail(error, where, "normals and normalIds come together");
  if (v.contains("normals")) {
    const Json& normals = v["normals"];
    std::string at = At(where, "normals");
    if (!List(normals, at, error)) return false;
    for (size_t i = 0; i < normals.size(); ++i) {
      if (!Numbers(normals[i], At(at, i), 3, 3, &numbers, error)) return false;
      mesh->normals.push_back({numbers[0], numbers[1], numbers[2]});
    }
    // The lower bound is 0 here, unlike in the UV and color sets, so once normals are given every
    // face corner must have one.
    if (!FaceIds(v["normalIds"], At(where, "normalIds"), *mesh, 0, mesh->normals.size(), "normals",
                 &mesh->normalIds, error))
      return false;
    // WriteMesh tests this flag to decide whether to write normals at all.
    mesh->givenNormals = true;
  }
  // Generic over the set type, so UV sets and color sets share it. Only sets already stored are
  // searched, which is why a set is checked before it is pushed. Names are compared in their
  // converted host form, and a UV set may share its name with a color set.
  auto names = [&](const std::string& name, const std::string& at, const auto& sets) {
    for (const auto& s : sets)
      if (s.name == name) return Fail(error, at, "a second set named " + Quoted(name));
    return !name.empty() || Fail(error, at, "a set needs a name");
  };
  if (v.contains("uvSets")) {
    const Json& sets = v["uvSets"];
    std::string at = At(where, "uvSets");
    if (!List(sets, at, error)) return false;
    for (size_t i = 0; i < sets.size(); ++i) {
      std::string setAt = At(at, i);
      if (!Keys(sets[i], setAt, {"name", "uvs", "ids"}, error)) return false;
      UVSet set;
      if (!sets[i].contains("name")) return Fail(error, setAt, "a set needs a name");
      if (!text(sets[i]["name"], At(setAt, "name"), &set.name) || !names(set.name, At(setAt, "name"), mesh->uvSets))
        return false;
      // The uvs are read before the ids because set.uvs.size() is the bound for them. A set
      // without uvs can only carry ids of -1.
      if (sets[i].contains("uvs")) {
        const Json& uvs = sets[i]["uvs"];
        if (!List(uvs, At(setAt, "uvs"), error)) return false;
        for (size_t k = 0; k < uvs.size(); ++k) {
          if (!Numbers(uvs[k], At(At(setAt, "uvs"), k), 2, 2, &numbers, error)) return false;
          set.uvs.push_back({static_cast<float>(numbers[0]), static_cast<float>(numbers[1])});
        }
      }
      if (sets[i].contains("ids")) {
        if (!FaceIds(sets[i]["ids"], At(setAt, "ids"), *mesh, -1, set.uvs.size(), "UVs", &set.ids, error))
          return false;
      } else {
        // A set without ids still gets one entry per face corner, all -1 for unassigned. The array
        // thus stays parallel to mesh->vertices, as PerFace needs when it writes the set.
        set.ids.assign(mesh->vertices.size(), -1);
      }
      mesh->uvSets.push_back(std::move(set));
    }
  }
  if (v.contains("colorSets")) {
    const Json& sets = v["colorSets"];
    std::string at = At(where, "colorSets");
    if (!List(sets, at, error)) return false;
    for (size_t i = 0; i < sets.size(); ++i) {
      std::string setAt = At(at, i);
      if (!Keys(sets[i], setAt, {"name", "colors", "ids"}, error)) return false;
      ColorSet set;
      if (!sets[i].contains("name")) return Fail(error, setAt, "a set needs a name");
      if (!text(sets[i]["name"], At(setAt, "name"), &set.name) ||
          !names(set.name, At(setAt, "name"), mesh->colorSets))
        return false;
      if (sets[i].contains("colors")) {
        const Json& colors = sets[i]["colors"];
        if (!List(colors, At(setAt, "colors"), error)) return false;
        for (size_t k = 0; k < colors.size(); ++k) {
          // Three numbers are a color with an alpha of 1, four give the alpha explicitly. Values
          // are only checked to be finite, not limited to 0 to 1.
          if (!Numbers(colors[k], At(At(setAt, "colors"), k), 3, 4, &numbers, error)) return false;
          set.colors.push_back({static_cast<float>(numbers[0]), static_cast<float>(numbers[1]),
                                static_cast<float>(numbers[2]), numbers.size() == 4 ? static_cast<float>(numbers[3]) : 1.0f});
        }
      }
      if (sets[i].contains("ids")) {
        if (!FaceIds(sets[i]["ids"], At(setAt, "ids"), *mesh, -1, set.colors.size(), "colors", &set.ids, error))
          return false;
      } else {
        set.ids.assign(mesh->vertices.size(), -1);
      }
      mesh->colorSets.push_back(std::move(set));
    }
  }
  // With no key the first set becomes current, and with no sets either the name is left as it was.
  // A key that is present must match a stored set, so naming one while there are no sets is an
  // error.
  auto current = [&](const char* key, const auto& sets, std::string* out) {
    if (!v.contains(key)) {
      if (!sets.empty()) *out = sets.front().name;
      return true;
    }
    if (!text(v[key], At(where, key), out)) return false;
    for (const auto& s : sets)
      if (s.name == *out) return true;
    return Fail(error, At(where, key), "no set named " + Quoted(*out));
  };
  if (!current("currentUVSet", mesh->uvSets, &mesh->currentUVSet) ||
      !current("currentColorSet", mesh->colorSets, &mesh->currentColorSet))
    return false;
  // Called once everything has been read and checked; every failing path returns before it.
  mesh->Finish();
  return true;
}

// Reads a surface or a curve, whose keys differ. The degree and the control points come before the
// knots because the knot count is computed from both. Like ReadMesh, it appends to its output and
// expects it empty.
bool ReadNurbs(const Json& v, const std::string& where, bool surface, NurbsData* nurbs, std::string* error) {
  if (!Keys(v, where, surface ? std::initializer_list<const char*>{"degree", "knotsU", "knotsV", "cvs"}
                              : std::initializer_list<const char*>{"degree", "knots", "cvs"},
            error))
    return false;
  std::vector<double> numbers;
  if (v.contains("degree")) {
    std::string at = At(where, "degree");
    if (surface) {
      if (!Numbers(v["degree"], at, 2, 2, &numbers, error)) return false;
    } else {
      if (!v["degree"].is_number_integer()) return Fail(error, at, "expected a whole number");
      numbers = {v["degree"].get<double>()};
    }
    // Surface degrees arrive as plain doubles, so fractions are caught here: 2.5 differs from its
    // floor of 2. An absent degree skips this block and keeps the value already in nurbs.
    for (double d : numbers)
      if (d != std::floor(d) || d < 1 || d > 7) return Fail(error, at, "a degree is 1 to 7");
    nurbs->degree = static_cast<int>(numbers[0]);
    if (surface) nurbs->degreeV = static_cast<int>(numbers[1]);
  }
  // Shares the numbers buffer with the degree code above, which has already copied its values out.
  // The fourth number is the weight, 1 when left out.
  auto point = [&](const Json& p, const std::string& at) {
    if (!Numbers(p, at, 3, 4, &numbers, error)) return false;
    if (numbers.size() == 4 && numbers[3] <= 0) return Fail(error, At(at, 3), "a weight is above 0");
    nurbs->cvs.push_back({numbers[0], numbers[1], numbers[2], numbers.size() == 4 ? numbers[3] : 1.0});
    return true;
  };
  if (v.contains("cvs")) {
    const Json& cvs = v["cvs"];
    std::string at = At(where, "cvs");
    if (!List(cvs, at, error)) return false;
    for (size_t i = 0; i < cvs.size(); ++i) {
      if (!surface) {
        if (!point(cvs[i], At(at, i))) return false;
        continue;
      }
      std::string rowAt = At(at, i);
      if (!List(cvs[i], rowAt, error)) return false;
      // cvsV holds the length of the previous row, and since every row had to match the one before
      // it, that is also the length of the first. Rows end up one after another in cvs: with 3
      // points per row, row 1 point 2 is element 5.
      if (i > 0 && cvs[i].size() != static_cast<size_t>(nurbs->cvsV))
        return Fail(error, rowAt, "every row holds as many points as the first");
      nurbs->cvsV = static_cast<int>(cvs[i].size());
      for (size_t k = 0; k < cvs[i].size(); ++k)
        if (!point(cvs[i][k], At(rowAt, k))) return false;
      if (nurbs->cvs.size() > kMaxItems) return Fail(error, rowAt, "too many points");
    }
    // A curve is stored as a single column: cvsU counts its points and cvsV is 1. If cvs is
    // absent, both counts keep the values they came in with.
    nurbs->cvsU = surface ? static_cast<int>(cvs.size()) : static_cast<int>(nurbs->cvs.size());
    if (!surface) nurbs->cvsV = 1;
  }
  // Knots: control points + degree - 1 per direction; clamped ones by default.
  auto knots = [&](const char* key, int cvs, int degree, std::vector<double>* out) {
    // With no control points the knot list must be empty too; the formula alone would ask for
    // degree - 1 knots.
    size_t wanted = cvs > 0 ? static_cast<size_t>(cvs + degree - 1) : 0;
    if (!v.contains(key)) {
      // For 5 points of degree 3 there are 7 knots: i - 2 runs from -2 to 4 and is clamped to 0
      // and 2, giving 0 0 0 1 2 2 2. The end values repeat degree times and the inner ones step by
      // 1.
      for (size_t i = 0; i < wanted; ++i)
        out->push_back(std::clamp(static_cast<double>(i) - degree + 1, 0.0, static_cast<double>(cvs - degree)));
      return true;
    }
    std::string at = At(where, key);
    if (!Numbers(v[key], at, wanted, wanted, out, error)) return false;
    // Equal neighbours are allowed, since repeated knots are valid and the default list has them
    // at both ends.
    for (size_t i = 1; i < out->size(); ++i)
      if ((*out)[i] < (*out)[i - 1]) return Fail(error, At(at, i), "knots never decrease");
    return true;
  };
  if (surface)
    return knots("knotsU", nurbs->cvsU, nurbs->degree, &nurbs->knots) &&
           knots("knotsV", nurbs->cvsV, nurbs->degreeV, &nurbs->knotsV);
  return knots("knots", nurbs->cvsU, nurbs->degree, &nurbs->knots);
}

// Resolves text such as "box.vtx[2:5]" to a node and its components. The node must exist already,
// and for components so must its mesh, because ranges are checked against it. A bad range fails
// after the node and path have been set.
bool ReadMember(const std::string& text, const std::string& where, SetMember* member, std::string* error) {
  Host& host = Host::Get();
  std::string name = text;
  // ".f[..]" faces, ".vtx[..]" points.
  size_t dot = text.rfind(".f[");
  // Length of the component prefix, 3 for ".f[" and 5 for ".vtx[". It locates the digits later and
  // also tells the two kinds apart.
  size_t open = 3;
  if (dot == std::string::npos) {
    dot = text.rfind(".vtx[");
    open = 5;
  }
  // True for any component suffix, points included; the next flag narrows it to points. Without a
  // closing bracket the whole text is taken as a node name.
  bool faces = dot != std::string::npos && !text.empty() && text.back() == ']';
  bool points = faces && open == 5;
  if (faces) name = text.substr(0, dot);
  // A leading bar means a full DAG path, which picks one particular instance. A plain name finds
  // the node itself, and a DAG node then gets the first of its paths.
  if (!name.empty() && name[0] == '|') {
    MDagPath path;
    if (!host.FindPath(name, &path)) return Fail(error, where, "no DAG path " + Quoted(name));
    member->path = Access::NodesOf(path);
    member->node = member->path.back();
  } else {
    member->node = host.FindNode(name);
    if (!member->node) return Fail(error, where, "no node named " + Quoted(name));
    if (KindHasFn(member->node->kind, MFn::kDagNode)) member->path = AllPaths(*member->node).front();
  }
  if (!faces) return true;
  if (!member->node->mesh) return Fail(error, where, "components of a node that is no mesh");
  // Cuts out the text between the brackets. For "box.vtx[2:5]" the dot is at 3 and the size is 12,
  // so 3 characters are taken from position 8: "2:5".
  std::string range = text.substr(dot + open, text.size() - dot - open - 1);
  size_t colon = range.find(':');
  // At most 9 digits keeps the value at or below 999999999, so std::stoll cannot overflow and the
  // later cast to int loses nothing. Signs and spaces are refused.
  auto number = [&](const std::string& digits, long long* out) {
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
      return false;
    *out = std::stoll(digits);
    return true;
  };
  long long first, last;
  // Without a colon, substr(0, npos) is the whole range and serves as both ends, so "[4]" means 4
  // to 4. Both ends are inclusive, and a reversed range such as "5:2" fails.
  if (!number(range.substr(0, colon), &first) ||
      !number(colon == std::string::npos ? range.substr(0, colon) : range.substr(colon + 1), &last) || last < first)
    return Fail(error, where, std::string("not a ") + (points ? "point" : "face") + " range: " + Quoted(text));
  // Since last is not below first, checking last alone bounds the whole range before anything is
  // pushed.
  if (points) {
    if (last >= static_cast<long long>(member->node->mesh->points.size()))
      return Fail(error, where, "point " + std::to_string(last) + " outside the mesh");
    for (long long v = first; v <= last; ++v) member->vertices.push_back(static_cast<int>(v));
    return true;
  }
  if (last >= static_cast<long long>(member->node->mesh->counts.size()))
    return Fail(error, where, "face " + std::to_string(last) + " outside the mesh");
  for (long long f = first; f <= last; ++f) member->faces.push_back(static_cast<int>(f));
  return true;
}

namespace {

Json Triple(const std::array<double, 3>& p) { return Json::array({p[0], p[1], p[2]}); }

// Undoes the flattening done by FaceIds: starts[f] is where the corners of face f begin in the
// flat list. The ids must hold one entry per corner of the whole mesh.
Json PerFace(const MeshData& mesh, const std::vector<int>& ids) {
  Json out = Json::array();
  for (size_t f = 0; f < mesh.counts.size(); ++f) {
    Json face = Json::array();
    for (int c = 0; c < mesh.counts[f]; ++c) face.push_back(ids[mesh.starts[f] + c]);
    out.push_back(std::move(face));
  }
  return out;
}

}  // namespace

// Writes the layout that ReadMesh accepts. Each set name goes through the out callback on its way
// into the JSON, including the current names, so that these still match the sets they refer to.
Json WriteMesh(const MeshData& mesh, const std::function<std::string(const std::string&)>& out) {
  Json v = Json::object();
  Json points = Json::array();
  for (const auto& p : mesh.points) points.push_back(Triple(p));
  v["points"] = std::move(points);
  v["faces"] = PerFace(mesh, mesh.vertices);
  if (mesh.givenNormals) {
    Json normals = Json::array();
    for (const auto& n : mesh.normals) normals.push_back(Triple(n));
    v["normals"] = std::move(normals);
    v["normalIds"] = PerFace(mesh, mesh.normalIds);
  }
  Json uvSets = Json::array();
  for (const UVSet& set : mesh.uvSets) {
    Json uvs = Json::array();
    for (const auto& uv : set.uvs) uvs.push_back(Json::array({uv[0], uv[1]}));
    uvSets.push_back({{"name", out(set.name)}, {"uvs", std::move(uvs)}, {"ids", PerFace(mesh, set.ids)}});
  }
  v["uvSets"] = std::move(uvSets);
  // An empty name is left out, because ReadMesh would look for a set with that name and fail.
  if (!mesh.currentUVSet.empty()) v["currentUVSet"] = out(mesh.currentUVSet);
  Json colorSets = Json::array();
  for (const ColorSet& set : mesh.colorSets) {
    Json colors = Json::array();
    for (const auto& c : set.colors) colors.push_back(Json::array({c[0], c[1], c[2], c[3]}));
    colorSets.push_back({{"name", out(set.name)}, {"colors", std::move(colors)}, {"ids", PerFace(mesh, set.ids)}});
  }
  v["colorSets"] = std::move(colorSets);
  if (!mesh.currentColorSet.empty()) v["currentColorSet"] = out(mesh.currentColorSet);
  return v;
}

Json WriteNurbs(const NurbsData& nurbs, bool surface) {
  Json v = Json::object();
  auto point = [](const std::array<double, 4>& p) { return Json::array({p[0], p[1], p[2], p[3]}); };
  Json cvs = Json::array();
  if (surface) {
    v["degree"] = Json::array({nurbs.degree, nurbs.degreeV});
    for (int u = 0; u < nurbs.cvsU; ++u) {
      Json row = Json::array();
      // Row-major, as ReadNurbs stores it: u picks the row and k the point within it. The product
      // is computed in size_t so that it cannot overflow int.
      for (int k = 0; k < nurbs.cvsV; ++k) row.push_back(point(nurbs.cvs[static_cast<size_t>(u) * nurbs.cvsV + k]));
      cvs.push_back(std::move(row));
    }
    v["knotsU"] = nurbs.knots;
    v["knotsV"] = nurbs.knotsV;
  } else {
    v["degree"] = nurbs.degree;
    for (const auto& p : nurbs.cvs) cvs.push_back(point(p));
    v["knots"] = nurbs.knots;
  }
  v["cvs"] = std::move(cvs);
  return v;
}

Json WriteMembers(const Node& set, const std::function<std::string(const std::string&)>& out) {
  Json members = Json::array();
  // Members whose node is gone are skipped, as are those with a dead node anywhere along their
  // path.
  for (const SetMember& m : set.members) {
    bool alive = m.node && m.node->alive;
    for (const auto& n : m.path) alive = alive && n->alive;
    if (!alive) continue;
    std::string name = m.path.empty() ? m.node->name : FullPathName(m.path);
    // Faces win if a member has both lists. With neither, the member is the whole node and is
    // written as its bare name.
    const std::vector<int>& items = m.faces.empty() ? m.vertices : m.faces;
    if (items.empty()) {
      members.push_back(out(name));
      continue;
    }
    // Runs of consecutive indices as ranges.
    const char* open = m.faces.empty() ? ".vtx[" : ".f[";
    // Each run becomes a member string of its own, since ReadMember takes one range per text.
    // Indices 1, 2, 3, 7 give "[1:3]" and "[7]". Only steps of exactly +1 extend a run, so
    // unsorted or repeated indices yield separate entries and keep their order.
    for (size_t i = 0; i < items.size();) {
      size_t j = i;
      while (j + 1 < items.size() && items[j + 1] == items[j] + 1) ++j;
      std::string range = std::to_string(items[i]);
      if (j > i) range.append(":").append(std::to_string(items[j]));
      members.push_back(out(name + open + range + "]"));
      i = j + 1;
    }
  }
  return members;
}

}  // namespace kxmaya::detail
