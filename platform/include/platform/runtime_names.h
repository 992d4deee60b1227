// The names runtime data gives what an exporter writes. The converter keeps
// letters and digits of an Object, node, camera or light name and makes
// every other byte '_' (both bytes of a Shift_JIS character): two nodes of
// one Object that meet so stop the conversion, and two Objects, cameras or
// lights that meet so write one file. The exporters number such names
// before they write them, as the converter numbers node names.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kxplat {

// `name` as runtime data and its files name it.
std::string RuntimeName(std::string_view name);
// The same, made of the `length` bytes at `text` where they are.
void MakeRuntimeName(char* text, size_t length);

enum class RuntimeNameKind { kNode, kCamera, kLight };

// The nodes of one export: every Object's nodes in tree order, its root
// first; Objects in export order.
struct RuntimeNameSet {
  std::vector<std::string> names;      // in: the nodes' names; out: the names to write
  std::vector<RuntimeNameKind> kinds;  // per node; shorter: the rest are plain nodes
  std::vector<size_t> objects;         // the first node of each Object, ascending
  std::vector<std::string> objectNames;  // out: each Object's name
};

enum class RenameKind { kObject, kNode };

// Gives every Object a name whose files no earlier Object writes, every node
// a runtime name no other node of its Object has, and every camera and light
// files of its own in the whole export. The first of a name keeps it; a later
// one becomes name_dup1, name_dup2 ..., passing over numbers whose names are
// taken or still to come. A top-level camera or light of a renamed Object
// takes the Object's new name when it is free. Each rename is told to
// `report` with its text when it is made.
void AssignRuntimeNames(RuntimeNameSet& set, const std::function<void(RenameKind, const std::string&)>& report);

}  // namespace kxplat
