/*
 * Keeps the text as one flat byte string with a table of line start offsets, and shows a scrolled
 * window of it. Positions are byte offsets; lines and tab-expanded columns are worked out from
 * them when needed. HandleEvent turns keys and mouse actions into MoveCursor, DeleteRange and
 * InsertText. MoveCursor and InsertText finish with TrackCursor, which scrolls to the cursor,
 * updates the bars and the indicator and redraws. A change of text_ must be followed by IndexLines
 * before a line is looked up.
 */
#include "tui/editor.h"

#include <algorithm>

#include "tui/canvas.h"
#include "tui/commands.h"
#include "tui/program.h"
#include "tui/scroll_bar.h"

namespace arbolet::tui {

namespace {

// Lines may be as wide as a description line; the horizontal bar spans
// that much.
constexpr int kWidestLine = 256;

bool IsWordChar(char c) {
  // Through unsigned char, bytes from 0x80 up count as word characters; where char is signed they
  // would compare below the space.
  const unsigned char u = static_cast<unsigned char>(c);
  return u > ' ' && c != ',' && c != '.' && c != ';' && c != ':' && c != '(' && c != ')';
}

}  // namespace

Indicator::Indicator(const Rect& bounds) : View(bounds) { SetGrowMode(kGrowLoY | kGrowHiY); }

void Indicator::SetValue(Point location, bool modified) {
  if (location == location_ && modified == modified_) return;
  location_ = location;
  modified_ = modified;
  DrawView();
}

void Indicator::Draw(Canvas& canvas) {
  const Attribute colour = Colour(GetState(kStateDragging) ? Role::kFramePassive : Role::kFrameActive);
  canvas.Repeat(0, 0, GetState(kStateDragging) ? '\xC4' : '\xCD', colour, Size().x);
  if (modified_) canvas.Put(0, 0, '\x0F', colour);
  const std::string line = std::to_string(location_.y);
  const std::string text = " " + line + ":" + std::to_string(location_.x) + " ";
  canvas.Text(8 - static_cast<int>(line.size()) - 1, 0, text, colour);
}

Editor::Editor(const Rect& bounds, ScrollBar* horizontal, ScrollBar* vertical, Indicator* indicator,
               std::size_t capacity)
    : View(bounds), capacity_(capacity), horizontal_(horizontal), vertical_(vertical), indicator_(indicator) {
  SetOption(kOptionSelectable, true);
  SetState(kStateCursorVisible, true);
  SetGrowMode(kGrowHiX | kGrowHiY);
  SetEventMask(EventMask() | kEventMouseMove | kEventMouseAuto | kEventMouseUp);
  UpdateViews();
}

void Editor::SetScrollBars(ScrollBar* horizontal, ScrollBar* vertical) {
  horizontal_ = horizontal;
  vertical_ = vertical;
  UpdateViews();
}

void Editor::SetIndicator(Indicator* indicator) {
  indicator_ = indicator;
  UpdateViews();
}

void Editor::SetText(std::string_view text) {
  text_ = std::string(text.substr(0, capacity_));
  // A cut must not leave half a CR LF pair behind.
  cursor_ = anchor_ = 0;
  wanted_column_ = 0;
  delta_ = {0, 0};
  modified_ = false;
  // Must come before UpdateViews, which reads the line count and the cursor's line from the new
  // index.
  IndexLines();
  UpdateViews();
  DrawView();
}

void Editor::SetModified(bool modified) {
  modified_ = modified;
  UpdateViews();
}

// Rebuilds the whole table. The first entry is 0 even for an empty text, so there is at least one
// line, and a final line break adds an empty last line. "ab\r\ncd" gives {0, 4}.
void Editor::IndexLines() {
  line_starts_.assign(1, 0);
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (text_[i] == '\r') {
      if (i + 1 < text_.size() && text_[i + 1] == '\n') ++i;
      line_starts_.push_back(i + 1);
    } else if (text_[i] == '\n') {
      line_starts_.push_back(i + 1);
    }
  }
}

int Editor::LineOf(std::size_t offset) const {
  const auto it = std::upper_bound(line_starts_.begin(), line_starts_.end(), offset);
  return static_cast<int>(it - line_starts_.begin()) - 1;
}

std::size_t Editor::LineStart(int line) const {
  return line_starts_[static_cast<std::size_t>(std::clamp(line, 0, LineCount() - 1))];
}

