// The data tree over wxTreeListCtrl: columns, check boxes, file drops and
// moving an item by dragging it onto another.
#include <platform/gui/tree_list.h>

#include <wx/dataview.h>
#include <wx/dnd.h>
#include <wx/panel.h>
#include <wx/treelist.h>

#include <map>

#include <platform/codepage.h>

#include "wx_access.h"

namespace kxgui {
namespace {

// Converts stored bytes for display. With path false the bytes are tried as CP932 first, and when
// that conversion yields nothing they are read as UTF-8; with path true CP932 is skipped.
wxString Text(const std::string& bytes, bool path) {
  if (bytes.empty()) return {};
  if (!path)
    if (auto utf8 = kxplat::Cp932ToUtf8(bytes)) return wxString::FromUTF8(utf8->data(), utf8->size());
  wxString s = wxString::FromUTF8(bytes.data(), bytes.size());
  // FromUTF8 returns an empty string for malformed input, and empty input has already returned
  // above, so an empty result here means the bytes are not UTF-8. They are then shown one
  // character per byte: a lone 0xFF becomes U+00FF.
  return s.empty() ? wxString::From8BitData(bytes.data(), bytes.size()) : s;
}

// The reverse of Text: paths stay UTF-8, other text becomes CP932. Text that CP932 cannot hold
// comes back as an empty string, not partly converted.
std::string Bytes(const wxString& text, bool path) {
  const wxScopedCharBuffer utf8 = text.utf8_str();
  std::string_view view(utf8.data(), utf8.length());
  if (path) return std::string(view);
  return kxplat::Utf8ToCp932(view).value_or(std::string());
}

class WxTreeList;

class TreeFileDrop : public wxFileDropTarget {
 public:
  explicit TreeFileDrop(std::shared_ptr<WxTreeList*> owner) : owner_(std::move(owner)) {}
  bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override;

 private:
  // Points at a cell shared with the tree, not at the tree itself, so a drop can tell that the
  // tree is gone by finding null in the cell.
  std::shared_ptr<WxTreeList*> owner_;
};

class WxTreeList : public TreeList {
 public:
  WxTreeList(wxWindow* parent, const wxRect& rect, const std::vector<TreeColumn>& columns) {
    self_ = std::make_shared<WxTreeList*>(this);
    tree_ = new wxTreeListCtrl(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxTL_CHECKBOX | wxTL_SINGLE);
    for (const TreeColumn& c : columns) tree_->AppendColumn(Text(c.title, false), c.width);
    // The handlers capture this shared cell instead of this. The destructor nulls it before
    // destroying the control, so an event delivered from then on finds null and does nothing.
    std::shared_ptr<WxTreeList*> self = self_;
    tree_->Bind(wxEVT_TREELIST_ITEM_CHECKED, [self](wxTreeListEvent& e) {
      if (*self) (*self)->Notify({TreeEvent::CheckClicked, (*self)->IdOf(e.GetItem())});
    });
    tree_->Bind(wxEVT_TREELIST_ITEM_ACTIVATED, [self](wxTreeListEvent& e) {
      if (!*self) return;
      (*self)->tree_->Select(e.GetItem());
      (*self)->Notify({TreeEvent::DoubleClicked, (*self)->IdOf(e.GetItem())});
    });
    // Moving an item: the drag starts on the item the press selected and
    // ends over the item it is dropped on.
    wxDataViewCtrl* view = tree_->GetDataView();
    view->EnableDragSource(wxDF_UNICODETEXT);
    // The view takes both drags: its own items and files from outside.
    wxVector<wxDataFormat> formats;
    formats.push_back(wxDF_UNICODETEXT);
    formats.push_back(wxDF_FILENAME);
    view->EnableDropTargets(formats);
    view->Bind(wxEVT_DATAVIEW_ITEM_BEGIN_DRAG, [self](wxDataViewEvent& e) {
      if (!*self) return;
      WxTreeList& t = **self;
      // In wxTreeListCtrl's model the data view item's ID is the node pointer, which is what lets
      // it be wrapped as a wxTreeListItem. Selecting comes first because LeftDown reports the
      // selected item.
      t.tree_->Select(wxTreeListItem(static_cast<wxTreeListModelNode*>(e.GetItem().GetID())));
      t.Notify({TreeEvent::LeftDown, t.GetSelectedItem()});
      // wx starts the drag only if the event carries a data object. The text itself is never read;
      // the drop handler goes by the format alone.
      e.SetDataObject(new wxTextDataObject("item"));
    });
    view->Bind(wxEVT_DATAVIEW_ITEM_DROP_POSSIBLE, [](wxDataViewEvent& e) { e.Allow(); });
    view->Bind(wxEVT_DATAVIEW_ITEM_DROP, [self](wxDataViewEvent& e) {
      if (!*self) return;
      WxTreeList& t = **self;
      if (e.GetDataFormat() == wxDF_FILENAME) {
        wxFileDataObject files;
        files.SetData(wxDF_FILENAME, e.GetDataSize(), e.GetDataBuffer());
        TreeEvent drop{TreeEvent::FilesDropped};
        for (const wxString& name : files.GetFilenames()) drop.files.push_back(Bytes(name, true));
        t.Notify(drop);
        return;
      }
      // A drop on empty space has a null item, for which IdOf gives 0. The target travels in
      // MouseMoved and LeftUp carries 0, so the handler must remember the last MouseMoved to know
      // where the item landed.
      const int over = t.IdOf(wxTreeListItem(static_cast<wxTreeListModelNode*>(e.GetItem().GetID())));
      t.Notify({TreeEvent::MouseMoved, over});
      t.Notify({TreeEvent::LeftUp, 0});
    });
  }

