// Rows of labelled fields laid out in columns, with captioned groups: the
// form every setting dialog, option page and the main window's fields take.
#pragma once

#include <vector>

#include <platform/gui/gui.h>

namespace zqkg {

struct LayoutRow {
  // Caption of the group the row lies in; consecutive rows with the same
  // caption form one group. Null for a row of its own.
  const char* group = nullptr;
  // The row's controls: cell.column (0 to 2) and cell.columnSpan as the row
  // wants them, rect relative to the row's top-left corner.
  std::vector<kxgui::ControlSpec> cells;
};

struct RowLayout {
  std::vector<kxgui::ControlSpec> controls;  // the rows' controls, their groups and columns
  int width = 0, height = 0;                 // of the fixed layout, margins included
  int gridColumns = 1;                       // outer grid columns the rows take
  int nextRow = 1;                           // first outer grid row below them
};

constexpr int kLayoutRowHeight = 32;

// Columns of at most `perColumn` rows (a group's caption counts as one; a
// group is never split), each column an uncaptioned group of its own in
// outer cell (0, column). Ids from `firstGroupId` on name the groups.
RowLayout LayOutRows(const std::vector<LayoutRow>& rows, int perColumn, int columnWidth, int firstGroupId);

}  // namespace zqkg