std::size_t Editor::LineEnd(int line) const {
  if (line + 1 >= LineCount()) return text_.size();
  std::size_t end = line_starts_[static_cast<std::size_t>(line + 1)];
  if (end > 0 && text_[end - 1] == '\n') --end;
  if (end > 0 && text_[end - 1] == '\r') --end;
  return std::max(end, LineStart(line));
}

// A tab advances to the next multiple of kTabWidth: at column 3 it leads to (3 / 8 + 1) * 8 = 8.
int Editor::ColumnOf(std::size_t offset) const {
  const int line = LineOf(offset);
  int column = 0;
  for (std::size_t i = LineStart(line); i < offset && i < text_.size(); ++i)
    column = text_[i] == '\t' ? (column / kTabWidth + 1) * kTabWidth : column + 1;
  return column;
}

// The reverse of ColumnOf for targets that may not exist: a column past the end gives the line's
// end, and one inside a tab gives the tab itself. In "tab\there" column 5 gives offset 3.
std::size_t Editor::OffsetAt(int line, int column) const {
  line = std::clamp(line, 0, LineCount() - 1);
  const std::size_t end = LineEnd(line);
  std::size_t offset = LineStart(line);
  int at = 0;
  while (offset < end) {
    const int next = text_[offset] == '\t' ? (at / kTabWidth + 1) * kTabWidth : at + 1;
    if (next > column) break;
    at = next;
    ++offset;
  }
  return offset;
}

Point Editor::CursorLocation() const { return {ColumnOf(cursor_), LineOf(cursor_)}; }

std::size_t Editor::NextOffset(std::size_t offset) const {
  if (offset >= text_.size()) return text_.size();
  if (text_[offset] == '\r' && offset + 1 < text_.size() && text_[offset + 1] == '\n') return offset + 2;
  return offset + 1;
}

std::size_t Editor::PreviousOffset(std::size_t offset) const {
  if (offset == 0) return 0;
  if (offset >= 2 && text_[offset - 1] == '\n' && text_[offset - 2] == '\r') return offset - 2;
  return offset - 1;
}

// Goes back over separators, then over the word before them: in "one, two" offset 5 gives 0. Line
// breaks are separators, so the first loop uses PreviousOffset to take a pair whole.
std::size_t Editor::WordLeft(std::size_t offset) const {
  while (offset > 0 && !IsWordChar(text_[offset - 1])) offset = PreviousOffset(offset);
  while (offset > 0 && IsWordChar(text_[offset - 1])) --offset;
  return offset;
}

std::size_t Editor::WordRight(std::size_t offset) const {
  while (offset < text_.size() && IsWordChar(text_[offset])) ++offset;
  while (offset < text_.size() && !IsWordChar(text_[offset])) offset = NextOffset(offset);
  return offset;
}

// With `extend` the anchor stays and the selection runs from it to the cursor; without, the
// selection collapses. Vertical moves pass `keep_column`, so that a short line does not lose the
// column they aim for.
void Editor::MoveCursor(std::size_t offset, bool extend, bool keep_column) {
  cursor_ = std::min(offset, text_.size());
  if (!extend) anchor_ = cursor_;
  if (!keep_column) wanted_column_ = ColumnOf(cursor_);
  TrackCursor();
}

// An empty range returns before modified_ is set, so Backspace at the start of the text does not
// mark it as changed. Scrolling and redrawing are left to the callers.
void Editor::DeleteRange(std::size_t from, std::size_t to) {
  if (from >= to) return;
  text_.erase(from, to - from);
  cursor_ = anchor_ = from;
  modified_ = true;
  IndexLines();
}

std::string Editor::SelectedText() const { return text_.substr(SelectionStart(), SelectionEnd() - SelectionStart()); }

bool Editor::InsertText(std::string_view text) {
  const std::size_t replaced = SelectionEnd() - SelectionStart();
  // Tested before the selection is deleted, so that a refused insertion changes nothing. The
  // selection's bytes count as free, and subtracting them first cannot go below zero.
  if (text_.size() - replaced + text.size() > capacity_) return false;
  if (HasSelection()) DeleteRange(SelectionStart(), SelectionEnd());
  // Overwriting applies to a single byte inside a line; at the line's end the byte is inserted,
  // which keeps the line break. Enter, with its two bytes, inserts in either mode.
  if (overwrite_ && text.size() == 1 && cursor_ < LineEnd(LineOf(cursor_)))
    text_[cursor_] = text[0];
  else
    text_.insert(cursor_, text);
  cursor_ += text.size();
  anchor_ = cursor_;
  modified_ = true;
  IndexLines();
  wanted_column_ = ColumnOf(cursor_);
  TrackCursor();
  return true;
}

