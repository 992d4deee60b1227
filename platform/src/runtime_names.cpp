// Runtime names of exported Objects, nodes, cameras and lights.
#include "platform/runtime_names.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "sjis.h"

namespace kxplat {

void MakeRuntimeName(char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The second byte of a Shift_JIS character may look like a letter: it
    // goes with its lead byte.
    if (detail::IsSjisLead(c) && i + 1 < length) {
      text[i] = text[i + 1] = '_';
      ++i;
      continue;
    }
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) text[i] = '_';
  }
}

std::string RuntimeName(std::string_view name) {
  std::string out(name);
  MakeRuntimeName(out.data(), out.size());
  return out;
}

namespace {

// Names whose runtime forms must differ: those given so far, those still
// to come, and the last number given for each.
struct NameSpace {
  std::unordered_map<std::string, std::string> taken;  // runtime name -> the name that took it
  std::unordered_map<std::string, int> ahead;
  std::unordered_map<std::string, int> numbers;

  // A number is passed over when its name is taken or still to come.
  bool FreeForNumber(const std::string& file) const {
    if (taken.count(file)) return false;
    auto a = ahead.find(file);
    return a == ahead.end() || a->second <= 0;
  }
};

// Up to two spaces a name must be free in: its Object's nodes, and the
// export's cameras or lights.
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

void AssignRuntimeNames(RuntimeNameSet& set, const std::function<void(RenameKind, const std::string&)>& report) {
  const size_t count = set.names.size();
  auto kindOf = [&](size_t i) { return i < set.kinds.size() ? set.kinds[i] : RuntimeNameKind::kNode; };
  std::vector<std::string> files(count);
  NameSpace cameras, lights, objects;
  for (size_t i = 0; i < count; ++i) {
    files[i] = RuntimeName(set.names[i]);
    const RuntimeNameKind kind = kindOf(i);
    if (kind != RuntimeNameKind::kNode) ++(kind == RuntimeNameKind::kCamera ? cameras : lights).ahead[files[i]];
  }
  std::vector<size_t> starts;
  for (size_t first : set.objects)
    if (first < count && (starts.empty() || first > starts.back())) starts.push_back(first);
  set.objectNames.assign(starts.size(), std::string());
  for (size_t first : starts) ++objects.ahead[files[first]];

  std::vector<std::string_view> sorted;
  for (size_t r = 0; r < starts.size(); ++r) {
    const size_t root = starts[r], end = r + 1 < starts.size() ? starts[r + 1] : count;
    // The Object's name: its root's, numbered when an earlier Object's
    // files have it.
    {
      const std::string& name = set.names[root];
      const std::string& file = files[root];
      --objects.ahead[file];
      auto [taken, fresh] = objects.taken.emplace(file, name);
      std::string unique = name;
      if (!fresh) {
        const std::string first = taken->second;
        int& number = objects.numbers[file];
        std::string uniqueFile;
        do {
          unique = name + "_dup" + std::to_string(++number);
          uniqueFile = RuntimeName(unique);
        } while (!objects.FreeForNumber(uniqueFile));
        objects.taken.emplace(uniqueFile, unique);
        report(RenameKind::kObject, "Object \"" + name + "\" would write the files of object \"" + first +
                                        "\" (" + file + "): it is exported as \"" + unique + "\".");
      }
      set.objectNames[r] = unique;
    }

    // Most Objects have neither two nodes of one name nor a camera or
    // light: nothing to number, and no table to make.
    bool plain = true;
    sorted.clear();
    for (size_t i = root; i < end && plain; ++i) {
      plain = kindOf(i) == RuntimeNameKind::kNode;
      sorted.push_back(files[i]);
    }
    if (plain) {
      std::sort(sorted.begin(), sorted.end());
      if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) continue;
    }
    NameSpace objectNodes;  // made afresh: clearing a large table costs its size
    for (size_t i = root; i < end; ++i) ++objectNodes.ahead[files[i]];
    for (size_t i = root; i < end; ++i) {
      const std::string name = set.names[i];
      const std::string& file = files[i];
      const RuntimeNameKind kind = kindOf(i);
      const Spaces spaces{&objectNodes, kind == RuntimeNameKind::kCamera  ? &cameras
                                        : kind == RuntimeNameKind::kLight ? &lights
                                                                          : nullptr};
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
      const std::string& renamedObject = set.objectNames[r];
      const bool followObject = i == root && renamedObject != name && free(RuntimeName(renamedObject));
      if (followObject) {
        unique = renamedObject;
        uniqueFile = RuntimeName(unique);
      } else {
        int number = 0;
        spaces.Each([&](NameSpace& s) { number = std::max(number, s.numbers[file]); });
        do {
          unique = name + "_dup" + std::to_string(++number);
          uniqueFile = RuntimeName(unique);
        } while (!free(uniqueFile));
        spaces.Each([&](NameSpace& s) { s.numbers[file] = number; });
      }
      spaces.Each([&](NameSpace& s) { s.taken.emplace(uniqueFile, unique); });
      set.names[i] = unique;
      if (followObject) continue;
      std::string text;
      if (clash != &objectNodes) {
        const bool camera = clash == &cameras;
        text = std::string(camera ? "Camera" : "Light") + " \"" + name + "\" would write the files of " +
               (camera ? "camera" : "light") + " \"" + first + "\" (" + file + "): it is exported as \"" + unique +
               "\".";
      } else {
        text = "Node \"" + name + "\" of object \"" + set.objectNames[r] +
               "\" would have the runtime name of node \"" + first + "\" (" + file + "): it is exported as \"" +
               unique + "\".";
      }
      report(RenameKind::kNode, text);
    }
  }
}

}  // namespace kxplat
