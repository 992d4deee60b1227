// Motion base information files: the Tvo record types, the file layout and
// the checks a loaded file must pass.
#include "motion/kx_typed_struct_tvo.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Describes the motion base records in constant tables and uses them to write, read and check
// whole files. `TvoWriteFile` puts a header, a tree view of each object and then the typed records
// into one buffered file, which reaches its target at closing. The tree view is a readable dump,
// while the records after it carry the data. Both read functions end in `Finish`, which hands out
// a tree only after `TvoCheckInfo` has accepted its counts and node links.
const VBQNameEntry kNoneEntries[] = {{-1, "None"}};
// Used for the link indices, so a missing link appears as "None" while a real index such as 5 is
// written as digits.
const VBQNameTable kNoneTable = {1, kNoneEntries};
// The file holds the name and the record the number: "ZXY" is read as 4. The count in the table
// below must match the number of entries.
const VBQNameEntry kRotateEntries[] = {{0, "XYZ"}, {1, "XZY"}, {2, "YZX"}, {3, "YXZ"},
                                       {4, "ZXY"}, {5, "ZYX"}, {6, "MAX"}};
const VBQNameTable kRotateTable = {7, kRotateEntries};

// These counts size the member lists and also drive the loops of the writer and the reader. One
// larger than its list would leave zeroed entries at the end, whose null names the reader would
// compare.
constexpr int32_t kNodeMemberCount = 16;
constexpr int32_t kObjectMemberCount = 4;
constexpr int32_t kSceneMemberCount = 4;

// Gives the byte offset that the typed-struct code adds to a record's address, so fields may be
// moved within a record without touching the tables.
#define TVO_PLACE(type, field) offsetof(type, field)

// The names are the keywords of the file format: they must contain no blanks and stay below 20
// characters. The number after the place is the buffer size for text and the number of floats read
// for vectors. The text form alone decides how many floats are written, so the two must be changed
// together.
const VBQMemberDesc kNodeMembers[kNodeMemberCount] = {
    {1, 0, "Name", VBQ_VALUE_TEXT, TVO_PLACE(TvoNode, Name), TVO_NAME_SIZE, VBQ_FORM_TEXT, 0, nullptr, nullptr},
    {1, 1, "ParentIdx", VBQ_VALUE_NAMED_INT, TVO_PLACE(TvoNode, ParentIdx), 1, VBQ_FORM_NAMED_INT, 0, &kNoneTable,
     nullptr},
    {1, 2, "ChildIdx", VBQ_VALUE_NAMED_INT, TVO_PLACE(TvoNode, ChildIdx), 1, VBQ_FORM_NAMED_INT, 0, &kNoneTable,
     nullptr},
    {1, 3, "SiblingIdx", VBQ_VALUE_NAMED_INT, TVO_PLACE(TvoNode, SiblingIdx), 1, VBQ_FORM_NAMED_INT, 0, &kNoneTable,
     nullptr},
    {1, 4, "RotateType", VBQ_VALUE_NAMED_INT, TVO_PLACE(TvoNode, RotateType), 1, VBQ_FORM_NAMED_INT, 0, &kRotateTable,
     nullptr},
    {1, 5, "Translate", VBQ_VALUE_FLOATS, TVO_PLACE(TvoNode, Translate), 3, VBQ_FORM_FLOAT3, 0, nullptr, nullptr},
    {1, 6, "Rotate", VBQ_VALUE_FLOATS, TVO_PLACE(TvoNode, Rotate), 3, VBQ_FORM_FLOAT3, 0, nullptr, nullptr},
    {1, 7, "Scale", VBQ_VALUE_FLOATS, TVO_PLACE(TvoNode, Scale), 3, VBQ_FORM_FLOAT3, 0, nullptr, nullptr},
    {1, 8, "InitTranslate", VBQ_VALUE_FLOATS, TVO_PLACE(TvoNode, InitTranslate), 3, VBQ_FORM_FLOAT3, 0, nullptr,
     nullptr},
    {1, 9, "InitRotate", VBQ_VALUE_FLOATS, TVO_PLACE(TvoNode, InitRotate), 3, VBQ_FORM_FLOAT3, 0, nullptr, nullptr},
    {1, 10, "InitScale", VBQ_VALUE_FLOATS, TVO_PLACE(TvoNode, InitScale), 3, VBQ_FORM_FLOAT3, 0, nullptr, nullptr},
    {1, 11, "Skip", VBQ_VALUE_SWITCH, TVO_PLACE(TvoNode, Skip), 1, VBQ_FORM_SWITCH, 0, nullptr, nullptr},
    {1, 12, "Break", VBQ_VALUE_SWITCH, TVO_PLACE(TvoNode, Break), 1, VBQ_FORM_SWITCH, 0, nullptr, nullptr},
    {1, 13, "Freeze", VBQ_VALUE_SWITCH, TVO_PLACE(TvoNode, Freeze), 1, VBQ_FORM_SWITCH, 0, nullptr, nullptr},
    {1, 14, "FreezeParent", VBQ_VALUE_SWITCH, TVO_PLACE(TvoNode, FreezeParent), 1, VBQ_FORM_SWITCH, 0, nullptr,
     nullptr},
    {1, 15, "CircumSphere", VBQ_VALUE_SWITCH, TVO_PLACE(TvoNode, CircumSphere), 1, VBQ_FORM_SWITCH, 0, nullptr,
     nullptr},
};
// The size is also the stride between array elements, in reading and in writing. Each type stands
// before the array descriptor that points to it: node, object, scene.
const VBQTypeDesc kNodeType = {0x40000, "Node", VBQ_KIND_RECORD, sizeof(TvoNode), &kNodeMemberCount, kNodeMembers};

