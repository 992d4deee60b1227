// Counters of the object statistics window.
#include "viewer/app/statistics.h"

#include "core/library.h"

namespace kxview {

std::vector<std::pair<std::string, std::string>> StatisticsRows(const KXS_OBJECT* object)
{
    static const char* const kNames[9] = {"Object   ", "Subobject", "Node     ", "Matrix   ", "Vertex   ",
                                          "Primitive", "Meshset  ", "Material ", "Texture  "};
    ViewerStatistics counts;
    lib::kxClearObjectStatistics(&counts);
    if (object != nullptr) lib::kxCountObjectStatistics(&counts, nullptr, object, nullptr, 0x80000000u);
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < 9; ++i) rows.emplace_back(kNames[i], std::to_string(int(counts.count[i])));
    return rows;
}

}  // namespace kxview
