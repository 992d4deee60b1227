// Tree rebuild, check boxes, handle lookup and "Del" of the data trees.
#include "viewer/app/data_tree.h"

#include <algorithm>

#include <platform/path.h>

namespace kxview {

namespace {

// Mirrors one table of the viewer's slots in a tree control and carries check marks and deletions
// back to it. Rebuild makes the rows from the slots and notes each row's handle under its group
// and entry; CopyChecks, Find and DeleteSelected use those handles to get from a row back to its
// slot. Slots and handles must therefore stay in step, so a change to the table made elsewhere
// calls for a Rebuild. The scene isn't touched here, which leaves its update to the pages.
const char* const kLabels[13] = {"Init",     "Texture",   "Object",      "Motion", "MorphMot", "CameraMot", "LightMot",
                                 "MaterialMot", "Light", "Camera", "MorphTgt", "NodeName", "Effect"};

// Head and member kinds of each table.
struct TreeRule {
    int head, member;  // member -1: any other kind
};
// Indexed by the table number. By the labels above, the rows are objects with anything below them,
// cameras (9) with camera motions (5), and lights (8) with light motions (6).
constexpr TreeRule kRules[3] = {{2, -1}, {9, 5}, {8, 6}};

// Accepts both slash kinds: "a/b\walk.bin" gives "walk". A dot in first place is part of the name
// and stays.
std::string BaseNameOf(const std::string& path)
{
    std::string name = path;
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot != 0) name.erase(dot);
    return name;
}

}  // namespace

const char* KindLabel(int kind) { return kind >= 0 && kind < 13 ? kLabels[kind] : ""; }

std::vector<kxgui::TreeColumn> DataTreeColumns() { return {{"Target", 110}, {"Name", 150}, {"File", 250}}; }

void SetSlotEnabled(ViewerDataTable& data, int table, int group, int entry, bool enabled)
{
    data.SetSlotEnabled(table, group, entry, enabled);
}

// Has one handle for each place of each group; 0 means that the place has no row.
DataTree::DataTree(int table, ViewerDataTable& data, kxgui::TreeList& tree)
    : table_(table), data_(data), tree_(tree), handles_(size_t(kMaxGroups) * kGroupPlaces, 0)
{
}

// A slot whose item number is out of range still gets a row, with empty name and file. Parent 0
// puts the row at the top level.
int DataTree::InsertEntry(int parent, int group, int entry)
{
    const SlotEntry& e = data_.Group(table_, group).entries[size_t(entry)];
    std::string path;
    if (e.item >= 0 && e.item < data_.ItemCount()) path = data_.Item(e.item).path;
    const int item = tree_.InsertItem(parent, {KindLabel(e.kind), BaseNameOf(path), path});
    tree_.SetCheck(item, e.enabled != 0);
    handles_[Index(group, entry)] = item;
    return item;
}

// Returns whether a head row was shown, which for the object table means that a model is present.
// Rows are made in slot order, so the head at place 0 has its handle before its members look it
// up; without one they land at the top level.
bool DataTree::Rebuild()
{
    const TreeRule rule = kRules[table_];
    bool headShown = false;
    tree_.SetRedraw(false);
    tree_.DeleteAllItems();
    std::fill(handles_.begin(), handles_.end(), 0);
    for (int g = 0; g < kMaxGroups; ++g) {
        const SlotGroup& group = data_.Group(table_, g);
        for (int i = 0; i < kGroupPlaces; ++i) {
            const int kind = group.entries[size_t(i)].kind;
            if (kind == 0) {
                // Camera and light groups end at their first empty place, while object groups may
                // have gaps.
                if (rule.member >= 0) break;
                continue;
            }
            if (kind == rule.head) {
                InsertEntry(0, g, i);
                headShown = true;
            } else if (rule.member < 0 || kind == rule.member) {
                const int parent = handles_[Index(g, 0)];
                InsertEntry(parent, g, i);
                if (parent != 0) tree_.Expand(parent);
            } else {
                break;
            }
        }
    }
    tree_.SetRedraw(true);
    return headShown;
}

void DataTree::CopyChecks()
{
    for (int g = 0; g < kMaxGroups; ++g)
        for (int i = 0; i < kGroupPlaces; ++i)
            if (const int item = handles_[Index(g, i)]; item != 0)
                SetSlotEnabled(data_, table_, g, i, tree_.GetCheck(item));
}

// Searches the handles and splits the index found: 2 * kGroupPlaces + 3 is group 2, entry 3. Item
// 0 is turned away first, as it would match a place without a row.
bool DataTree::Find(int item, int* group, int* entry) const
{
    if (item == 0) return false;
    const auto it = std::find(handles_.begin(), handles_.end(), item);
    if (it == handles_.end()) return false;
    const size_t at = size_t(it - handles_.begin());
    *group = int(at / kGroupPlaces);
    *entry = int(at % kGroupPlaces);
    return true;
}

// Entry 0 stands for its whole group, so deleting it removes the group; another entry goes alone.
// Returns false when nothing is selected.
bool DataTree::DeleteSelected()
{
    const int item = tree_.GetSelectedItem();
    int g = 0, i = 0;
    if (!Find(item, &g, &i)) return false;
    if (i != 0) {
        if (table_ == kObjectTable) data_.RemoveObjectSlot(g, i);
        else if (table_ == kCameraTable) data_.RemoveCameraSlot(g, i);
        else data_.RemoveLightSlot(g, i);
        // The group's later entries moved up one place; so do their items.
        for (int k = i; k + 1 < kGroupPlaces; ++k) handles_[Index(g, k)] = handles_[Index(g, k + 1)];
        handles_[Index(g, kGroupPlaces - 1)] = 0;
    } else {
        if (table_ == kObjectTable) data_.RemoveObjectGroup(g);
        else if (table_ == kCameraTable) data_.RemoveCameraGroup(g);
        else data_.RemoveLightGroup(g);
        // The end is the first place of the next group, which for the last group is the end of the
        // vector.
        std::fill(handles_.begin() + long(Index(g, 0)), handles_.begin() + long(Index(g + 1, 0)), 0);
    }
    tree_.DeleteItem(item);
    return true;
}

// Empties the rows and handles only; the caller clears the slots.
void DataTree::Clear()
{
    tree_.DeleteAllItems();
    std::fill(handles_.begin(), handles_.end(), 0);
}

}  // namespace kxview
