// Two compact trees held to each other: "" when they have the same elements,
// names, attributes in order and kept texts.
#pragma once

#include <string>
#include <vector>

#include "platform/xml_tree.h"

namespace kxplat_test {

inline std::string TreeDifference(const kxplat::xml::Tree& a, const kxplat::xml::Tree& b) {
    using kxplat::xml::Tree;
    if ((a.Root() == Tree::kNone) != (b.Root() == Tree::kNone)) return "one tree is empty";
    // Walked side by side without recursion: deep documents are the point of some inputs.
    std::vector<std::pair<Tree::Index, Tree::Index>> todo;
    if (a.Root() != Tree::kNone) todo.emplace_back(a.Root(), b.Root());
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        for (; x != Tree::kNone || y != Tree::kNone; x = a.Next(x), y = b.Next(y)) {
            if (x == Tree::kNone || y == Tree::kNone) return "a node too many or too few";
            if (a.IsText(x) != b.IsText(y)) return "a text against an element";
            if (a.IsText(x)) {
                if (a.Text(x) != b.Text(y))
                    return "text \"" + std::string(a.Text(x)) + "\" against \"" + std::string(b.Text(y)) + "\"";
                continue;
            }
            const std::string name(a.NameText(a.Name(x)));
            if (name != b.NameText(b.Name(y))) return "element " + name + " against " + std::string(b.NameText(b.Name(y)));
            Tree::Attributes i = a.AttributesOf(x), j = b.AttributesOf(y);
            Tree::Attribute p, q;
            for (;;) {
                const bool more = i.Next(&p);
                if (more != j.Next(&q)) return "attributes of " + name + " differ in number";
                if (!more) break;
                if (a.NameText(p.name) != b.NameText(q.name) || p.value != q.value)
                    return "attribute " + std::string(a.NameText(p.name)) + "=\"" + std::string(p.value) +
                           "\" against " + std::string(b.NameText(q.name)) + "=\"" + std::string(q.value) + "\"";
            }
            todo.emplace_back(a.FirstChild(x), b.FirstChild(y));
        }
    }
    return "";
}

}  // namespace kxplat_test
