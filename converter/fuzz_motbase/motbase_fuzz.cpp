// Fuzz entry: the typed-struct reader on .tvo text, and on a record type that
// nests itself so the file decides how deep reading goes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "motion/kx_typed_struct.h"
#include "motion/kx_typed_struct_tvo.h"

namespace {

std::vector<void*> g_blocks;

void* Allocate(size_t size) {
    void* block = std::calloc(1, size);
    if (block) g_blocks.push_back(block);
    return block;
}

struct Nest {
    int32_t value;
    int32_t count;
    Nest* children;
};

extern const VBQTypeDesc kNestType;
const VBQArrayDesc kChildren = {offsetof(Nest, count), offsetof(Nest, children), &kNestType};
constexpr int32_t kNestMembers = 2;
const VBQMemberDesc kMembers[kNestMembers] = {
    {1, 0, "Value", VBQ_VALUE_INT, offsetof(Nest, value), 1, VBQ_FORM_INT, 0, nullptr, nullptr},
    {1, 1, "toNest", VBQ_VALUE_ARRAY, offsetof(Nest, count), 1, VBQ_FORM_COUNT, 0, nullptr, &kChildren},
};
const VBQTypeDesc kNestType = {1, "Nest", VBQ_KIND_RECORD, sizeof(Nest), &kNestMembers, kMembers};
const VBQTypeDesc* const kNestTypes[] = {&kNestType};

// Walks a checked tree the way the tree view does; a damaged one never
// reaches here.
int32_t CountReachable(const TvoNode* nodes, int32_t count) {
    if (count <= 0) return 0;
    int32_t seen = 0;
    std::vector<int32_t> stack{0};
    while (!stack.empty() && seen <= count) {
        const int32_t i = stack.back();
        stack.pop_back();
        ++seen;
        if (nodes[i].ChildIdx == i) continue;
        if (nodes[i].SiblingIdx >= 0 && nodes[i].SiblingIdx != i) stack.push_back(nodes[i].SiblingIdx);
        if (nodes[i].ChildIdx >= 0) stack.push_back(nodes[i].ChildIdx);
    }
    if (seen > count) std::abort();
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    TvoInfo* info = nullptr;
    if (TvoReadText(text, size, &info, Allocate) == 0) {
        if (!info) std::abort();
        for (int32_t i = 0; i < info->objectCount; ++i) {
            CountReachable(info->objects[i].srcNodes, info->objects[i].srcNodeCount);
            CountReachable(info->objects[i].outNodes, info->objects[i].outNodeCount);
        }
    }
    VBQReader nest{kNestTypes, 1, Allocate};
    void* root = nullptr;
    vbqReadStructText(text, size, &nest, &root);
    for (void* block : g_blocks) std::free(block);
    g_blocks.clear();
    return 0;
}
