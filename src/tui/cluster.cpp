/*
 * Lays out, draws and operates a set of items, with selection_ as the item under the cursor and
 * value_ as what is marked. The derived classes give value_ its meaning through Mark and Press.
 * HandleEvent turns clicks, arrows, hot letters and Space into calls to Press and MovedTo; check
 * boxes leave MovedTo empty, so arrows move only the cursor, while radio buttons let the value
 * follow it. Drawing and hit testing share Column and the same row rule, so a click lands on the
 * item that is drawn there.
 */
#include "tui/cluster.h"

#include <algorithm>

#include "text/case_table.h"
#include "tui/canvas.h"
#include "tui/group.h"

namespace arbolet::tui {

Cluster::Cluster(const Rect& bounds, std::vector<std::string> items) : View(bounds), items_(std::move(items)) {
  // The pre- and post-process options let the cluster see keys meant for another view, which its
  // hot letters need.
  SetOptions(Options() | kOptionSelectable | kOptionFirstClick | kOptionPreProcess | kOptionPostProcess);
  SetState(kStateCursorVisible, true);
  SetEventMask(EventMask() | kEventMouseMove | kEventMouseUp);
}

void Cluster::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  // With no items the upper bound would be -1, so it is raised to 0 to keep the clamp range valid.
  selection_ = std::clamp(selection_, 0, std::max(0, static_cast<int>(items_.size()) - 1));
  DrawView();
}

void Cluster::SetValue(std::uint32_t value) {
  value_ = value;
  DrawView();
}

void Cluster::SetSelection(int index) {
  selection_ = std::clamp(index, 0, std::max(0, static_cast<int>(items_.size()) - 1));
  DrawView();
}

void Cluster::GetData(Record record) const {
  // The lowest byte goes first whatever the machine's byte order: 0x0102 is stored as 02 01 00 00.
  // The record must have room for four bytes.
  for (int i = 0; i < 4; ++i) record[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value_ >> (8 * i));
}

void Cluster::SetData(ConstRecord record) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(record[static_cast<std::size_t>(i)]) << (8 * i);
  SetValue(value);
}

// Each column is as wide as its longest item plus 6. Starting at -6 puts the first column at 0;
// with three rows and a longest text of 8 in the first column, item 3 starts at 0 + 8 + 6 = 14.
int Cluster::Column(int item) const {
  const int rows = std::max(1, Size().y);
  if (item < rows) return 0;
  int width = 0;
  int column = -6;
  for (int i = 0; i <= item; ++i) {
    if (i % rows == 0) {
      column += width + 6;
      width = 0;
    }
    if (i < static_cast<int>(items_.size())) width = std::max(width, HotTextWidth(items_[static_cast<std::size_t>(i)]));
  }
  return column;
}

int Cluster::ItemAt(Point local) const {
  if (!Extent().Contains(local)) return -1;
  // Going backwards finds the rightmost column that starts at or before the click. With columns at
  // 0 and 14, x = 13 belongs to the first and x = 14 to the second.
  for (int i = static_cast<int>(items_.size()) - 1; i >= 0; --i)
    if (Row(i) == local.y && Column(i) <= local.x) return i;
  return -1;
}

void Cluster::DrawBoxes(Canvas& canvas, std::string_view icon, char marker) {
  const bool disabled = GetState(kStateDisabled);
  const Attribute normal = Colour(disabled ? Role::kClusterDisabled : Role::kClusterNormal);
  const Attribute selected = Colour(Role::kClusterSelected);
  const Attribute hot = disabled ? normal : Colour(Role::kClusterShortcut);
  canvas.Fill(Extent(), ' ', normal);
  const int rows = std::max(1, Size().y);
  for (int item = 0; item < static_cast<int>(items_.size()); ++item) {
    const int x = Column(item);
    const int y = item % rows;
    if (x >= Size().x) continue;
    const Attribute colour = (item == selection_ && GetState(kStateFocused)) ? selected : normal;
    // The colour runs to the view's right edge; items of later columns are drawn afterwards and
    // paint over their part.
    canvas.Repeat(x, y, ' ', colour, Size().x - x);
    canvas.Text(x, y, icon, colour);
    // The marker goes between the brackets of the five-character icon, and the text starts right
    // after it, at x + 5.
    if (Mark(item)) canvas.Put(x + 2, y, marker, colour);
    canvas.HotText(x + 5, y, items_[static_cast<std::size_t>(item)], colour, hot);
  }
  KeepCursorAt(Column(selection_) + 2, Row(selection_));
}

