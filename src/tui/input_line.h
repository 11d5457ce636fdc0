#pragma once
// A one-line text field of a maximum length, scrolled sideways when its
// text is wider than the field. It edits in place (Left, Right, Home, End,
// Backspace, Del, Ins toggles overwriting, Shift with a move selects, Ctrl-Y
// empties, Ctrl-Ins copies and Shift-Ins pastes the program's clipboard);
// the mouse places the cursor and selects. Its data record is the text,
// length-prefixed: one byte with the length, then the maximum length of
// bytes.

#include <string>

#include "tui/view.h"

namespace arbolet::tui {

class InputLine : public View {
 public:
  InputLine(const Rect& bounds, int max_length);

  const std::string& Text() const { return text_; }
  // Sets the text (cut to the maximum length) and selects all of it.
  void SetText(std::string_view text);
  int MaxLength() const { return max_length_; }
  void SetMaxLength(int max_length);
  int CursorPosition() const { return cursor_position_; }
  int FirstPosition() const { return first_position_; }
  int SelectionStart() const { return selection_start_; }
  int SelectionEnd() const { return selection_end_; }
  // Where the cursor is, where the shown part starts and what is selected;
  // each is kept inside the text.
  void SetPositions(int cursor, int first, int selection_start, int selection_end);
  void SelectAll(bool enable);

  std::size_t DataSize() const override { return static_cast<std::size_t>(max_length_) + 1; }
  void GetData(Record record) const override;
  void SetData(ConstRecord record) override;

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  void SetState(std::uint16_t flag, bool enable) override;

 private:
  bool CanScroll(int delta) const;
  int MousePosition(const Event& event) const;
  void AdjustSelection(int anchor, bool extend);
  void DeleteSelection();
  void InsertText(std::string_view text);
  void MakeVisible();

  std::string text_;
  int max_length_;
  int cursor_position_ = 0;
  int first_position_ = 0;
  int selection_start_ = 0;
  int selection_end_ = 0;
};

}  // namespace arbolet::tui
