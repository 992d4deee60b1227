/*
 * Builds node trees through the handle calls and checks how they are laid out. A tree lives in one
 * list, where siblings under a parent stand in one unbroken run and parents and first children are
 * known by position. Linking two nodes joins their lists and unlinking can split them, so
 * positions shift and the stored indices must be corrected with them. IDs are given in order of
 * creation and stay with their nodes, which is how the tests follow a move. Deleting one handle
 * frees the whole list, so a test deletes one per list.
 */
#include <random>
#include <set>
#include <vector>

#include "capi_support.h"
#include "node.h"
#include "system.h"
#include "tracked_memory.h"

using namespace gen2_test;
using namespace ZQR_CORE;

namespace {

class NodeTreeTest : public LibraryPeriod {
protected:
    // The handle's object pointer is untyped and has to become an IRef first. Casting it straight
    // to NodeElm could give a wrong address, and the dynamic cast yields null for an object of
    // another class.
    static NodeElm* N(const ZQR_HANDLE& h) { return dynamic_cast<NodeElm*>(static_cast<IRef*>(h.object)); }
    static ZQR_HANDLE Node() { return Make(ZQM_NODE); }
    static int32_t Id(const ZQR_HANDLE& h) {
        int32_t id = -1;
        EXPECT_EQ(zqGetValueSint32(const_cast<ZQR_HANDLE*>(&h), 0, ZQM_ID, &id), 0);
        return id;
    }
    // The call succeeds even when there is no such node. The handle then keeps a null object,
    // which is what the tests look for.
    static ZQR_HANDLE Get(const ZQR_HANDLE& h, uint32_t member) {
        ZQR_HANDLE out;
        zqInitHandle(&out, 0);
        EXPECT_EQ(zqGetHandle(const_cast<ZQR_HANDLE*>(&h), 0, member, &out), 0);
        return out;
    }
    // A link member read as an integer gives a count: the number of children for ZQM_CHILD, the
    // size of the node's own run, itself included, for ZQM_SIBLING.
    static int32_t Count(const ZQR_HANDLE& h, uint32_t member) {
        int32_t n = -1;
        EXPECT_EQ(zqGetValueSint32(const_cast<ZQR_HANDLE*>(&h), 0, member, &n), 0);
        return n;
    }
    // Returns the code unchecked, since several tests expect a link to be refused.
    static int32_t Link(ZQR_HANDLE& h, uint32_t member, const ZQR_HANDLE& other) {
        return zqSetHandle(&h, 0, member, &other);
    }
    // IDs of the whole list the node stands in, in list order.
    static std::vector<int32_t> Order(const ZQR_HANDLE& h) {
        NodeElm* node = N(h);
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < node->GetCount(); ++i) ids.push_back(static_cast<NodeElm*>(node->GetVector()->At(i))->GetID());
        return ids;
    }
    // The tree invariants of the node's list; the number of nodes in it.
    static int32_t CheckList(NodeElm* any) {
        StdListVector* list = any->GetVector();
        const int32_t n = list->GetCount();
        for (int32_t i = 0; i < n; ++i) {
            auto* node = static_cast<NodeElm*>(list->ElementAt(i));
            EXPECT_EQ(node->GetIndex(), i);
            EXPECT_EQ(node->GetVector(), list);
            const int32_t p = node->ParentIndex();
            if (i == 0) {
              EXPECT_EQ(p, -1) << "position 0 holds a top-level node";
            }
            if (p >= 0) {
                EXPECT_LT(p, i) << "a parent stands before its children";
                // A node that names a parent must stand inside that parent's run of children, from
                // its first child up to but not including first child plus count.
                auto* parent = static_cast<NodeElm*>(list->ElementAt(p));
                EXPECT_GE(i, parent->FirstChildIndex());
                EXPECT_LT(i, parent->FirstChildIndex() + parent->GetChildCount());
            }
            if (node->GetChildCount() == 0) {
              EXPECT_EQ(node->FirstChildIndex(), -1);
            }
            // The opposite direction: each position in the run must name this node as its parent.
            // Together the two checks catch a child missing from the run as well as a stranger in
            // it.
            for (int32_t c = 0; c < node->GetChildCount(); ++c) {
                const int32_t at = node->FirstChildIndex() + c;
                EXPECT_LT(at, n);
                // A failed EXPECT doesn't stop the test, so this keeps a bad index from being read
                // past the end of the list.
                if (at < n) {
                  EXPECT_EQ(static_cast<NodeElm*>(list->ElementAt(at))->ParentIndex(), i);
                }
            }
        }
        return n;
    }
};

