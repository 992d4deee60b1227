// records.h - host runtime records built directly for the core's tests:
// node trees with consistent links, sub-motions over key vectors.
#pragma once

#include "kxruntime.h"

#include <vector>

namespace kxtest {

// A node with the identity as inverse initial matrix, unit scale, no
// matrix and no links.
KXS_NODE MakeNode(Uint32 type = 0);

// Nodes appended in depth-first order; Add links the node as the last child
// of parent (-1: the last root).
struct Tree {
    std::vector<KXS_NODE> nodes;
    KXS_OBJECT object = {};

    int Add(int parent, Uint32 type = 0, int matrix = -1);
    // The object record over the nodes; the palette size is the largest
    // matrix index plus one.
    KXS_OBJECT *Object();
};

template <typename Key>
KXS_SUBMOTION Sub(Uint32 type, Uint32 iptype, Sint32 id, std::vector<Key> &keys, Float32 startframe = 0.0f,
                  Float32 endframe = 1000.0f)
{
    KXS_SUBMOTION sm = {};
    sm.type = type;
    sm.iptype = iptype;
    sm.owner.id = id;
    sm.startframe = startframe;
    sm.endframe = endframe;
    sm.startkey = startframe;
    sm.endkey = endframe;
    sm.n_keyframe = static_cast<Sint32>(keys.size());
    sm.keysize = static_cast<Sint32>(sizeof(Key));
    sm.keylist = keys.empty() ? nullptr : keys.data();
    return sm;
}

KXS_MOTION Motion(Uint32 type, Float32 start, Float32 end, std::vector<KXS_SUBMOTION> &subs);

float MaxDiff(const KXS_MATRIX &a, const KXS_MATRIX &b);

}  // namespace kxtest