void Editor::TrackCursor() {
  const Point at = CursorLocation();
  if (at.y < delta_.y) delta_.y = at.y;
  if (at.y >= delta_.y + Size().y) delta_.y = at.y - Size().y + 1;
  if (at.x < delta_.x) delta_.x = at.x;
  if (at.x >= delta_.x + Size().x) delta_.x = at.x - Size().x + 1;
  delta_.x = std::max(0, delta_.x);
  delta_.y = std::max(0, delta_.y);
  UpdateViews();
  DrawView();
}

// The vertical range ends where the last line is on the bottom row: 10 lines in 5 rows give 0 to
// 5. A page is one row less than the height, so one line stays in sight.
void Editor::UpdateViews() {
  if (vertical_)
    vertical_->SetParams(delta_.y, 0, std::max(0, LineCount() - Size().y), std::max(1, Size().y - 1), 1);
  if (horizontal_)
    horizontal_->SetParams(delta_.x, 0, std::max(0, kWidestLine - Size().x), std::max(1, Size().x / 2), 1);
  if (indicator_) {
    const Point at = CursorLocation();
    indicator_->SetValue({at.x + 1, at.y + 1}, modified_);
  }
  KeepCursorAt(CursorLocation().x - delta_.x, CursorLocation().y - delta_.y);
}

void Editor::Draw(Canvas& canvas) {
  const Attribute normal = Colour(Role::kEditorNormal);
  const Attribute selected = Colour(Role::kEditorSelected);
  canvas.Fill(Extent(), ' ', normal);
  const std::size_t from = SelectionStart();
  const std::size_t to = SelectionEnd();
  for (int row = 0; row < Size().y; ++row) {
    const int line = delta_.y + row;
    if (line >= LineCount()) break;
    const std::size_t end = LineEnd(line);
    int column = 0;
    for (std::size_t i = LineStart(line); i < end; ++i) {
      const Attribute colour = i >= from && i < to ? selected : normal;
      const int next = text_[i] == '\t' ? (column / kTabWidth + 1) * kTabWidth : column + 1;
      for (int c = column; c < next; ++c)
        canvas.Put(c - delta_.x, row, text_[i] == '\t' ? ' ' : text_[i], colour);
      column = next;
    }
    // A selected line break shows as one selected blank.
    const std::size_t next_start = line + 1 < LineCount() ? LineStart(line + 1) : end;
    if (end < next_start && end >= from && end < to) canvas.Put(column - delta_.x, row, ' ', selected);
  }
  KeepCursorAt(CursorLocation().x - delta_.x, CursorLocation().y - delta_.y);
}

std::size_t Editor::OffsetAtMouse(const Event& event) const {
  const Point local = MakeLocal(event.mouse.where);
  return OffsetAt(std::max(0, local.y) + delta_.y, std::max(0, local.x) + delta_.x);
}

