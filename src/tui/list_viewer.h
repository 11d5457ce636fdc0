#pragma once
// A list viewer: rows of items in one or more columns, one item focused,
// scrolled with its scroll bars. Up, Down, PgUp, PgDn, Home, End,
// Ctrl-PgUp and Ctrl-PgDn move the focus (Left and Right between columns);
// Space or a double click selects the focused item, which tells the owner
// (kCmListItemSelected). Subclasses give the texts.
//
// A list box shows a list of strings; its data record is a pointer-sized
// reference to the list (a std::vector<std::string>) followed by the
// focused index as 32 bits.

#include <string>
#include <vector>

#include "tui/view.h"

namespace arbolet::tui {

class ScrollBar;

class ListViewer : public View {
 public:
  ListViewer(const Rect& bounds, int columns, ScrollBar* horizontal, ScrollBar* vertical);

  int Range() const { return range_; }
  int Focused() const { return focused_; }
  int TopItem() const { return top_item_; }
  int Columns() const { return columns_; }
  ScrollBar* HorizontalScrollBar() const { return horizontal_; }
  ScrollBar* VerticalScrollBar() const { return vertical_; }
  void SetScrollBars(ScrollBar* horizontal, ScrollBar* vertical);
  void SetColumns(int columns);
  void SetTopItem(int item);

  // The text of an item, at most `max_length` characters.
  virtual std::string GetText(int item, int max_length) const;
  virtual bool IsSelected(int item) const { return item == focused_; }
  // Focuses an item (inside the range) and scrolls it into view.
  virtual void FocusItem(int item);
  // FocusItem after keeping the number inside the range.
  void FocusItemNumber(int item);
  virtual void SelectItem(int item);
  void SetRange(int range);

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  void ChangeBounds(const Rect& bounds) override;
  void SetState(std::uint16_t flag, bool enable) override;

 protected:
  // The column width and the item under a local position.
  int ColumnWidth() const { return Size().x / std::max(1, columns_) + 1; }
  int ItemAt(Point local) const;
  void UpdateScrollSteps();
  // The text shown in place of items when the list is empty.
  virtual std::string EmptyText() const;

 private:
  int columns_;
  int top_item_ = 0;
  int focused_ = 0;
  int range_ = 0;
  ScrollBar* horizontal_;
  ScrollBar* vertical_;
};

class ListBox : public ListViewer {
 public:
  ListBox(const Rect& bounds, int columns, ScrollBar* vertical);

  // The list shown (not owned; null for none); the focus goes to its top.
  void NewList(std::vector<std::string>* list);
  std::vector<std::string>* List() const { return list_; }

  std::string GetText(int item, int max_length) const override;

  std::size_t DataSize() const override { return sizeof(void*) + 4; }
  void GetData(Record record) const override;
  void SetData(ConstRecord record) override;

 private:
  std::vector<std::string>* list_ = nullptr;
};

}  // namespace arbolet::tui
