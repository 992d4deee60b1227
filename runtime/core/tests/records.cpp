// records.cpp - the test records' builders.
#include "records.h"

#include <algorithm>
#include <cmath>

namespace kxtest {

KXS_NODE MakeNode(Uint32 type)
{
    KXS_NODE n = {};
    n.type = type;
    n.matrix = -1;
    n.parent = n.child = n.sibling = -1;
    n.scl[0] = n.scl[1] = n.scl[2] = 1.0f;
    n.invinit_mtx[0] = n.invinit_mtx[5] = n.invinit_mtx[10] = n.invinit_mtx[15] = 1.0f;
    return n;
}

int Tree::Add(int parent, Uint32 type, int matrix)
{
    const int index = static_cast<int>(nodes.size());
    KXS_NODE n = MakeNode(type);
    n.parent = static_cast<Sint16>(parent);
    n.matrix = static_cast<Sint16>(matrix);
    // The last node of the same parent gets this one as its sibling.
    int prev = -1;
    for (int i = index - 1; i >= 0; --i)
        if (nodes[i].parent == parent) {
            prev = i;
            break;
        }
    if (prev >= 0) nodes[prev].sibling = static_cast<Sint16>(index);
    else if (parent >= 0) nodes[parent].child = static_cast<Sint16>(index);
    nodes.push_back(n);
    return index;
}

KXS_OBJECT *Tree::Object()
{
    object.nodelist = nodes.data();
    object.n_node = static_cast<Sint32>(nodes.size());
    int pal = 0;
    for (const KXS_NODE &n : nodes) pal = std::max(pal, n.matrix + 1);
    object.n_mtxpal = pal;
    return &object;
}

KXS_MOTION Motion(Uint32 type, Float32 start, Float32 end, std::vector<KXS_SUBMOTION> &subs)
{
    KXS_MOTION m = {};
    m.type = type;
    m.start_frame = start;
    m.end_frame = end;
    m.n_submot = static_cast<Sint32>(subs.size());
    m.submotlist = subs.empty() ? nullptr : subs.data();
    m.framerate = 30.0f;
    return m;
}

float MaxDiff(const KXS_MATRIX &a, const KXS_MATRIX &b)
{
    float d = 0.0f;
    for (int i = 0; i < 16; ++i) d = std::max(d, std::fabs(a.m[i] - b.m[i]));
    return d;
}

}  // namespace kxtest
