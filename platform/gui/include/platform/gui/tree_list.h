// A tree of items with several text columns and a check box per item: the
// data trees of the viewer pages. Items are numbers (0 is none); the wx
// implementation puts the tree in place of a control of a page, the
// display-free one lets a test play the user.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <platform/gui/gui.h>

namespace kxgui {

struct TreeColumn {
  std::string title;
  int width = 0;  // pixels
};

struct TreeEvent {
  enum Kind {
    CheckClicked,  // after the user flipped an item's check box
    LeftDown,      // before the press changes the selection
    MouseMoved,    // with the left button held; item: the one under the pointer (0 none)
    LeftUp,
    DoubleClicked, // item: the one double-clicked
    FilesDropped,
  };
  Kind kind = CheckClicked;
  int item = 0;
  std::vector<std::string> files{};
};

class TreeList {
 public:
  virtual ~TreeList() = default;
  virtual void SetHandler(std::function<void(const TreeEvent&)> handler) = 0;
  // Off while a rebuild inserts many items.
  virtual void SetRedraw(bool on) = 0;
  virtual void DeleteAllItems() = 0;
  // Appended under `parent` (0: a root item); one text per column.
  virtual int InsertItem(int parent, const std::vector<std::string>& texts) = 0;
  virtual void DeleteItem(int item) = 0;  // with its children
  virtual std::string GetItemText(int item, int column) const = 0;
  virtual void SetCheck(int item, bool checked) = 0;
  virtual bool GetCheck(int item) const = 0;
  virtual void Expand(int item) = 0;
  virtual int GetSelectedItem() const = 0;  // 0 for none
  virtual void SelectItem(int item) = 0;    // does not notify
  virtual void AcceptFiles(bool accept) = 0;
};

// Puts a tree with check boxes in place of control `placeholder` of `page`
// (the control is hidden). Implemented by the wx layer.
std::unique_ptr<TreeList> CreateTreeList(Window& page, int placeholder, const std::vector<TreeColumn>& columns);

// The display-free tree.
class HeadlessTreeList : public TreeList {
 public:
  explicit HeadlessTreeList(std::vector<TreeColumn> columns = {}) : columns_(std::move(columns)) {}

  void SetHandler(std::function<void(const TreeEvent&)> handler) override { handler_ = std::move(handler); }
  void SetRedraw(bool on) override { redraw_ = on; }
  void DeleteAllItems() override;
  int InsertItem(int parent, const std::vector<std::string>& texts) override;
  void DeleteItem(int item) override;
  std::string GetItemText(int item, int column) const override;
  void SetCheck(int item, bool checked) override;
  bool GetCheck(int item) const override;
  void Expand(int item) override;
  int GetSelectedItem() const override { return selected_; }
  void SelectItem(int item) override;
  void AcceptFiles(bool accept) override { acceptFiles_ = accept; }

  // The user's side.
  void ClickCheck(int item);          // flips the box, then CheckClicked
  void Press(int item);               // LeftDown, then the item is selected
  void DragOver(int item);            // MouseMoved with the item under the pointer
  void Release();                     // LeftUp
  void DoubleClick(int item);
  bool DropFiles(std::vector<std::string> files);  // false when drops are off

  // Looking at it.
  const std::vector<TreeColumn>& Columns() const { return columns_; }
  std::vector<int> Roots() const { return Children(0); }
  std::vector<int> Children(int parent) const;
  int Parent(int item) const;
  bool IsExpanded(int item) const;
  bool Exists(int item) const { return items_.count(item) != 0; }
  size_t ItemCount() const { return items_.size(); }
  bool RedrawOn() const { return redraw_; }

 private:
  struct Item {
    int parent = 0;
    std::vector<std::string> texts;
    bool checked = false, expanded = false;
    long long order = 0;
  };
  void Notify(const TreeEvent& e) {
    if (handler_) handler_(e);
  }
  std::vector<TreeColumn> columns_;
  std::map<int, Item> items_;
  std::function<void(const TreeEvent&)> handler_;
  int next_ = 1, selected_ = 0;
  long long order_ = 0;
  bool redraw_ = true, acceptFiles_ = false;
};

}  // namespace kxgui
