/*
 * Shows a scrolling list in one or more columns, filled downwards and then across, and keeps the
 * focused item, the first shown item and the scroll bars in step. Keys, mouse and scroll bar
 * broadcasts are turned into an item number for FocusItemNumber, which clamps it and hands it to
 * FocusItem to scroll and repaint. ListBox supplies the texts from a vector it doesn't own.
 */
#include "tui/list_viewer.h"

#include <algorithm>
#include <cstring>

#include "tui/canvas.h"
#include "tui/commands.h"
#include "tui/group.h"
#include "tui/program.h"
#include "tui/scroll_bar.h"

namespace arbolet::tui {

ListViewer::ListViewer(const Rect& bounds, int columns, ScrollBar* horizontal, ScrollBar* vertical)
    : View(bounds), columns_(std::max(1, columns)), horizontal_(horizontal), vertical_(vertical) {
  SetOptions(Options() | kOptionSelectable | kOptionFirstClick);
  SetEventMask(EventMask() | kEventMouseMove | kEventMouseAuto | kEventMouseUp);
  UpdateScrollSteps();
}

void ListViewer::SetScrollBars(ScrollBar* horizontal, ScrollBar* vertical) {
  horizontal_ = horizontal;
  vertical_ = vertical;
  UpdateScrollSteps();
  // The steps are passed back unchanged, so UpdateScrollSteps has to run first.
  if (vertical_) vertical_->SetParams(focused_, 0, std::max(0, range_ - 1), vertical_->PageStep(), vertical_->ArrowStep());
}

void ListViewer::SetColumns(int columns) {
  columns_ = std::max(1, columns);
  UpdateScrollSteps();
  DrawView();
}

// With one column of 8 rows a page is 7, which keeps one row in view; with three columns a page is
// 24 and an arrow step is a whole column of 8.
void ListViewer::UpdateScrollSteps() {
  if (vertical_) {
    if (columns_ == 1)
      vertical_->SetSteps(std::max(1, Size().y - 1), 1);
    else
      vertical_->SetSteps(Size().y * columns_, Size().y);
  }
  if (horizontal_) horizontal_->SetSteps(std::max(1, Size().x / columns_), 1);
}

void ListViewer::ChangeBounds(const Rect& bounds) {
  View::ChangeBounds(bounds);
  UpdateScrollSteps();
}

void ListViewer::SetTopItem(int item) {
  top_item_ = std::max(0, item);
  DrawView();
}

std::string ListViewer::GetText(int, int) const { return std::string(); }

std::string ListViewer::EmptyText() const {
  const Program* program = Root();
  return program ? program->Texts().empty_list : "<empty>";
}

// Doesn't check the item against the range; FocusItemNumber does that for its callers.
void ListViewer::FocusItem(int item) {
  focused_ = item;
  const int per_page = Size().y * columns_;
  if (per_page == 0) {
    // Not laid out yet: nothing to scroll.
  } else if (item < top_item_) {
    // Several columns scroll by whole columns, so the top item is rounded down to the start of
    // one.
    top_item_ = columns_ == 1 ? item : item - item % std::max(1, Size().y);
  } else if (item >= top_item_ + per_page) {
    // Brings the item into the last column. With 5 rows, 2 columns and top 0, item 12 gives 12 - 2
    // - 5 = 5, so items 5 to 14 are shown.
    top_item_ = columns_ == 1 ? item - Size().y + 1 : item - item % std::max(1, Size().y) - Size().y * (columns_ - 1);
  }
  top_item_ = std::clamp(top_item_, 0, std::max(0, item));
  // focused_ is already set, so a change broadcast with this value finds nothing to do in
  // HandleEvent.
  if (vertical_) vertical_->SetValue(item);
  DrawView();
}

void ListViewer::FocusItemNumber(int item) {
  if (range_ > 0) item = std::clamp(item, 0, range_ - 1);
  else item = 0;
  FocusItem(item);
}

void ListViewer::SelectItem(int) {
  // Sends the viewer, not the item number.
  if (Owner()) Message(Owner(), kEventBroadcast, kCmListItemSelected, this);
}

void ListViewer::SetRange(int range) {
  range_ = std::max(0, range);
  // Shrinking from 10 items to 4 moves a focus on 9 to 3; an empty list leaves it at 0.
  if (focused_ >= range_) focused_ = std::max(0, range_ - 1);
  if (top_item_ > focused_) top_item_ = focused_;
  if (vertical_) vertical_->SetParams(focused_, 0, std::max(0, range_ - 1), vertical_->PageStep(), vertical_->ArrowStep());
  DrawView();
}

int ListViewer::ItemAt(Point local) const {
  // With 8 rows, columns 10 wide and top item 4, the point 12,3 gives 3 + 8 + 4 = 15. The result
  // may lie past the last item.
  return local.y + Size().y * (local.x / ColumnWidth()) + top_item_;
}

void ListViewer::Draw(Canvas& canvas) {
  const bool active = GetState(kStateSelected) && GetState(kStateActive);
  const Attribute normal = Colour(Role::kListNormal);
  const Attribute focused_colour = Colour(Role::kListFocused);
  const Attribute selected_colour = Colour(Role::kListSelected);
  const Attribute divider = Colour(Role::kListDivider);
  const int indent = horizontal_ ? horizontal_->Value() : 0;
  const int width = ColumnWidth();
  for (int row = 0; row < Size().y; ++row) {
    for (int column = 0; column < columns_; ++column) {
      const int item = column * Size().y + row + top_item_;
      const int x = column * width;
      Attribute colour = normal;
      if (active && item == focused_ && range_ > 0) {
        colour = focused_colour;
        KeepCursorAt(x + 1, row);
      } else if (item < range_ && IsSelected(item)) {
        colour = selected_colour;
      }
      canvas.Repeat(x, row, ' ', colour, width);
      if (item < range_) {
        // Asks for enough text to cover the part scrolled off to the left: width 10 and indent 3
        // ask for 13 characters, skip 3 and draw up to 9.
        const std::string text = GetText(item, width + indent);
        if (static_cast<int>(text.size()) > indent)
          canvas.Text(x + 1, row, std::string_view(text).substr(static_cast<std::size_t>(indent),
                                                               static_cast<std::size_t>(std::max(0, width - 1))),
                      colour);
      } else if (row == 0 && column == 0) {
        canvas.Text(x + 1, row, EmptyText(), normal);
      }
      // Drawn after the text because a full-length text reaches this cell.
      canvas.Put(x + width - 1, row, '\xB3', divider);
    }
  }
}

void ListViewer::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.what == kEventMouseDown) {
    // The loop below overwrites this copy; the original keeps the double_click of the first press.
    Event mouse = event;
    int item = ItemAt(MakeLocal(mouse.mouse.where));
    FocusItemNumber(item);
    while (MouseEvent(mouse, kEventMouseMove | kEventMouseAuto)) {
      const Point local = MakeLocal(mouse.mouse.where);
      // Outside the list each event moves the focus by one item, so holding the button there keeps
      // scrolling.
      if (local.y < 0) item = focused_ - 1;
      else if (local.y >= Size().y) item = focused_ + 1;
      else item = ItemAt(local);
      FocusItemNumber(item);
    }
    // item is still unclamped, so a double click below the last entry selects nothing.
    if (event.mouse.double_click && item < range_ && range_ > 0) SelectItem(focused_);
    ClearEvent(event);
    return;
  }
  if (event.what == kEventMouseWheel) {
    FocusItemNumber(focused_ + event.mouse.wheel * 3);
    ClearEvent(event);
    return;
  }
  if (event.what == kEventKeyDown) {
    int item = focused_;
    const int per_page = Size().y * columns_;
    if (event.key.ch == ' ' && Modifiers(event.key.code) == 0) {
      if (focused_ < range_) SelectItem(focused_);
      ClearEvent(event);
      return;
    }
    switch (event.key.code) {
      case kKeyUp: item = focused_ - 1; break;
      case kKeyDown: item = focused_ + 1; break;
      case kKeyRight:
        // Returns without clearing the event, so others can still use the key.
        if (columns_ == 1) return;
        item = focused_ + Size().y;
        break;
      case kKeyLeft:
        if (columns_ == 1) return;
        item = focused_ - Size().y;
        break;
      case kKeyPageDown: item = focused_ + per_page; break;
      case kKeyPageUp: item = focused_ - per_page; break;
      // Home and End stay within the visible page; the Ctrl-Page keys go to the ends of the list.
      case kKeyHome: item = top_item_; break;
      case kKeyEnd: item = top_item_ + per_page - 1; break;
      case kKeyCtrl | kKeyPageDown: item = range_ - 1; break;
      case kKeyCtrl | kKeyPageUp: item = 0; break;
      default: return;
    }
    FocusItemNumber(item);
    ClearEvent(event);
    return;
  }
  if (event.what == kEventBroadcast && HasOption(kOptionSelectable)) {
    if (event.message.command == kCmScrollBarClicked &&
        (event.message.info == horizontal_ || event.message.info == vertical_) && event.message.info) {
      Focus();
    } else if (event.message.command == kCmScrollBarChanged) {
      if (vertical_ && event.message.info == vertical_) {
        // Without this comparison, the list and the bar could keep answering each other's changes.
        if (vertical_->Value() != focused_) FocusItemNumber(vertical_->Value());
      } else if (horizontal_ && event.message.info == horizontal_) {
        DrawView();
      }
    }
  }
}

