/*
 * Edits one line of text held as bytes, with the cursor, the first shown position and the
 * selection all kept as offsets into text_. Key and mouse handling change these fields directly,
 * then call MakeVisible, which scrolls the cursor into view and redraws. The selection is a
 * half-open range with start never above end, and AdjustSelection rebuilds it from a fixed anchor
 * and the moved cursor. Cell 0 and the last cell are kept for the scroll arrows, so text starts at
 * cell 1.
 */
#include "tui/input_line.h"

#include <algorithm>

#include "tui/canvas.h"
#include "tui/program.h"

namespace arbolet::tui {

InputLine::InputLine(const Rect& bounds, int max_length) : View(bounds), max_length_(std::max(0, max_length)) {
  SetState(kStateCursorVisible, true);
  SetOptions(Options() | kOptionSelectable | kOptionFirstClick);
  // The drag loop in HandleEvent waits for mouse moves and auto events, which this mask admits.
  SetEventMask(EventMask() | kEventMouseMove | kEventMouseUp | kEventMouseAuto);
}

void InputLine::SetMaxLength(int max_length) {
  max_length_ = std::max(0, max_length);
  if (static_cast<int>(text_.size()) > max_length_) text_.resize(static_cast<std::size_t>(max_length_));
  // Passing the old positions through again clamps them to the shortened text.
  SetPositions(cursor_position_, first_position_, selection_start_, selection_end_);
}

void InputLine::SetText(std::string_view text) {
  text_ = std::string(text.substr(0, static_cast<std::size_t>(max_length_)));
  SelectAll(true);
}

void InputLine::SetPositions(int cursor, int first, int selection_start, int selection_end) {
  const int length = static_cast<int>(text_.size());
  cursor_position_ = std::clamp(cursor, 0, length);
  first_position_ = std::clamp(first, 0, length);
  selection_start_ = std::clamp(selection_start, 0, length);
  // Clamping from the new start keeps the range ordered: with length 5, a start of 8 and an end of
  // 3 both become 5.
  selection_end_ = std::clamp(selection_end, selection_start_, length);
  MakeVisible();
}

// Puts the cursor at the end of the selection, so a long text shows its tail; with false, the
// cursor and the view return to the start.
void InputLine::SelectAll(bool enable) {
  selection_start_ = 0;
  selection_end_ = enable ? static_cast<int>(text_.size()) : 0;
  cursor_position_ = selection_end_;
  first_position_ = 0;
  MakeVisible();
}

// The record must hold DataSize() bytes. With maximum 5, "abc" is written as 3, the three letters
// and two zeros, so no old bytes remain.
void InputLine::GetData(Record record) const {
  record[0] = static_cast<std::uint8_t>(text_.size());
  std::fill(record.begin() + 1, record.begin() + static_cast<std::ptrdiff_t>(DataSize()), std::uint8_t{0});
  std::copy(text_.begin(), text_.end(), record.begin() + 1);
}

void InputLine::SetData(ConstRecord record) {
  // The stored length is not taken beyond the maximum: a length byte of 9 with maximum 5 reads 5
  // characters.
  const std::size_t length = std::min<std::size_t>(record[0], static_cast<std::size_t>(max_length_));
  SetText(std::string(reinterpret_cast<const char*>(record.data()) + 1, length));
}

bool InputLine::CanScroll(int delta) const {
  if (delta < 0) return first_position_ > 0;
  // The 2 stands for the arrow cells. In a field 10 wide, 8 characters from the start fit and 9 do
  // not.
  return static_cast<int>(text_.size()) - first_position_ + 2 > Size().x;
}

void InputLine::MakeVisible() {
  // In a field 10 wide room is 8, so a cursor at 12 with the view at 0 moves the view to 4 and
  // lands on cell 9, the last one.
  const int room = std::max(1, Size().x - 2);
  if (cursor_position_ < first_position_) first_position_ = cursor_position_;
  // The cursor may stand on the last cell, where the right arrow goes.
  if (cursor_position_ - first_position_ > room) first_position_ = cursor_position_ - room;
  first_position_ = std::max(0, first_position_);
  KeepCursorAt(cursor_position_ - first_position_ + 1, 0);
  DrawView();
}

void InputLine::Draw(Canvas& canvas) {
  const Attribute colour = Colour(Role::kInputNormal);
  const int width = Size().x;
  canvas.Repeat(0, 0, ' ', colour, width);
  const int room = std::max(0, width - 2);
  // first_position_ must not pass the end of the text, or substr throws; MakeVisible ensures this
  // by keeping it at or below the cursor.
  canvas.Text(1, 0, std::string_view(text_).substr(static_cast<std::size_t>(first_position_),
                                                   static_cast<std::size_t>(room)),
              colour);
  if (CanScroll(1)) canvas.Put(width - 1, 0, '\x10', Colour(Role::kInputArrows));
  if (GetState(kStateSelected)) {
    if (CanScroll(-1)) canvas.Put(0, 0, '\x11', Colour(Role::kInputArrows));
    // Clips the selection to the shown part: 2 to 9 with the view at 4 and room 8 colours cells 1
    // to 5.
    const int left = std::max(0, selection_start_ - first_position_);
    const int right = std::min(room, selection_end_ - first_position_);
    for (int x = left; x < right; ++x) canvas.PutAttribute(x + 1, 0, Colour(Role::kInputSelected));
  }
}

int InputLine::MousePosition(const Event& event) const {
  const Point local = MakeLocal(event.mouse.where);
  // Undoes the one-cell shift of the text: cell 3 with the view at 4 is position 6. Points further
  // left count as cell 1.
  const int at = std::max(local.x, 1) + first_position_ - 1;
  return std::clamp(at, 0, static_cast<int>(text_.size()));
}

// Call it after moving the cursor. Without extend the selection collapses onto the cursor.
void InputLine::AdjustSelection(int anchor, bool extend) {
  if (!extend) {
    selection_start_ = selection_end_ = cursor_position_;
    return;
  }
  selection_start_ = std::min(anchor, cursor_position_);
  selection_end_ = std::max(anchor, cursor_position_);
}

void InputLine::DeleteSelection() {
  if (selection_start_ >= selection_end_) return;
  text_.erase(static_cast<std::size_t>(selection_start_), static_cast<std::size_t>(selection_end_ - selection_start_));
  cursor_position_ = selection_start_;
  selection_end_ = selection_start_;
}

void InputLine::InsertText(std::string_view text) {
  DeleteSelection();
  // Despite its name, this state set means typing replaces characters.
  const bool overwrite = GetState(kStateCursorInsert);
  // Overwriting works even at the maximum length, as the text does not grow. Characters that would
  // exceed it are dropped: "xyz" typed after "abcd" with maximum 5 leaves "abcdx".
  for (char c : text) {
    if (overwrite && cursor_position_ < static_cast<int>(text_.size())) {
      text_[static_cast<std::size_t>(cursor_position_++)] = c;
    } else if (static_cast<int>(text_.size()) < max_length_) {
      text_.insert(text_.begin() + cursor_position_, c);
      ++cursor_position_;
    }
  }
  selection_start_ = selection_end_ = cursor_position_;
}

void InputLine::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (!GetState(kStateSelected)) return;
  if (event.what == kEventMouseDown) {
    if (event.mouse.double_click) {
      SelectAll(true);
    } else {
      const int anchor = MousePosition(event);
      cursor_position_ = anchor;
      AdjustSelection(anchor, false);
      // The loop works on a copy, so the original event is still there to be cleared afterwards.
      Event mouse = event;
      while (MouseEvent(mouse, kEventMouseMove | kEventMouseAuto)) {
        cursor_position_ = MousePosition(mouse);
        AdjustSelection(anchor, true);
        MakeVisible();
        DrawView();
      }
    }
    MakeVisible();
    DrawView();
    ClearEvent(event);
    return;
  }
  if (event.what != kEventKeyDown) return;
  const KeyCode code = event.key.code;
  const bool extend = (code & kKeyShift) != 0 && Modifiers(code) == kKeyShift;
  // The end of the selection away from the cursor stays put while Shift moves it: for 2 to 5 with
  // the cursor at 5 the anchor is 2. It must be taken before the cursor changes.
  const int anchor = selection_start_ == cursor_position_ ? selection_end_ : selection_start_;
  const int length = static_cast<int>(text_.size());
  // Shift alone is stripped so that Shift-Left shares the case of Left. Other modifiers stay in
  // the code and reach the default branch.
  switch (extend ? BaseKey(code) : code) {
    case kKeyLeft:
      cursor_position_ = std::max(0, cursor_position_ - 1);
      AdjustSelection(anchor, extend);
      break;
    case kKeyRight:
      cursor_position_ = std::min(length, cursor_position_ + 1);
      AdjustSelection(anchor, extend);
      break;
    case kKeyHome:
      cursor_position_ = 0;
      AdjustSelection(anchor, extend);
      break;
    case kKeyEnd:
      cursor_position_ = length;
      AdjustSelection(anchor, extend);
      break;
    case kKeyBackspace:
      if (selection_start_ < selection_end_) {
        DeleteSelection();
      } else if (cursor_position_ > 0) {
        text_.erase(static_cast<std::size_t>(--cursor_position_), 1);
        selection_start_ = selection_end_ = cursor_position_;
        // Scrolling along keeps the cursor in the same cell while hidden text comes in from the
        // left.
        if (first_position_ > 0) --first_position_;
      }
      break;
    case kKeyDelete:
      if (extend) {
        // Shift-Del cuts.
        if (Program* program = Root(); program && selection_start_ < selection_end_)
          program->Clipboard() = text_.substr(static_cast<std::size_t>(selection_start_),
                                              static_cast<std::size_t>(selection_end_ - selection_start_));
        DeleteSelection();
      } else if (selection_start_ < selection_end_) {
        DeleteSelection();
      } else if (cursor_position_ < length) {
        text_.erase(static_cast<std::size_t>(cursor_position_), 1);
      }
      break;
    case kKeyInsert:
      if (extend) {
        if (Program* program = Root()) InsertText(program->Clipboard());
      } else {
        SetState(kStateCursorInsert, !GetState(kStateCursorInsert));
      }
      break;
    default:
      if (code == (kKeyCtrl | kKeyInsert)) {
        if (Program* program = Root(); program && selection_start_ < selection_end_)
          program->Clipboard() = text_.substr(static_cast<std::size_t>(selection_start_),
                                              static_cast<std::size_t>(selection_end_ - selection_start_));
      } else if (code == CtrlKey('Y')) {
        text_.clear();
        cursor_position_ = selection_start_ = selection_end_ = first_position_ = 0;
      } else if (event.key.ch != 0 && static_cast<unsigned char>(event.key.ch) >= ' ' && Modifiers(code) == 0) {
        // The unsigned cast in the test lets CP866 characters above 0x7F through, which a signed
        // char would make negative.
        InsertText(std::string_view(&event.key.ch, 1));
      } else {
        // Unused keys stay uncleared, so other views can act on them.
        return;
      }
      break;
  }
  MakeVisible();
  DrawView();
  ClearEvent(event);
}

void InputLine::SetState(std::uint16_t flag, bool enable) {
  View::SetState(flag, enable);
  // Becoming selected, or active while selected, selects all the text; the reverse drops the
  // selection. Other flags, such as the one Ins toggles, leave it alone.
  if ((flag & kStateSelected) || ((flag & kStateActive) && GetState(kStateSelected))) SelectAll(enable);
}

}  // namespace arbolet::tui
