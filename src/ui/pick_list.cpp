/*
 * Adds marks, prefix search and reordering to the toolkit's list box. HandleEvent turns special
 * keys into commands and sends other characters to Search, or Backspace to Shorten. Moves and
 * searches all end in FocusItem, which tells the owner about the change and decides whether the
 * typed prefix survives. Draw then paints the marks and puts the cursor behind the matched text.
 */
#include "ui/pick_list.h"

#include <algorithm>

#include "text/case_table.h"
#include "tui/canvas.h"
#include "tui/group.h"
#include "ui/list_commands.h"

namespace arbolet::ui {

PickList::PickList(std::vector<std::string>* items) : tui::ListBox(tui::Rect(), 1, nullptr) {
  // Commands from the dialog's buttons reach the list whichever control
  // has the focus; keys only while it has.
  SetOption(tui::kOptionPostProcess, true);
  ShowCursor();
  SetCursor(1, 0);
  NewList(items);
}

std::string PickList::SearchText(int item) const { return GetText(item, Size().x); }

// The base list keeps no marks, so selecting an item in it only moves the focus on. A list with
// marks must override both this and IsMarked.
void PickList::SetMark(int, bool) {}

bool PickList::IsMarked(int) const { return false; }

// The indexes are not checked here; MoveUp and MoveDown compare them with Range first.
void PickList::SwapItems(int first, int second) {
  std::vector<std::string>* items = List();
  if (!items) return;
  std::swap((*items)[static_cast<std::size_t>(first)], (*items)[static_cast<std::size_t>(second)]);
}

void PickList::MoveUp() {
  const int item = Focused();
  if (Range() == 0 || item <= 0) return;
  // The swap comes before the focus change, so an owner told of the new index already finds the
  // moved item there. From item 3, items 3 and 2 change places and the focus goes to 2.
  SwapItems(item, item - 1);
  FocusItem(item - 1);
  DrawView();
  order_changed_ = true;
}

void PickList::MoveDown() {
  const int item = Focused();
  if (Range() == 0 || item + 1 >= Range()) return;
  SwapItems(item, item + 1);
  FocusItem(item + 1);
  DrawView();
  order_changed_ = true;
}

void PickList::FocusItem(int item) {
  // Search and Shorten set searching_ around their call to keep the prefix; a focus change from
  // elsewhere drops it.
  if (!searching_) {
    prefix_.clear();
    search_length_ = 0;
  }
  // A call made by the owner while it handles one of the messages below moves the focus without
  // sending messages again, which would otherwise recurse.
  if (in_focus_change_) {
    tui::ListBox::FocusItem(item);
    return;
  }
  in_focus_change_ = true;
  struct Guard {
    bool& flag;
    ~Guard() { flag = false; }
  } guard{in_focus_change_};
  const int old = Focused();
  if (Owner()) tui::Message(Owner(), tui::kEventBroadcast, kCmFocusLeaving, this, old);
  tui::ListBox::FocusItem(item);
  if (Owner()) tui::Message(Owner(), tui::kEventBroadcast, kCmFocusChanged, this, item);
}

void PickList::SelectItem(int item) {
  if (item < 0 || item >= Range()) return;
  SetMark(item, !IsMarked(item));
  if (item + 1 < Range()) FocusItem(item + 1);
  DrawView();
}

// Scans from the first item, not from the focus, and stores the longer prefix only on a match.
// With Alpha, Beta and Bravo, typing b focuses Beta, r then focuses Bravo, and x changes nothing,
// leaving the prefix at br.
bool PickList::Search(char c) {
  const std::string prefix = prefix_ + c;
  for (int item = 0; item < Range(); ++item) {
    const std::string text = SearchText(item);
    if (text.size() >= prefix.size() && SameText(std::string_view(text).substr(0, prefix.size()), prefix)) {
      prefix_ = prefix;
      search_length_ = static_cast<int>(prefix_.size());
      searching_ = true;
      FocusItem(item);
      searching_ = false;
      DrawView();
      return true;
    }
  }
  return false;
}

// The prefix must not be empty, which HandleEvent checks. Shortening br to b focuses the first
// item that matches b again; once the prefix is empty the focus stays where it is.
void PickList::Shorten() {
  prefix_.pop_back();
  search_length_ = static_cast<int>(prefix_.size());
  if (!prefix_.empty()) {
    for (int item = 0; item < Range(); ++item) {
      const std::string text = SearchText(item);
      if (text.size() >= prefix_.size() && SameText(std::string_view(text).substr(0, prefix_.size()), prefix_)) {
        searching_ = true;
        FocusItem(item);
        searching_ = false;
        break;
      }
    }
  }
  DrawView();
}

void PickList::Draw(tui::Canvas& canvas) {
  tui::ListBox::Draw(canvas);
  const int width = ColumnWidth();
  for (int row = 0; row < Size().y; ++row) {
    const int item = TopItem() + row;
    if (item >= Range()) break;
    if (!IsMarked(item)) continue;
    const bool focused = GetState(tui::kStateSelected | tui::kStateActive) && item == Focused();
    const tui::Attribute colour = Colour(focused ? tui::Role::kListFocused : tui::Role::kListNormal);
    canvas.Put(0, row, '\xFE', colour);
    canvas.Put(width - 2, row, '\xFE', colour);
  }
  // A prefix of three characters puts the cursor in column 4, since column 0 is kept for the mark.
  if (Focused() >= TopItem() && Focused() < TopItem() + Size().y) KeepCursorAt(search_length_ + 1, Focused() - TopItem());
}

void PickList::HandleEvent(tui::Event& event) {
  if (event.what == tui::kEventKeyDown) {
    if (!GetState(tui::kStateFocused)) return;
    const tui::KeyCode code = event.key.code;
    tui::Command command = 0;
    if (code == tui::kKeyGrayMinus) command = kCmUnmarkAll;
    else if (code == tui::kKeyGrayPlus) command = kCmMarkAll;
    else if (code == tui::kKeyInsert) command = kCmInsertItem;
    else if (code == tui::kKeyDelete) command = kCmDeleteItem;
    else if (code == (tui::kKeyShift | tui::kKeyUp)) command = kCmMoveUp;
    else if (code == (tui::kKeyShift | tui::kKeyDown)) command = kCmMoveDown;
    if (command) {
      // The event is rewritten in place and goes on to the command switch below, so keys and
      // dialog buttons share one path.
      event = tui::Event::Message(tui::kEventCommand, command, this);
    } else if (Range() > 0 && code == tui::kKeyBackspace && !prefix_.empty()) {
      Shorten();
      ClearEvent(event);
      return;
    } else if (Range() > 0 && event.key.ch != 0 && tui::Modifiers(code) == 0 &&
               (event.key.ch != ' ' || !prefix_.empty())) {
      // A character that no item continues is dropped.
      Search(event.key.ch);
      ClearEvent(event);
      return;
    }
  }
  if (event.what == tui::kEventCommand && Range() > 0) {
    switch (event.message.command) {
      case kCmMoveUp: MoveUp(); ClearEvent(event); return;
      case kCmMoveDown: MoveDown(); ClearEvent(event); return;
      case kCmMarkAll:
      case kCmUnmarkAll:
        for (int item = 0; item < Range(); ++item) SetMark(item, event.message.command == kCmMarkAll);
        DrawView();
        ClearEvent(event);
        return;
      default: break;
    }
  }
  // Unhandled commands, such as inserting and deleting, stay uncleared here for the dialog and do
  // not go to the base list.
  if (event.what == tui::kEventCommand) return;
  if ((event.what & tui::kEventKeyboard) && !GetState(tui::kStateFocused)) return;
  tui::ListBox::HandleEvent(event);
}

}  // namespace arbolet::ui
