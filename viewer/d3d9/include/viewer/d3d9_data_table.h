// The Direct3D 9 viewer's data table: the viewer's table reading Direct3D 9
// ("KZIF") and big-endian Xbox 360 ("KEIF") files, which turn native as they
// are read, and loading the object file of each base name before its other
// files.
#pragma once

#include <string>
#include <vector>

#include "viewer/data_table.h"

namespace kxview {

// After sorting: a name of the group's base name whose extension is three
// letters ending in "ko" (the binary object file) changes places with the
// group's first name.
void OrderObjectFilesFirst(std::vector<std::string>& sortedNames);

class D3D9DataTable : public ViewerDataTable {
public:
    // Switches the loader to the Direct3D 9 platform rows (process-wide, as
    // one viewer program reads one family).
    D3D9DataTable();

    // As the viewer's table loads a drop, with the object files first.
    int LoadObjectFiles(const std::vector<std::string>& drop);
};

}  // namespace kxview
