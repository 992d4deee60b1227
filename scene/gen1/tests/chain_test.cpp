/*
 * Tests the links between scene items on the classes themselves: next and previous elements, the
 * parent, child and sibling links of nodes, removal from a tree, and the split of a name into base
 * and attribute. Linked items share one element array, so the tests look at the link getters as
 * well as at that array. Links refer to items by ID, so a changed ID has to reach the items that
 * name it. To delete an item out of the middle of a structure, Remove(-1) must come first.
 */
#include <gtest/gtest.h>

#include <string>

#include "scene_items.h"
#include "zqr.h"

using namespace ZQR_CORE;

namespace {

class ChainTest : public ::testing::Test {
protected:
    void SetUp() override { zqSysInitSystem(); }
    void TearDown() override { zqSysExitSystem(); }

    static Node* NewNode(const char* name) {
        auto* n = static_cast<Node*>(Node::Create(1));
        n->SetName(name);
        return n;
    }
    // Takes null or a Node, as the result of the cast is used unchecked. A missing link reads as
    // "-", a name no node here has.
    static std::string NameOf(const Sib* n) { return n ? dynamic_cast<const Node*>(n)->FullName().CStr() : "-"; }
};

TEST_F(ChainTest, NextAndPreviousLinkBothWaysAndMergeArraysEarlierFirst) {
    auto* a = static_cast<Object*>(Object::Create(1));
    auto* b = static_cast<Object*>(Object::Create(1));
    EXPECT_TRUE(a->SetNext(b));
    EXPECT_EQ(b->GetPrev(), a);
    // Compares pointers: both objects must hold the same array, not two equal ones.
    EXPECT_EQ(a->GetElements(), b->GetElements());
    EXPECT_EQ(a->GetElements()->At(0), a);

    auto* c = static_cast<Object*>(Object::Create(1));
    EXPECT_TRUE(c->SetPrev(b));  // from the later element: its list still comes second
    EXPECT_EQ(b->GetNext(), c);
    EXPECT_EQ(a->GetElements()->At(2), c);

    auto* node = static_cast<Node*>(Node::Create(1));
    EXPECT_FALSE(a->SetNext(node)) << "another item type is refused";
    EXPECT_EQ(a->GetNext(), b);
    // The refused node never joined the chain, so it has to be deleted on its own.
    delete node;

    c->SetID(40);  // any element: every link naming the old ID follows
    EXPECT_EQ(b->GetNextID(), 40);
    EXPECT_EQ(b->GetNext(), c);
    delete a;
}

TEST_F(ChainTest, TreeLinksFirstChildSiblingsAndMergedArrays) {
    Node* p = NewNode("P");
    Node* c1 = NewNode("C1");
    Node* c2 = NewNode("C2");
    ASSERT_TRUE(p->SetChild(c1));
    ASSERT_TRUE(c1->SetSibling(c2));
    EXPECT_EQ(c2->GetParent(), p) << "a new sibling takes the parent of its pre-sibling";
    EXPECT_EQ(c2->GetPreSibling(), c1);
    EXPECT_EQ(p->GetElements()->GetCount(), 3u);

    Node* c3 = NewNode("C3");
    ASSERT_TRUE(c3->SetParent(p));
    EXPECT_EQ(p->GetChild(), c3) << "setting a parent makes the node the first child";
    EXPECT_EQ(c3->GetSibling(), nullptr) << "the former first child is not linked to it";

    p->SetID(77);
    // C1 is no longer the first child but still names P as its parent, so its link must follow as
    // well.
    EXPECT_EQ(c1->GetParentID(), 77);
    EXPECT_EQ(c3->GetParent(), p);
    delete p;
}

TEST_F(ChainTest, RemovingNodesRelinksTheTreeAndTheOwner) {
    // roots R1, R2; R1 has children A, B, C; A has child A1; R2 has child X.
    Object object;
    Node* r1 = NewNode("R1");
    object.SetNode(r1);
    Node* r2 = NewNode("R2");
    r1->SetSibling(r2);
    Node* a = NewNode("A");
    Node* b = NewNode("B");
    Node* c = NewNode("C");
    Node* a1 = NewNode("A1");
    Node* x = NewNode("X");
    r1->SetChild(a);
    a->SetSibling(b);
    b->SetSibling(c);
    a->SetChild(a1);
    r2->SetChild(x);
    ASSERT_EQ(r1->GetElements()->GetCount(), 7u);

    // Remove has to come before delete, so that A and C become neighbours while B still exists.
    b->Remove(-1);  // middle child
    delete b;
    EXPECT_EQ(NameOf(a->GetSibling()), "C");
    EXPECT_EQ(NameOf(c->GetPreSibling()), "A");

    // Six nodes are left after B. R1 takes A, A1 and C along, which leaves two, so a, a1 and c
    // must not be used from here on.
    r1->Remove(-1);  // first root with its subtree
    delete r1;
    EXPECT_EQ(object.node_, r2) << "the object's reference moves to the next root";
    EXPECT_EQ(r2->GetElements()->GetCount(), 2u) << "R1, A, A1 and C are gone; R2 and X stay";
    EXPECT_EQ(NameOf(r2->GetChild()), "X");
    EXPECT_EQ(r2->GetPreSibling(), nullptr);
}

TEST_F(ChainTest, RemovingANodeWhoseChildLinkLoopsBackEnds) {
    Node* p = NewNode("P");
    Node* q = NewNode("Q");
    p->SetChild(q);
    // P leads to Q and Q back to P, so a walk down the child links that did not notice the loop
    // would never end.
    q->SetChildID(p->GetID());  // a damaged file can say so
    p->SetSibling(NewNode("S"));
    EXPECT_EQ(p->Remove(-1), 0);
    delete p;
}

TEST_F(ChainTest, NamesSplitAtTheFirstSeparator) {
    struct Case {
        const char* full;
        const char* base;
        const char* attribute;
    } cases[] = {
        {"arm__tag01", "arm", "__tag01"}, {"a__b__c", "a", "__b__c"}, {"plain", "plain", ""},
        {"__x", "", "__x"},               {"", "", ""},
    };
    Name name;
    for (const auto& c : cases) {
        // Starts each case with an attribute in place, so "plain" only passes if the old "__old"
        // is cleared.
        name.SetName("before__old");
        name.SetName(c.full);
        EXPECT_STREQ(name.FullName().CStr(), c.full);
        EXPECT_STREQ(name.BaseName().CStr(), c.base) << c.full;
        EXPECT_STREQ(name.AttributeName().CStr(), c.attribute) << c.full;
    }
    name.SetName("body__old");
    // Given without the separator, which is put in between: "body", "__", "wire".
    name.SetAttributeName("wire");
    EXPECT_STREQ(name.FullName().CStr(), "body__wire");
    name.SetBaseName("leg");
    EXPECT_STREQ(name.FullName().CStr(), "leg__wire");
    name.SetName("plain");
    // With no attribute, no separator is added.
    name.SetBaseName("other");
    EXPECT_STREQ(name.FullName().CStr(), "other");
}

}  // namespace