  ~WxTreeList() override {
    *self_ = nullptr;
    tree_->Destroy();
  }

  void SetHandler(std::function<void(const TreeEvent&)> handler) override { handler_ = std::move(handler); }
  void SetRedraw(bool on) override {
    // Freezes nest in wx, so two calls with false need two with true before drawing resumes. The
    // IsFrozen test ignores a true that has no matching false.
    if (on && tree_->IsFrozen()) tree_->Thaw();
    else if (!on) tree_->Freeze();
  }
  void DeleteAllItems() override {
    tree_->DeleteAllItems();
    items_.clear();
    ids_.clear();
  }
  // An unknown parent, 0 included, puts the item at the top level. In a new tree InsertItem(0,
  // ...) returns 1, and InsertItem(1, ...) then returns 2 for a child of it.
  int InsertItem(int parent, const std::vector<std::string>& texts) override {
    auto p = items_.find(parent);
    const wxTreeListItem under = p == items_.end() ? tree_->GetRootItem() : p->second;
    const wxTreeListItem item = tree_->AppendItem(under, texts.empty() ? wxString() : Text(texts[0], false));
    // Column 2 holds a path, so it alone is read as UTF-8 without trying CP932.
    for (size_t c = 1; c < texts.size(); ++c) tree_->SetItemText(item, unsigned(c), Text(texts[c], c == 2));
    const int id = next_++;
    items_[id] = item;
    ids_[item.GetID()] = id;
    texts_[id] = texts;
    return id;
  }
  void DeleteItem(int item) override {
    auto it = items_.find(item);
    if (it == items_.end()) return;
    tree_->DeleteItem(it->second);
    // Children went with it: forget every id wx no longer knows.
    for (auto i = items_.begin(); i != items_.end();) {
      // Deleted items are only compared by pointer here, never dereferenced. Each check walks the
      // whole tree, so the cost grows with ids times items.
      if (i->first == item || !Alive(i->second)) {
        ids_.erase(i->second.GetID());
        texts_.erase(i->first);
        i = items_.erase(i);
      } else {
        ++i;
      }
    }
  }
  // Answers from the bytes given to InsertItem, not from the control, so no conversion loss shows
  // up. An unknown item or column gives an empty string.
  std::string GetItemText(int item, int column) const override {
    auto it = texts_.find(item);
    if (it == texts_.end() || column < 0 || column >= int(it->second.size())) return {};
    return it->second[size_t(column)];
  }
  void SetCheck(int item, bool checked) override {
    if (auto it = items_.find(item); it != items_.end()) tree_->CheckItem(it->second, checked ? wxCHK_CHECKED : wxCHK_UNCHECKED);
  }
  bool GetCheck(int item) const override {
    auto it = items_.find(item);
    return it != items_.end() && tree_->GetCheckedState(it->second) == wxCHK_CHECKED;
  }
  void Expand(int item) override {
    if (auto it = items_.find(item); it != items_.end()) tree_->Expand(it->second);
  }
  int GetSelectedItem() const override { return IdOf(tree_->GetSelection()); }
  void SelectItem(int item) override {
    if (auto it = items_.find(item); it != items_.end()) tree_->Select(it->second);
    else tree_->UnselectAll();
  }
  // Files dropped on the items reach the view's own drop handling; the
  // control's frame around them takes them too.
  void AcceptFiles(bool accept) override { tree_->SetDropTarget(accept ? new TreeFileDrop(self_) : nullptr); }

  void Notify(const TreeEvent& e) {
    if (handler_) handler_(e);
  }
  int IdOf(const wxTreeListItem& item) const {
    if (!item.IsOk()) return 0;
    auto it = ids_.find(item.GetID());
    return it == ids_.end() ? 0 : it->second;
  }

 private:
  bool Alive(const wxTreeListItem& item) const {
    for (wxTreeListItem i = tree_->GetFirstItem(); i.IsOk(); i = tree_->GetNextItem(i))
      if (i == item) return true;
    return false;
  }

  std::shared_ptr<WxTreeList*> self_;
  wxTreeListCtrl* tree_ = nullptr;
  std::map<int, wxTreeListItem> items_;
  std::map<void*, int> ids_;
  std::map<int, std::vector<std::string>> texts_;
  std::function<void(const TreeEvent&)> handler_;
  // Ids start at 1 because 0 means no item, and they are not reused, even after DeleteAllItems.
  int next_ = 1;
};

bool TreeFileDrop::OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) {
  if (!*owner_) return false;
  TreeEvent e{TreeEvent::FilesDropped};
  for (const wxString& name : names) e.files.push_back(Bytes(name, true));
  (*owner_)->Notify(e);
  return true;
}

}  // namespace

// The tree takes over the rectangle of the placeholder control, which is hidden.
std::unique_ptr<TreeList> CreateTreeList(Window& page, int placeholder, const std::vector<TreeColumn>& columns) {
  const Rect r = page.GetControlRect(placeholder);
  page.Show(placeholder, false);
  return std::make_unique<WxTreeList>(WxPanelOf(page), wxRect(r.left, r.top, r.Width(), r.Height()), columns);
}

}  // namespace kxgui
