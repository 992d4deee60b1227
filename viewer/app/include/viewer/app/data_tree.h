// The data trees of the object, camera and light pages: one item per slot
// entry (head entries as roots, what belongs to them as children), check
// boxes for the entries' enabled flags, and the handle table that maps an
// item back to its (group, entry).
#pragma once

#include <string>
#include <vector>

#include <platform/gui/tree_list.h>

#include "viewer/data_table.h"

namespace kxview {

// Tree label of a slot kind ("Object", "Texture", "Motion" ...).
const char* KindLabel(int kind);
// "Target" 110, "Name" 150, "File" 250 pixels.
std::vector<kxgui::TreeColumn> DataTreeColumns();

// The data table keeps the enabled flag for the loaders; the trees change
// it through here.
void SetSlotEnabled(ViewerDataTable& data, int table, int group, int entry, bool enabled);

class DataTree {
public:
    DataTree(int table, ViewerDataTable& data, kxgui::TreeList& tree);

    // Empties the tree and shows the table's groups again; true when a head
    // item was inserted.
    bool Rebuild();
    // Every shown item's check box into its entry's enabled flag.
    void CopyChecks();
    // (group, entry) of a tree item; false when it shows none.
    bool Find(int item, int* group, int* entry) const;
    int ItemOf(int group, int entry) const { return handles_[Index(group, entry)]; }
    // "Del": the selected item's entry, or its whole group when it is a
    // head. False when nothing is selected or the item shows no entry.
    bool DeleteSelected();
    // The tree emptied and the handle table zeroed.
    void Clear();

    kxgui::TreeList& tree() { return tree_; }

private:
    static size_t Index(int group, int entry) { return size_t(group) * kGroupPlaces + size_t(entry); }
    int InsertEntry(int parent, int group, int entry);

    int table_;
    ViewerDataTable& data_;
    kxgui::TreeList& tree_;
    std::vector<int> handles_;
};

}  // namespace kxview