void Cluster::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (!HasOption(kOptionSelectable) || GetState(kStateDisabled)) return;
  const int count = static_cast<int>(items_.size());
  if (count == 0) return;
  if (event.what == kEventMouseDown) {
    Event mouse = event;
    int item = ItemAt(MakeLocal(mouse.mouse.where));
    if (item >= 0) SetSelection(item);
    while (MouseEvent(mouse, kEventMouseMove)) {
      item = ItemAt(MakeLocal(mouse.mouse.where));
      if (item >= 0) SetSelection(item);
    }
    item = ItemAt(MakeLocal(mouse.mouse.where));
    // The press counts only if the mouse ends on the selected item, so dragging off the items
    // before letting go changes no value.
    if (item >= 0 && item == selection_) {
      Press(item);
      MovedTo(item);
    }
    DrawView();
    ClearEvent(event);
    return;
  }
  if (event.what != kEventKeyDown) return;
  const bool focused = GetState(kStateFocused);
  const KeyCode code = event.key.code;
  const int rows = std::max(1, Size().y);
  if (focused) {
    // Stays -1 if the key is not an arrow, and the hot letters are then tried.
    int next = -1;
    switch (code) {
      case kKeyUp: next = (selection_ - 1 + count) % count; break;
      case kKeyDown: next = (selection_ + 1) % count; break;
      case kKeyRight:
        next = selection_ + rows;
        // Past the last column, Right goes to the next row of the first column. With 7 items in 3
        // rows, item 4 would lead to 7, so it goes to (4 + 1) % 3 = 2.
        if (next >= count) next = (selection_ + 1) % rows;
        if (next >= count) next = 0;
        break;
      case kKeyLeft:
        next = selection_ - rows;
        if (next < 0) {
          int row = selection_ % rows - 1;
          if (row < 0) row = rows - 1;
          // From the first column, Left goes to the last item of the row above. With 7 items in 3
          // rows, item 1 goes to 0 + (6 / 3) * 3 = 6, and item 0 wraps to row 2 and lands on 5.
          next = row + ((count - 1 - row) / rows) * rows;
          if (next < 0 || next >= count) next = count - 1;
        }
        break;
      default: break;
    }
    if (next >= 0) {
      selection_ = next;
      MovedTo(selection_);
      DrawView();
      ClearEvent(event);
      return;
    }
  }
  for (int i = 0; i < count; ++i) {
    const char hot = HotLetter(items_[static_cast<std::size_t>(i)]);
    if (hot == 0) continue;
    // A letter without Alt counts only when the cluster has the focus or in the post-process
    // phase, so it does not take letters from a focused input line first.
    const bool plain = (focused || (Owner() && Owner()->CurrentPhase() == Phase::kPostProcess)) && event.key.ch != 0 &&
                       Modifiers(code) == 0 && UpperChar(event.key.ch) == hot;
    if (code == AltKey(hot) || plain) {
      // If the focus cannot be taken, nothing is pressed, but the key is still used up.
      if (Focus()) {
        selection_ = i;
        MovedTo(i);
        Press(i);
        DrawView();
      }
      ClearEvent(event);
      return;
    }
  }
  if (focused && event.key.ch == ' ') {
    Press(selection_);
    DrawView();
    ClearEvent(event);
  }
}

void CheckBoxes::Press(int item) {
  // The bound keeps the shift within 32 bits. The exclusive or toggles: with value 5, pressing
  // item 1 gives 7, and pressing it again gives 5.
  if (item >= 0 && item < 32) value_ ^= (1u << item);
}

void CheckBoxes::Draw(Canvas& canvas) { DrawBoxes(canvas, " [ ] ", 'X'); }

void RadioButtons::Press(int item) { value_ = static_cast<std::uint32_t>(item); }

void RadioButtons::SetValue(std::uint32_t value) {
  value_ = value;
  // A value beyond the items is kept and marks none of them; the cursor then stays where it was.
  if (value < items_.size()) selection_ = static_cast<int>(value);
  DrawView();
}

void RadioButtons::SetData(ConstRecord record) {
  Cluster::SetData(record);
  if (value_ < items_.size()) selection_ = static_cast<int>(value_);
}

void RadioButtons::Draw(Canvas& canvas) { DrawBoxes(canvas, " ( ) ", '\x07'); }

}  // namespace arbolet::tui
