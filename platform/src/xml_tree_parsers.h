// The two parsers behind Tree::Load, each alone, for the tests and the fuzz
// entry that hold one to the other.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/xml_tree.h"

namespace kxplat::xml::detail {

enum class TreeParser {
    kEither,   // as Tree::Load: the plain parser, libxml2 when it gives up
    kPlain,    // the plain parser alone: false when it gives up
    kLibxml2,  // libxml2 alone
};

bool LoadTreeWith(Tree& tree, std::string bytes, const std::function<bool(std::string_view)>& keepText,
                  TreeParser parser, std::string* error = nullptr);

}  // namespace kxplat::xml::detail