void ListViewer::SetState(std::uint16_t flag, bool enable) {
  View::SetState(flag, enable);
  if (flag & (kStateSelected | kStateActive | kStateVisible)) {
    const bool shown = GetState(kStateActive | kStateVisible);
    if (horizontal_) shown ? horizontal_->Show() : horizontal_->Hide();
    if (vertical_) shown ? vertical_->Show() : vertical_->Hide();
  }
}

ListBox::ListBox(const Rect& bounds, int columns, ScrollBar* vertical)
    : ListViewer(bounds, columns, nullptr, vertical) {
  SetRange(0);
}

// Keeps the pointer only: the vector must outlive its use here, and a change in its length needs a
// new call. Null gives an empty list.
void ListBox::NewList(std::vector<std::string>* list) {
  list_ = list;
  SetRange(list_ ? static_cast<int>(list_->size()) : 0);
  if (Range() > 0) FocusItem(0);
  DrawView();
}

std::string ListBox::GetText(int item, int max_length) const {
  // Checked against the vector itself, which may have shrunk since the range was set.
  if (!list_ || item < 0 || item >= static_cast<int>(list_->size())) return std::string();
  return (*list_)[static_cast<std::size_t>(item)].substr(0, static_cast<std::size_t>(std::max(0, max_length)));
}

// The record is the list pointer's own bytes followed by the focused index, lowest byte first: 258
// is stored as 2, 1, 0, 0.
void ListBox::GetData(Record record) const {
  std::vector<std::string>* list = list_;
  const std::uint32_t focused = static_cast<std::uint32_t>(Focused());
  std::memcpy(record.data(), &list, sizeof(list));
  for (int i = 0; i < 4; ++i) record[sizeof(list) + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(focused >> (8 * i));
}

void ListBox::SetData(ConstRecord record) {
  std::vector<std::string>* list = nullptr;
  std::memcpy(&list, record.data(), sizeof(list));
  std::uint32_t focused = 0;
  for (int i = 0; i < 4; ++i) focused |= static_cast<std::uint32_t>(record[sizeof(list) + static_cast<std::size_t>(i)]) << (8 * i);
  // The list goes first, since it sets the range that the stored focus is then clamped to.
  NewList(list);
  FocusItemNumber(static_cast<int>(focused));
}

}  // namespace arbolet::tui
