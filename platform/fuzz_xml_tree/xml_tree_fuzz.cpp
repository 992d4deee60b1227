// The plain parser held to libxml2: a document the plain parser takes must
// load through libxml2 too, to the same tree. The input's first byte, when
// even, stands for the scene writer's declaration, without which the plain
// parser gives up at once.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform_testing/xml_tree_compare.h"
#include "xml_tree_parsers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using kxplat::xml::Tree;
    using kxplat::xml::detail::LoadTreeWith;
    using kxplat::xml::detail::TreeParser;
    if (size == 0) return 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if ((data[0] & 1) == 0) text.insert(0, "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n");
    // Texts kept under some names and not others.
    const auto keep = [](std::string_view name) { return name.size() % 2 == 0; };
    Tree plain;
    if (!LoadTreeWith(plain, text, keep, TreeParser::kPlain)) return 0;
    Tree libxml2;
    std::string why;
    if (!LoadTreeWith(libxml2, text, keep, TreeParser::kLibxml2, &why)) {
        std::fprintf(stderr, "the plain parser took a document libxml2 refuses: %s\n", why.c_str());
        std::abort();
    }
    const std::string difference = kxplat_test::TreeDifference(plain, libxml2);
    if (!difference.empty()) {
        std::fprintf(stderr, "the plain parser read it otherwise: %s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