const VBQArrayDesc kSrcNodes = {TVO_PLACE(TvoObject, srcNodeCount), TVO_PLACE(TvoObject, srcNodes), &kNodeType};
const VBQArrayDesc kOutNodes = {TVO_PLACE(TvoObject, outNodeCount), TVO_PLACE(TvoObject, outNodes), &kNodeType};

// "toNode" and "toNodeSrc" both fill the source nodes when read, and neither is written: one is
// disabled, the other flagged. Source nodes thus appear in a written file only in the tree view,
// and "toNodeOut" is the node array among its records.
const VBQMemberDesc kObjectMembers[kObjectMemberCount] = {
    {1, 0, "Name", VBQ_VALUE_TEXT, TVO_PLACE(TvoObject, Name), TVO_NAME_SIZE, VBQ_FORM_TEXT, 0, nullptr, nullptr},
    {0, 1, "toNode", VBQ_VALUE_ARRAY, TVO_PLACE(TvoObject, srcNodeCount), 1, VBQ_FORM_COUNT, 0, nullptr, &kSrcNodes},
    {1, 2, "toNodeSrc", VBQ_VALUE_ARRAY, TVO_PLACE(TvoObject, srcNodeCount), 1, VBQ_FORM_COUNT, VBQ_NOT_WRITTEN,
     nullptr, &kSrcNodes},
    {1, 3, "toNodeOut", VBQ_VALUE_ARRAY, TVO_PLACE(TvoObject, outNodeCount), 1, VBQ_FORM_COUNT, 0, nullptr, &kOutNodes},
};
const VBQTypeDesc kObjectType = {0x20000,       "Object", VBQ_KIND_RECORD, sizeof(TvoObject), &kObjectMemberCount,
                                 kObjectMembers};

const VBQArrayDesc kObjects = {TVO_PLACE(TvoInfo, objectCount), TVO_PLACE(TvoInfo, objects), &kObjectType};

const VBQMemberDesc kSceneMembers[kSceneMemberCount] = {
    {1, 0, "Name", VBQ_VALUE_TEXT, TVO_PLACE(TvoInfo, Name), TVO_NAME_SIZE, VBQ_FORM_TEXT, 0, nullptr, nullptr},
    {1, 1, "GlobalScale", VBQ_VALUE_FLOATS, TVO_PLACE(TvoInfo, GlobalScale), 1, VBQ_FORM_FLOAT, 0, nullptr, nullptr},
    {1, 2, "NodeNameSort", VBQ_VALUE_SWITCH, TVO_PLACE(TvoInfo, NodeNameSort), 1, VBQ_FORM_SWITCH, 0, nullptr, nullptr},
    {1, 3, "toObject", VBQ_VALUE_ARRAY, TVO_PLACE(TvoInfo, objectCount), 1, VBQ_FORM_COUNT, 0, nullptr, &kObjects},
};
const VBQTypeDesc kSceneType = {0x10000, "Scene", VBQ_KIND_RECORD, sizeof(TvoInfo), &kSceneMemberCount, kSceneMembers};

// The scene must stay first, because writer and reader take the first entry as the root.
const VBQTypeDesc* const kTypes[] = {&kSceneType, &kObjectType, &kNodeType};

// The null at the end stops `vbqWriteLines`; without it the loop would run past the array.
const char* const kNodeDataBox[] = {"\n",
                                    "/* *********************** */\n",
                                    "/* Node Data               */\n",
                                    "/* *********************** */\n",
                                    "\n",
                                    nullptr};

