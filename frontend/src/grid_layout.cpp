// Rows of fields in columns and captioned groups, for grid windows.
#include "grid_layout.h"

#include <algorithm>
#include <cstring>

namespace zqkg {
namespace {

// Turns rows of controls into one flat list that carries both pixel rects and grid cells. Rows are
// first gathered into blocks, blocks are packed whole into columns, and a last pass places them,
// putting each frame ahead of the controls inside it. The columns hold pointers into the block
// list, so that list must be complete before packing starts.
constexpr int kMargin = 8;
constexpr int kCaption = 20;  // a group's caption above its first row
constexpr int kGroupPad = 8;

// A null caption matches nothing, not even another null, so rows without a group each get a block
// of their own.
bool SameGroup(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

}  // namespace

RowLayout LayOutRows(const std::vector<LayoutRow>& rows, int perColumn, int columnWidth, int firstGroupId) {
  RowLayout out;
  // Blocks: a row of its own, or a group's run of rows.
  struct Block {
    size_t first, count;
    const char* caption;
  };
  std::vector<Block> blocks;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].group && !blocks.empty() && SameGroup(blocks.back().caption, rows[i].group) &&
        blocks.back().first + blocks.back().count == i) {
      ++blocks.back().count;
      continue;
    }
    blocks.push_back({i, 1, rows[i].group});
  }
  // Columns of blocks.
  std::vector<std::vector<const Block*>> columns(1);
  int used = 0;
  for (const Block& b : blocks) {
    const int size = int(b.count) + (b.caption ? 1 : 0);
    // With perColumn 10 and 7 used, a captioned group of 3 counts 4 and opens a new column. The
    // used > 0 test keeps an oversized block from leaving an empty column before it.
    if (used > 0 && used + size > perColumn) {
      columns.emplace_back();
      used = 0;
    }
    columns.back().push_back(&b);
    used += size;
  }
  int groupId = firstGroupId;
  int height = 0;
  for (size_t k = 0; k < columns.size(); ++k) {
    const int x0 = kMargin + int(k) * columnWidth;
    const int columnId = groupId++;
    kxgui::ControlSpec column{columnId, kxgui::ControlKind::Group, ""};
    column.cell = {0, int(k)};
    const size_t columnAt = out.controls.size();
    out.controls.push_back(column);
    int y = kMargin, row = 0;
    for (const Block* b : columns[k]) {
      int parent = columnId, x = x0, inner = 0;
      kxgui::ControlSpec* frame = nullptr;
      size_t frameAt = 0;
      if (b->caption) {
        kxgui::ControlSpec group{groupId++, kxgui::ControlKind::Group, b->caption};
        group.cell = {row++, 0, 1, 3};
        group.group = columnId;
        group.rect = {x0, y, x0 + columnWidth - kMargin, y};
        // Kept as an index because the push_backs below may reallocate the list before the frame's
        // bottom is known.
        frameAt = out.controls.size();
        out.controls.push_back(group);
        parent = group.id;
        x = x0 + kGroupPad;
        y += kCaption;
      }
      for (size_t i = b->first; i < b->first + b->count; ++i) {
        for (kxgui::ControlSpec c : rows[i].cells) {
          c.rect = {c.rect.left + x, c.rect.top + y, c.rect.right + x, c.rect.bottom + y};
          c.cell.row = b->caption ? inner : row;
          c.group = parent;
          out.controls.push_back(std::move(c));
        }
        y += kLayoutRowHeight;
        if (b->caption) ++inner;
        else ++row;
      }
      if (b->caption) {
        y += kGroupPad;
        frame = &out.controls[frameAt];
        frame->rect.bottom = y;
        // Caption 20, pad 8 and these 4 make 32, the one row counted for the caption in packing.
        y += 4;
      }
    }
    out.controls[columnAt].rect = {x0, kMargin, x0 + columnWidth - kMargin, y};
    height = std::max(height, y);
  }
  out.gridColumns = int(columns.size());
  out.width = 2 * kMargin + int(columns.size()) * columnWidth;
  out.height = height + kMargin;
  out.nextRow = 1;
  return out;
}

}  // namespace zqkg