void Editor::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.what == kEventBroadcast && event.message.command == kCmScrollBarChanged && event.message.info &&
      (event.message.info == horizontal_ || event.message.info == vertical_)) {
    // The bars' values become the scroll position; the cursor's offset stays, so it may lie
    // outside the view until the next move.
    delta_ = {horizontal_ ? horizontal_->Value() : delta_.x, vertical_ ? vertical_->Value() : delta_.y};
    KeepCursorAt(CursorLocation().x - delta_.x, CursorLocation().y - delta_.y);
    DrawView();
    return;
  }
  if (!GetState(kStateSelected) || GetState(kStateDisabled)) return;
  if (event.what == kEventMouseWheel) {
    delta_.y = std::clamp(delta_.y + 3 * event.mouse.wheel, 0, std::max(0, LineCount() - Size().y));
    UpdateViews();
    DrawView();
    ClearEvent(event);
    return;
  }
  if (event.what == kEventMouseDown) {
    // The press sets the anchor, or with Shift keeps the old one; the loop then extends the
    // selection until MouseEvent returns false. It reads into a copy, so `event` is still the
    // press.
    MoveCursor(OffsetAtMouse(event), (event.mouse.modifiers & kKeyShift) != 0);
    Event mouse = event;
    while (MouseEvent(mouse, kEventMouseMove | kEventMouseAuto)) MoveCursor(OffsetAtMouse(mouse), true);
    ClearEvent(event);
    return;
  }
  if (event.what != kEventKeyDown) return;
  const KeyCode code = event.key.code;
  // Shift alone is stripped, so that a plain and a selecting move share a case. Together with Ctrl
  // it stays in the code, and such a key matches no case below.
  const bool shifted = Modifiers(code) == kKeyShift;
  const KeyCode move = shifted ? BaseKey(code) : code;
  const Point at = CursorLocation();
  Program* program = Root();
  switch (move) {
    case kKeyLeft: MoveCursor(PreviousOffset(cursor_), shifted); break;
    case kKeyRight: MoveCursor(NextOffset(cursor_), shifted); break;
    case kKeyUp: MoveCursor(OffsetAt(at.y - 1, wanted_column_), shifted, true); break;
    case kKeyDown:
      if (at.y + 1 < LineCount()) MoveCursor(OffsetAt(at.y + 1, wanted_column_), shifted, true);
      break;
    case kKeyHome: MoveCursor(LineStart(at.y), shifted); break;
    case kKeyEnd: MoveCursor(LineEnd(at.y), shifted); break;
    case kKeyPageUp:
      // The view moves by a page as well as the cursor, so the cursor keeps its screen row unless
      // an end of the text is near.
      delta_.y = std::max(0, delta_.y - (Size().y - 1));
      MoveCursor(OffsetAt(at.y - (Size().y - 1), wanted_column_), shifted, true);
      break;
    case kKeyPageDown:
      delta_.y = std::min(std::max(0, LineCount() - Size().y), delta_.y + Size().y - 1);
      MoveCursor(OffsetAt(std::min(LineCount() - 1, at.y + Size().y - 1), wanted_column_), shifted, true);
      break;
    case kKeyCtrl | kKeyPageUp:
    case kKeyCtrl | kKeyHome: MoveCursor(0, false); break;
    case kKeyCtrl | kKeyPageDown:
    case kKeyCtrl | kKeyEnd: MoveCursor(text_.size(), false); break;
    case kKeyCtrl | kKeyLeft: MoveCursor(WordLeft(cursor_), false); break;
    case kKeyCtrl | kKeyRight: MoveCursor(WordRight(cursor_), false); break;
    case kKeyEnter: InsertText("\r\n"); break;
    case kKeyBackspace:
      if (HasSelection())
        DeleteRange(SelectionStart(), SelectionEnd());
      else
        DeleteRange(PreviousOffset(cursor_), cursor_);
      MoveCursor(cursor_, false);
      break;
    case kKeyDelete:
      if (shifted) {
        if (program && HasSelection()) program->Clipboard() = SelectedText();
        DeleteRange(SelectionStart(), SelectionEnd());
      } else if (HasSelection()) {
        DeleteRange(SelectionStart(), SelectionEnd());
      } else {
        DeleteRange(cursor_, NextOffset(cursor_));
      }
      MoveCursor(cursor_, false);
      break;
    case kKeyInsert:
      if (shifted) {
        if (program) InsertText(program->Clipboard());
      } else {
        overwrite_ = !overwrite_;
        SetState(kStateCursorInsert, overwrite_);
      }
      break;
    case kKeyCtrl | kKeyInsert:
      if (program && HasSelection()) program->Clipboard() = SelectedText();
      break;
    case kKeyCtrl | kKeyDelete:
      DeleteRange(SelectionStart(), SelectionEnd());
      MoveCursor(cursor_, false);
      break;
    default:
      if (code == CtrlKey('Y')) {
        const int line = at.y;
        // Takes the line break along; the last line has none, and the break before it stays.
        const std::size_t to = line + 1 < LineCount() ? LineStart(line + 1) : text_.size();
        DeleteRange(LineStart(line), to);
        MoveCursor(cursor_, false);
      } else if (event.key.ch != 0 && static_cast<unsigned char>(event.key.ch) >= ' ' && Modifiers(code) == 0) {
        InsertText(std::string_view(&event.key.ch, 1));
      } else {
        // Leaves the event uncleared, so that keys the editor does not use, such as Tab, remain
        // for other views.
        return;
      }
      break;
  }
  UpdateViews();
  DrawView();
  ClearEvent(event);
}

void Editor::SetState(std::uint16_t flag, bool enable) {
  View::SetState(flag, enable);
  if (flag & (kStateActive | kStateVisible)) {
    const bool shown = GetState(kStateActive | kStateVisible);
    for (View* view : {static_cast<View*>(horizontal_), static_cast<View*>(vertical_), static_cast<View*>(indicator_)})
      if (view) shown ? view->Show() : view->Hide();
  }
}

void Editor::ChangeBounds(const Rect& bounds) {
  View::ChangeBounds(bounds);
  // The new size may leave the cursor outside and changes the bars' ranges; TrackCursor corrects
  // both.
  TrackCursor();
}

}  // namespace arbolet::tui