std::string CommentLine(const std::string& text) {
    // Cut and padded to 65 characters, so that every line comes out 71 characters wide with its
    // comment signs and the box edges line up.
    std::string padded = text.substr(0, 65);
    padded.resize(65, ' ');
    return "/* " + padded + " */\n";
}

std::string Header() {
    std::string s = "Tvo Format Ver =0.01.03\n";
    s += CommentLine(std::string(65, '*'));
    s += CommentLine("This file records the node trees of a converted scene.");
    s += CommentLine("It is written by the converter; edit it with care.");
    s += CommentLine("");
    s += CommentLine("Motion Base Information File");
    s += CommentLine(std::string(65, '*'));
    s += "\n";
    s += "\n/* *********************** */\n/* TreeView                */\n/* *********************** */\n\n";
    return s;
}

// A node with `Skip` and `Freeze` set gives two tabs and " Sp Fz"; a node without marks gives
// nothing, not even the tabs.
std::string Marks(const TvoNode& n) {
    std::string marks;
    if (n.Skip) marks += " Sp";
    if (n.Break) marks += " Bk";
    if (n.Freeze) marks += " Fz";
    if (n.FreezeParent) marks += " Fzp";
    if (n.CircumSphere) marks += " Cs";
    return marks.empty() ? marks : "\t\t" + marks;
}

// Depth-first from node 0: a node, its children one level deeper, then its
// next sibling. A node is dumped once, so damaged links cannot loop.
void DumpTree(VBQFile* file, const TvoNode* nodes, int32_t count) {
    if (!nodes || count <= 0) return;
    std::vector<char> seen(static_cast<size_t>(count), 0);
    // An explicit stack instead of recursion, so a long chain of nodes can't exhaust the call
    // stack.
    std::vector<std::pair<int32_t, int>> stack{{0, 0}};
    while (!stack.empty()) {
        const auto [i, depth] = stack.back();
        stack.pop_back();
        // Missing links (-1), indices out of range and nodes already shown are all dropped here,
        // so the pushes below need no checks.
        if (i < 0 || i >= count || seen[static_cast<size_t>(i)]) continue;
        seen[static_cast<size_t>(i)] = 1;
        const TvoNode& n = nodes[i];
        std::string line = std::to_string(i) + " | " + std::string(static_cast<size_t>(depth) * 4, ' ');
        // Node 2 at depth 2 named "Arm" becomes "2 | ", 8 spaces and "2 : Arm".
        line += std::to_string(depth) + " : " + std::string(n.Name, strnlen(n.Name, TVO_NAME_SIZE)) + Marks(n) + "\n";
        vbqWriteText(file, line);
        if (n.ChildIdx == i) continue;  // a self link ends the subtree and the siblings
        // The sibling is pushed before the child so that the child is taken first. If node 0 has
        // child 1, and node 1 has child 2 and sibling 3, the order is 0, 1, 2, 3 at depths 0, 1,
        // 2, 1.
        if (n.SiblingIdx != i) stack.push_back({n.SiblingIdx, depth});
        stack.push_back({n.ChildIdx, depth + 1});
    }
}

bool CheckNodes(const TvoNode* nodes, int32_t count) {
    if (count < 0 || (count > 0 && !nodes)) return false;
    // -1 stands for no link; the highest index allowed is count - 1.
    auto inRange = [count](int32_t i) { return i >= -1 && i < count; };
    // All links are range-checked before the walk, which then indexes `nodes` and `seen` without
    // further checks. The parent link is checked for its range only, not against the child links.
    for (int32_t i = 0; i < count; ++i)
        if (!inRange(nodes[i].ParentIdx) || !inRange(nodes[i].ChildIdx) || !inRange(nodes[i].SiblingIdx)) return false;
    if (count == 0) return true;
    // Every node reached from the root through child and sibling links must be
    // reached once; self links end a walk as they do in the tree view.
    std::vector<char> seen(static_cast<size_t>(count), 0);
    std::vector<int32_t> stack{0};
    while (!stack.empty()) {
        const int32_t i = stack.back();
        stack.pop_back();
        // A second visit means a cycle or a shared node: if nodes 1 and 2 both name 3 as their
        // child, the walk fails when it meets 3 again. Nodes that the walk never reaches don't
        // make the check fail.
        if (seen[static_cast<size_t>(i)]) return false;
        seen[static_cast<size_t>(i)] = 1;
        const TvoNode& n = nodes[i];
        if (n.ChildIdx == i) continue;
        if (n.SiblingIdx != -1 && n.SiblingIdx != i) stack.push_back(n.SiblingIdx);
        if (n.ChildIdx != -1) stack.push_back(n.ChildIdx);
    }
    return true;
}

}  // namespace

