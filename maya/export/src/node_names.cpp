// The names the runtime data gives what the export writes. The converter
// keeps letters and digits of a node name and makes every other byte '_':
// two nodes of one Object that meet so stop the conversion, and two
// cameras (or lights) that meet so write one file. Such names are
// numbered here as the converter numbers node names, with a warning.
#include "exporter.h"
#include "node_kinds.h"

#include <mdt.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Names whose converted forms must differ: those given so far, those still
// to come, and the last number given for each.
struct NameSpace {
  std::unordered_map<std::string, std::string> taken;  // converted -> the name that took it
  std::unordered_map<std::string, int> ahead;
  std::unordered_map<std::string, int> numbers;

  // A number is passed over when its name is taken or still to come.
  bool FreeForNumber(const std::string& file) const {
    if (taken.count(file)) return false;
    auto a = ahead.find(file);
    return a == ahead.end() || a->second <= 0;
  }
};

enum class Item { kNone, kCamera, kLight };

// Up to two spaces a name must be free in: its Object's nodes, and the
// scene's cameras or lights.
struct Spaces {
  NameSpace* nodes;
  NameSpace* items;
  template <typename F>
  void Each(F f) const {
    f(*nodes);
    if (items) f(*items);
  }
};

}  // namespace

void MthExportZQR::AssignExportNames() {
  const size_t count = static_cast<size_t>(std::max(nodeCount, 0));
  exportNames.assign(count, std::string());
  objectNames.assign(count, std::string());
  objectFiles.clear();
  objectFileNumbers.clear();
  objectFilesAhead.clear();
  // The Objects' nodes in the tree's order: each root, then its children
  // depth first; a root's hierarchy is the run of entries after it.
  std::vector<int> order, roots;
  order.reserve(count);
  std::vector<int> stack;
  for (int root = 0; root < nodeCount;) {
    if (nodes[static_cast<size_t>(root)].skipTree) {
      ++root;
      continue;
    }
    roots.push_back(static_cast<int>(order.size()));
    const size_t first = order.size();
    stack.assign(1, root);
    while (!stack.empty()) {
      int node = stack.back();
      stack.pop_back();
      if (node < 0 || node >= nodeCount) continue;
      order.push_back(node);
      int n = 0;
      int* children = nullptr;
      DtShapeGetChildIDs(node, &n, &children);
      for (int c = n - 1; c >= 0; --c) stack.push_back(children[c]);
      std::free(children);
    }
    root += static_cast<int>(order.size() - first);
  }
  roots.push_back(static_cast<int>(order.size()));

  // Cameras and lights get their elements only where the tree builds the
  // content: visible nodes, hidden ones too with visibility keys.
  const bool items = DtCameraGetCount() > 0 || DtLightGetCount() > 0;
  std::vector<Item> kinds(count, Item::kNone);
  NameSpace cameras, lights;
  std::vector<std::string> files(count);  // each node's converted name
  for (int node : order) {
    const size_t i = static_cast<size_t>(node);
    exportNames[i] = GetExportNodeName(node, false);
    files[i] = mthFileNameOfObject(exportNames[i]);
    if (!items || (nodes[i].walkPlain && nodes[i].dtTransformRead)) continue;
    MObject shape, transform;
    DtShapeGetShapeNode(node, shape);
    Item kind = shape.hasFn(MFn::kCamera) ? Item::kCamera : IsLight(shape) ? Item::kLight : Item::kNone;
    if (kind == Item::kNone) continue;
    DtShapeGetTransform(node, transform);
    if (!settings_.outputNodeHideMotion && !ReadBool(MFnDependencyNode(transform), kVisibility, true)) continue;
    kinds[i] = kind;
    ++(kind == Item::kCamera ? cameras : lights).ahead[files[i]];
  }

  for (size_t r = 0; r + 1 < roots.size(); ++r)
    ++objectFilesAhead[files[static_cast<size_t>(order[static_cast<size_t>(roots[r])])]];
  std::vector<std::string_view> sorted;
  for (size_t r = 0; r + 1 < roots.size(); ++r) {
    const int root = order[static_cast<size_t>(roots[r])];
    objectNames[static_cast<size_t>(root)] = UniqueObjectName(exportNames[static_cast<size_t>(root)]);
    const auto begin = order.begin() + roots[r], end = order.begin() + roots[r + 1];
    // Most Objects have neither two nodes of one name nor a camera or
    // light: nothing to number, and no table to make.
    bool plain = true;
    sorted.clear();
    for (auto it = begin; it != end && plain; ++it) {
      plain = kinds[static_cast<size_t>(*it)] == Item::kNone;
      sorted.push_back(files[static_cast<size_t>(*it)]);
    }
    if (plain) {
      std::sort(sorted.begin(), sorted.end());
      if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) continue;
    }
    NameSpace objectNodes;  // made afresh: clearing a large table costs its size
    for (auto it = begin; it != end; ++it) ++objectNodes.ahead[files[static_cast<size_t>(*it)]];
    for (auto it = begin; it != end; ++it) {
      const size_t i = static_cast<size_t>(*it);
      const std::string name = exportNames[i];
      const std::string& file = files[i];
      const Item kind = kinds[i];
      const Spaces spaces{&objectNodes, kind == Item::kCamera ? &cameras : kind == Item::kLight ? &lights : nullptr};
      spaces.Each([&](NameSpace& s) { --s.ahead[file]; });
      // The first of a name keeps it; a camera's or light's files tell
      // more than its node name.
      const NameSpace* clash = nullptr;
      if (spaces.items && spaces.items->taken.count(file)) clash = spaces.items;
      else if (objectNodes.taken.count(file)) clash = &objectNodes;
      if (!clash) {
        spaces.Each([&](NameSpace& s) { s.taken.emplace(file, name); });
        continue;
      }
      const std::string first = clash->taken.at(file);
      auto free = [&](const std::string& f) {
        bool ok = true;
        spaces.Each([&](NameSpace& s) { ok = ok && s.FreeForNumber(f); });
        return ok;
      };
      std::string unique, uniqueFile;
      // A top-level camera or light whose Object was renamed takes the
      // Object's new name when it can: one rename, told once.
      const std::string& renamedObject = objectNames[i];
      const bool followObject = *it == root && renamedObject != name && free(mthFileNameOfObject(renamedObject));
      if (followObject) {
        unique = renamedObject;
        uniqueFile = mthFileNameOfObject(unique);
      } else {
        int number = 0;
        spaces.Each([&](NameSpace& s) { number = std::max(number, s.numbers[file]); });
        do {
          unique = name + "_dup" + std::to_string(++number);
          uniqueFile = mthFileNameOfObject(unique);
        } while (!free(uniqueFile));
        spaces.Each([&](NameSpace& s) { s.numbers[file] = number; });
      }
      spaces.Each([&](NameSpace& s) { s.taken.emplace(uniqueFile, unique); });
      exportNames[i] = unique;
      if (followObject) continue;
      std::string text;
      if (clash != &objectNodes) {
        const bool camera = clash == &cameras;
        text = std::string(camera ? "Camera" : "Light") + " \"" + name + "\" would write the files of " +
               (camera ? "camera" : "light") + " \"" + first + "\" (" + file + "): it is exported as \"" + unique +
               "\".";
      } else {
        text = "Node \"" + name + "\" of object \"" + objectNames[static_cast<size_t>(root)] +
               "\" would have the runtime name of node \"" + first + "\" (" + file + "): it is exported as \"" +
               unique + "\".";
      }
      mthPrintAndLog("%s :    Warning : %s", mthTranslatorName(), text.c_str());
      renamedNodes.push_back(text);
    }
  }
}