TEST_F(NodeTreeTest, BuiltAsTheExporterLinksThem) {
    ZQR_HANDLE a = Node(), b = Node(), c = Node(), d = Node();  // IDs 0 to 3
    ASSERT_EQ(Link(a, ZQM_CHILD, b), 0);
    ASSERT_EQ(Link(b, ZQM_CHILD, c), 0);
    // The new sibling must stand right behind its neighbour to keep the run unbroken, so it takes
    // position 2 and C moves to 3. B's first child index goes from 2 to 3 with it, while C's
    // parent index stays 1.
    ASSERT_EQ(Link(b, ZQM_SIBLING, d), 0);
    EXPECT_EQ(Order(a), (std::vector<int32_t>{0, 1, 3, 2}));
    EXPECT_EQ(N(a)->FirstChildIndex(), 1);
    EXPECT_EQ(N(b)->FirstChildIndex(), 3);
    EXPECT_EQ(N(c)->ParentIndex(), 1);
    EXPECT_EQ(N(d)->ParentIndex(), 0);
    CheckList(N(a));

    EXPECT_EQ(Count(a, ZQM_CHILD), 2);
    EXPECT_EQ(Count(b, ZQM_CHILD), 1);
    EXPECT_EQ(Count(c, ZQM_CHILD), 0);
    EXPECT_EQ(Id(Get(a, ZQM_CHILD)), 1);
    EXPECT_EQ(Get(c, ZQM_CHILD).object, nullptr);
    EXPECT_EQ(Id(Get(c, ZQM_PARENT)), 1);
    EXPECT_EQ(Get(a, ZQM_PARENT).object, nullptr);
    EXPECT_EQ(Get(b, ZQM_PRESIBLING).object, nullptr) << "a first child";
    EXPECT_EQ(Id(Get(d, ZQM_PRESIBLING)), 1);
    EXPECT_EQ(Id(Get(b, ZQM_SIBLING)), 3);
    EXPECT_EQ(Get(d, ZQM_SIBLING).object, nullptr);
    EXPECT_EQ(Count(b, ZQM_SIBLING), 2);
    EXPECT_EQ(Count(a, ZQM_SIBLING), 1) << "the top-level run";
    EXPECT_EQ(zqGetHandleDataCount(&a), 4);

    // A run of two before a first child: the parent's first child follows.
    ZQR_HANDLE e = Node(), f = Node();
    ASSERT_EQ(Link(e, ZQM_SIBLING, f), 0);
    // E and F take positions 1 and 2, pushing B to 3, D to 4 and C to 5. A's first child index is
    // still 1 but now means E, and C's parent index goes from 1 to 3.
    ASSERT_EQ(Link(b, ZQM_PRESIBLING, e), 0);
    EXPECT_EQ(Order(a), (std::vector<int32_t>{0, 4, 5, 1, 3, 2}));
    EXPECT_EQ(N(a)->FirstChildIndex(), 1);
    EXPECT_EQ(Count(a, ZQM_CHILD), 4);
    EXPECT_EQ(N(c)->ParentIndex(), 3);
    CheckList(N(a));
    zqDeleteHandle(&a);
    EXPECT_EQ(ResolveMemContext(nullptr)->firstBlock, nullptr) << "one list held them all";
}