void TvoSetErrorCallback(VBQErrorCallback callback) { vbqSetErrorCallback(callback); }
void TvoSetMessageCallback(VBQMessageCallback callback) { vbqSetMessageCallback(callback); }
const char* TvoGetVersion() { return "Tvo Ver 0.01.09 Build:Jul 19 2011 18:28:58"; }

int TvoWriteTree(VBQFile* file, const TvoObject* object) {
    // The name is bounded by its field size first, because it may lack a terminating zero;
    // `object` itself must not be null.
    vbqWriteLine(file, std::string(object->Name, strnlen(object->Name, TVO_NAME_SIZE)).c_str());
    vbqWriteLine(file, "= SRC =");
    DumpTree(file, object->srcNodes, object->srcNodeCount);
    // The output section, heading included, is left out when the object has no output nodes.
    if (object->outNodeCount > 0 && object->outNodes) {
        vbqWriteLine(file, "");
        vbqWriteLine(file, "= OUT = /* Motion Base */");
        DumpTree(file, object->outNodes, object->outNodeCount);
    }
    vbqWriteLine(file, "");
    vbqWriteLine(file, "");
    return 0;
}

int TvoWriteFile(const char* fileName, const TvoInfo* info) {
    VBQObject settings{kTypes, 3, kNodeDataBox};
    // Records are written flush left. The reader skips leading blanks, so indentation would make
    // no difference to it.
    settings.indent = 0;
    VBQFile* file = vbqOpenWriteFile(fileName, "wb");
    if (!file) return TVO_ERR_OPEN;
    vbqWriteText(file, Header());
    // `info` is used here before any check, so it must not be null. A null object list writes no
    // trees.
    for (int32_t i = 0; i < info->objectCount && info->objects; ++i) TvoWriteTree(file, &info->objects[i]);
    // The depth is module state that an earlier caller may have changed; the records start again
    // from zero.
    vbqSetDepth(0);
    vbqWriteStruct(file, &settings, info);
    // With these fixed settings and a valid `info` the struct write passes all its checks, so
    // closing the file decides the result.
    return vbqCloseWriteFile(file) ? 0 : TVO_ERR_OPEN;
}

// Translates typed-struct results to the codes of this interface: 4 (no out pointer) becomes 500
// and 5 (no allocator) becomes 200. Missing types and bad content share `TVO_ERR_OTHER`.
int TvoMapResult(int result) {
    switch (result) {
        case 0: return 0;
        case 1: return TVO_ERR_OPEN;
        case 4: return 500;
        case 5: return 200;
        default: return TVO_ERR_OTHER;
    }
}

int TvoCheckInfo(const TvoInfo* info) {
    // Returns 1 for a usable tree and 0 otherwise. A scene without objects passes, while a
    // positive count with a null list does not.
    if (!info || info->objectCount < 0 || (info->objectCount > 0 && !info->objects)) return 0;
    for (int32_t i = 0; i < info->objectCount; ++i) {
        const TvoObject& o = info->objects[i];
        if (!CheckNodes(o.srcNodes, o.srcNodeCount) || !CheckNodes(o.outNodes, o.outNodeCount)) return 0;
    }
    return 1;
}

namespace {

int Finish(int result, TvoInfo* read, TvoInfo** info) {
    // A file that parsed well but has broken links is treated as bad content, so callers see
    // `TVO_ERR_OTHER`.
    if (result == 0 && !TvoCheckInfo(read)) result = VBQ_ERR_CONTENT;
    // On failure the caller gets null, never a half-filled tree. The records aren't freed here;
    // their memory stays a matter of the allocator that was passed in.
    if (info) *info = result == 0 ? read : nullptr;
    return TvoMapResult(result);
}

}  // namespace

int TvoReadFile(const char* fileName, TvoInfo** info, void* (*allocate)(size_t)) {
    VBQReader settings{kTypes, 3, allocate};
    void* root = nullptr;
    // A null `info` is passed on as a null out pointer, so the read stops with "no record" before
    // it loads or allocates anything.
    const int result = vbqReadStruct(fileName, &settings, info ? &root : nullptr);
    return Finish(result, static_cast<TvoInfo*>(root), info);
}

int TvoReadText(const char* data, size_t size, TvoInfo** info, void* (*allocate)(size_t)) {
    VBQReader settings{kTypes, 3, allocate};
    void* root = nullptr;
    // The same path without a file, so the error callback for a failed open plays no part; links
    // are checked just as strictly.
    const int result = vbqReadStructText(data, size, &settings, info ? &root : nullptr);
    return Finish(result, static_cast<TvoInfo*>(root), info);
}