void MthExportZQR::ReportLeftOutItems() {
  // One warning per top-level node, with the count, in walk order: a rig
  // may carry many.
  struct Group {
    std::string top;
    std::vector<std::string> shapes;
  };
  std::vector<Group> groups;
  for (const DtLeftOutShape& shape : DtShapeGetLeftOut()) {
    if (shape.top.empty()) continue;
    auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.top == shape.top; });
    if (group == groups.end()) group = groups.insert(groups.end(), Group{shape.top, {}});
    std::string where;
    if (!shape.nodeType.empty())
      where = "under " + shape.nodeType + " " + shape.transform;
    else if (shape.kept.empty())
      where = "beside the child nodes of group " + shape.transform;
    else
      where = "beside " + shape.kept + " of " + shape.transform;
    group->shapes.push_back("Shape Node(" + shape.shape + ") " + where);
  }
  for (const Group& group : groups) {
    std::string text = "Camera and light shapes under top-level node " + group.top + " are not exported (" +
                       std::to_string(group.shapes.size()) +
                       "): only a transform exports a camera or a light, as its one shape; parent each under a "
                       "transform of its own: ";
    // The line is cut at 511 bytes: the rest is counted, not cut through.
    size_t listed = 0;
    for (const std::string& shape : group.shapes) {
      const size_t rest = group.shapes.size() - listed;
      if (listed > 0 && text.size() + shape.size() + 40 > 440 && rest > 1) break;
      text += (listed == 0 ? "" : ", ") + shape;
      ++listed;
    }
    if (listed < group.shapes.size()) text += " and " + std::to_string(group.shapes.size() - listed) + " more";
    ReportDropped(text + ".");
  }
}