TEST_F(NodeTreeTest, SiblingsInsertedBeforeSubtreesKeepTheirChildren) {
    // A with children B (child C) and D (child E), then F after B: C and E
    // move behind the new node and keep their parents.
    ZQR_HANDLE a = Node(), b = Node(), c = Node(), d = Node(), e = Node(), f = Node();
    ASSERT_EQ(Link(a, ZQM_CHILD, b), 0);
    ASSERT_EQ(Link(b, ZQM_CHILD, c), 0);
    ASSERT_EQ(Link(b, ZQM_SIBLING, d), 0);
    ASSERT_EQ(Link(d, ZQM_CHILD, e), 0);
    // F takes position 2, so D moves to 3, C to 4 and E to 5. C's parent index stays 1, but E's
    // must follow D from 2 to 3.
    ASSERT_EQ(Link(b, ZQM_SIBLING, f), 0);
    EXPECT_EQ(Order(a), (std::vector<int32_t>{0, 1, 5, 3, 2, 4}));
    EXPECT_EQ(Id(Get(c, ZQM_PARENT)), 1);
    EXPECT_EQ(Id(Get(e, ZQM_PARENT)), 3);
    EXPECT_EQ(Id(Get(d, ZQM_CHILD)), 4);
    CheckList(N(a));

    // A subtree linked as a sibling brings its descendants along.
    ZQR_HANDLE g = Node(), h = Node();
    ASSERT_EQ(Link(g, ZQM_CHILD, h), 0);
    ASSERT_EQ(Link(c, ZQM_SIBLING, g), 0);
    EXPECT_EQ(Id(Get(h, ZQM_PARENT)), 6);
    EXPECT_EQ(Count(b, ZQM_CHILD), 2);
    // Six nodes and the two brought along by G, all in one list.
    EXPECT_EQ(CheckList(N(a)), 8);
    zqDeleteHandle(&a);
}

