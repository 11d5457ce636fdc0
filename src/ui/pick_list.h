#pragma once
// The program's list box: one column over a collection, with marks,
// incremental search and moving items up and down.
//
// Keys become commands before the list handles them: Gray- unmarks every
// item (cmUnmarkAll), Gray+ marks every item (cmMarkAll), Ins and Del ask
// the dialog for a new item or to delete the focused one (cmInsertItem,
// cmDeleteItem, which the list leaves to the dialog), Shift-Up and
// Shift-Down move the focused item (cmMoveUp, cmMoveDown). The list takes
// those four commands from its dialog's buttons too. Selecting an item
// (Space, a double click) toggles its mark and moves on to the next.
//
// Typing searches: each character extends a prefix and the first item
// whose search text begins with it (case ignored) gets the focus; a
// character that no item continues is dropped; Backspace shortens the
// prefix; Space extends it while a search is under way. Any other change of
// the focus ends the search.
//
// Every change of the focus tells the owner: cmFocusLeaving with the old
// index, then cmFocusChanged with the new one; a focus change made while
// those are being handled tells nothing more.
//
// The base list shows a list of strings; lists of the program's records
// give their own texts, marks and order by overriding the virtual
// operations. The list transfers no data record.

#include <string>
#include <vector>

#include "tui/list_viewer.h"

namespace arbolet::ui {

class PickList : public tui::ListBox {
 public:
  // The list of strings shown (not owned; null for none).
  explicit PickList(std::vector<std::string>* items = nullptr);

  // The text that incremental search compares: the display text cut to
  // the list's width.
  virtual std::string SearchText(int item) const;
  virtual void SetMark(int item, bool on);
  virtual bool IsMarked(int item) const;
  // Move the focused item one place; nothing at the first (last) item.
  virtual void MoveUp();
  virtual void MoveDown();

  int SearchLength() const { return search_length_; }
  bool OrderChanged() const { return order_changed_; }
  void SetOrderChanged(bool changed) { order_changed_ = changed; }

  void FocusItem(int item) override;
  void SelectItem(int item) override;
  std::size_t DataSize() const override { return 0; }
  void GetData(tui::Record) const override {}
  void SetData(tui::ConstRecord) override {}
  void Draw(tui::Canvas& canvas) override;
  void HandleEvent(tui::Event& event) override;

 protected:
  // Exchanges two items of the collection.
  virtual void SwapItems(int first, int second);

 private:
  bool Search(char c);
  void Shorten();

  std::string prefix_;
  int search_length_ = 0;
  bool order_changed_ = false;
  bool in_focus_change_ = false;
  bool searching_ = false;
};

}  // namespace arbolet::ui
