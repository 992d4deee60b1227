// Motion base information (.tvo): per object, the node tree as read from the
// scene and as output, written and read as typed-struct text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "motion/kx_typed_struct.h"

inline constexpr size_t TVO_NAME_SIZE = 256;

struct TvoNode {
    char Name[TVO_NAME_SIZE];
    int32_t ParentIdx, ChildIdx, SiblingIdx;
    int32_t RotateType;  // 0 XYZ .. 5 ZYX, 6 MAX
    float Translate[3], Rotate[3], Scale[3];
    float InitTranslate[3], InitRotate[3], InitScale[3];
    int32_t Skip, Break, Freeze, FreezeParent, CircumSphere;
};

struct TvoObject {
    char Name[TVO_NAME_SIZE];
    int32_t srcNodeCount;
    TvoNode* srcNodes;
    int32_t outNodeCount;
    TvoNode* outNodes;
};

struct TvoInfo {
    char Name[TVO_NAME_SIZE];
    float GlobalScale;
    int32_t NodeNameSort;
    int32_t objectCount;
    TvoObject* objects;
};

// Results of TvoReadFile besides 0: 100 open, 500 no out pointer, 200 no
// allocator, 10000 anything else (also a damaged file).
inline constexpr int TVO_ERR_OPEN = 100;
inline constexpr int TVO_ERR_OTHER = 10000;

void TvoSetErrorCallback(VBQErrorCallback callback);
void TvoSetMessageCallback(VBQMessageCallback callback);
const char* TvoGetVersion();
// The tree view of one object (source tree, then output tree).
int TvoWriteTree(VBQFile* file, const TvoObject* object);
// 0, or TVO_ERR_OPEN when the file could not be written (the error callback
// is told as well).
int TvoWriteFile(const char* fileName, const TvoInfo* info);
int TvoReadFile(const char* fileName, TvoInfo** info, void* (*allocate)(size_t));
int TvoReadText(const char* data, size_t size, TvoInfo** info, void* (*allocate)(size_t));
int TvoMapResult(int result);
// 1 when every node index of the information lies in its array and the
// child and sibling links of each tree form no cycle.
int TvoCheckInfo(const TvoInfo* info);