TEST_F(NodeTreeTest, NewChildrenDetachTheOldAndSplitsAtTheTopChangeNothing) {
    ZQR_HANDLE a = Node(), b = Node(), c = Node(), e = Node();
    ASSERT_EQ(Link(a, ZQM_CHILD, b), 0);
    ASSERT_EQ(Link(b, ZQM_CHILD, c), 0);
    // Linking a child to a node that already has some replaces them and does not add to them; a
    // further child is added as a sibling of an existing one.
    ASSERT_EQ(Link(a, ZQM_CHILD, e), 0);
    EXPECT_EQ(Order(a), (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(Order(b), (std::vector<int32_t>{1, 2})) << "the old children are a list of their own";
    EXPECT_EQ(Get(b, ZQM_PARENT).object, nullptr);
    EXPECT_EQ(Id(Get(b, ZQM_CHILD)), 2);
    CheckList(N(b));

    ZQR_HANDLE none;
    zqInitHandle(&none, 0);
    EXPECT_EQ(Link(a, ZQM_PARENT, none), 0) << "a top-level node has nothing to leave";
    // The node at position 0 is already top-level, so there is nothing to split off and 0 comes
    // back.
    EXPECT_EQ(N(a)->SplitAt(0), 0);
    EXPECT_EQ(Order(a), (std::vector<int32_t>{0, 3}));
    // The only child stands at position 1, so the run ends before 2 and nothing is removed.
    EXPECT_EQ(N(a)->RemoveChild(2), 0) << "just behind the run";
    EXPECT_EQ(Count(a, ZQM_CHILD), 1);

    // Leaving the parent: the subtree goes with the node.
    EXPECT_EQ(Link(e, ZQM_PARENT, none), 0);
    EXPECT_EQ(Order(a), (std::vector<int32_t>{0}));
    EXPECT_EQ(Count(a, ZQM_CHILD), 0);
    // Three lists are left by now, and C goes with B, so each list is deleted through one of its
    // nodes.
    zqDeleteHandle(&a);
    zqDeleteHandle(&b);
    zqDeleteHandle(&e);
    EXPECT_EQ(ResolveMemContext(nullptr)->firstBlock, nullptr);
}

TEST_F(NodeTreeTest, RemovedChildStandsBehindItsSiblingsWithItsChildren) {
    ZQR_HANDLE a = Node(), b = Node(), c = Node(), d = Node(), e = Node();
    ASSERT_EQ(Link(a, ZQM_CHILD, b), 0);
    ASSERT_EQ(Link(b, ZQM_SIBLING, c), 0);
    ASSERT_EQ(Link(c, ZQM_SIBLING, d), 0);
    ASSERT_EQ(Link(c, ZQM_CHILD, e), 0);  // list A B C D E
    // The argument is a position in the list, not a number among the children: 1 means B, whereas
    // the child numbered 1 from zero would be C. B becomes top-level but stays in the same list
    // behind D, so top-level nodes need not stand side by side. C moves from 2 to 1, and E's
    // parent index goes with it.
    EXPECT_EQ(N(a)->RemoveChild(1), 1);
    EXPECT_EQ(Order(a), (std::vector<int32_t>{0, 2, 3, 1, 4}));
    EXPECT_EQ(Count(a, ZQM_CHILD), 2);
    EXPECT_EQ(Get(b, ZQM_PARENT).object, nullptr);
    EXPECT_EQ(Id(Get(e, ZQM_PARENT)), 2) << "a moved node's children follow it";
    zqDeleteHandle(&a);
}

TEST_F(NodeTreeTest, ItemsAndRefusedLinks) {
    ZQR_HANDLE a = Node(), texture = Make(ZQM_TEXTURE), camera = Make(ZQM_CAMERA);
    EXPECT_EQ(Link(a, ZQM_ITEM, texture), ZQR_ERR_SET_HANDLE_TYPE);
    EXPECT_EQ(LastError(), (ErrorRecord{10, ZQM_ITEM, 0, ZQM_TEXTURE}));
    EXPECT_EQ(Get(a, ZQM_ITEM).object, nullptr);
    // With no item stored the item type reads as 0, so the refused texture left no trace.
    EXPECT_EQ(Count(a, ZQM_ITEMTYPE), 0);
    EXPECT_EQ(Link(a, ZQM_ITEM, camera), 0);
    EXPECT_EQ(Count(a, ZQM_ITEMTYPE), ZQM_CAMERA);
    EXPECT_EQ(Link(a, ZQM_CHILD, camera), ZQR_ERR_SET_HANDLE_TYPE) << "a tree link takes nodes only";
    // A refused object still belongs to the caller and has to be deleted separately. The camera
    // was taken over by the node and goes with it.
    zqDeleteHandle(&texture);
    zqDeleteHandle(&a);
    EXPECT_EQ(ResolveMemContext(nullptr)->firstBlock, nullptr) << "the node released its camera";
}

TEST_F(NodeTreeTest, LoopsAreRefusedAndChangeNothing) {
    ZQR_HANDLE a = Node(), b = Node(), c = Node(), d = Node();
    ASSERT_EQ(Link(a, ZQM_CHILD, b), 0);
    ASSERT_EQ(Link(b, ZQM_CHILD, c), 0);
    ASSERT_EQ(Link(b, ZQM_SIBLING, d), 0);
    const std::vector<int32_t> before = Order(a);
    // Each pair would put a node below itself. Some do so directly; others go through a sibling:
    // placing A beside C would make A a child of B, which is itself below A.
    const struct {
        ZQR_HANDLE* node;
        uint32_t member;
        ZQR_HANDLE* other;
    } cases[] = {
        {&a, ZQM_CHILD, &a},      {&b, ZQM_CHILD, &a},      {&c, ZQM_CHILD, &a},      {&c, ZQM_CHILD, &b},
        {&a, ZQM_PARENT, &c},     {&a, ZQM_PARENT, &a},     {&c, ZQM_SIBLING, &a},    {&c, ZQM_PRESIBLING, &b},
        {&b, ZQM_SIBLING, &b},    {&d, ZQM_PRESIBLING, &a}, {&a, ZQM_SIBLING, &a},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(Link(*k.node, k.member, *k.other), ZQR_ERR_SET_HANDLE_TYPE) << Id(*k.node) << " " << std::hex << k.member;
        // The loop must be noticed before any node is moved, as a refusal halfway would leave a
        // changed order or count.
        EXPECT_EQ(Order(a), before);
        EXPECT_EQ(Count(a, ZQM_CHILD), 2);
        EXPECT_EQ(Count(b, ZQM_CHILD), 1);
        CheckList(N(a));
    }
    // Under a node of another branch is fine.
    EXPECT_EQ(Link(d, ZQM_CHILD, c), 0);
    EXPECT_EQ(Id(Get(c, ZQM_PARENT)), 3);
    EXPECT_EQ(CheckList(N(a)), 4);
    zqDeleteHandle(&a);
}

TEST_F(NodeTreeTest, AppendingANodeListLinksItsTopLevelRunAsSiblings) {
    ZQR_HANDLE a = Node(), b = Node(), pair = Make(ZQM_NODE, 2);
    ASSERT_EQ(Link(a, ZQM_CHILD, b), 0);
    // B is a child of A, so the two appended nodes become children of A as well: B and the pair
    // make 3.
    ASSERT_EQ(zqAppendHandle(&b, &pair), 0);
    EXPECT_EQ(Count(a, ZQM_CHILD), 3);
    EXPECT_EQ(Order(a), (std::vector<int32_t>{0, 1, 2, 3}));
    ZQR_HANDLE material = Make(ZQM_MATERIAL);
    EXPECT_EQ(zqAppendHandle(&a, &material), ZQR_ERR_SET_HANDLE_TYPE);
    // The refused material was not joined to the list, so it needs its own delete.
    zqDeleteHandle(&material);
    zqDeleteHandle(&a);
}

// Random links and unlinks keep every list consistent and lose no node.
TEST_F(NodeTreeTest, RandomLinkingKeepsTheInvariants) {
    constexpr int32_t kNodes = 40;
    const uint32_t members[] = {ZQM_CHILD, ZQM_SIBLING, ZQM_PRESIBLING, ZQM_PARENT};
    ZQR_HANDLE none;
    zqInitHandle(&none, 0);
    // The seeds are fixed and std::mt19937 gives the same numbers everywhere, so a failing step
    // can be repeated from its trace.
    for (uint32_t seed : {7u, 11u, 23u}) {
        std::vector<ZQR_HANDLE> nodes;
        for (int32_t i = 0; i < kNodes; ++i) nodes.push_back(Node());
        std::mt19937 rng(seed);
        // CheckList only records failures, so the loop stops at the first damaged step and does
        // not go on linking in a broken list.
        for (int32_t step = 0; step < 800 && !HasFailure(); ++step) {
            ZQR_HANDLE& x = nodes[rng() % kNodes];
            ZQR_HANDLE& y = nodes[rng() % kNodes];
            const uint32_t member = members[rng() % 4];
            SCOPED_TRACE(::testing::Message() << "seed " << seed << " step " << step << " member " << std::hex << member);
            const int32_t code = Link(x, member, rng() % 8 == 0 ? none : y);
            // The two nodes may be the same or already related, so a refusal is a normal result
            // here; any other code is a failure.
            ASSERT_TRUE(code == 0 || code == ZQR_ERR_SET_HANDLE_TYPE) << code;
            // Many nodes share a list, so the set keeps each one once. If the sizes of the
            // distinct lists add up to 40, no node was lost.
            std::set<StdListVector*> lists;
            for (auto& h : nodes) lists.insert(N(h)->GetVector());
            int32_t total = 0;
            for (StdListVector* list : lists) total += CheckList(static_cast<NodeElm*>(list->ElementAt(0)));
            ASSERT_EQ(total, kNodes);
        }
        std::set<StdListVector*> lists;
        for (auto& h : nodes) lists.insert(N(h)->GetVector());
        // Releasing one element releases its whole list. Going through the nodes instead would
        // touch lists that are already gone.
        for (StdListVector* list : lists) zqSysGetSystem()->Release(list->ElementAt(0));
        EXPECT_EQ(ResolveMemContext(nullptr)->firstBlock, nullptr);
    }
}

}  // namespace
