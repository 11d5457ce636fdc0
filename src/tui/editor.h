#pragma once
// A multi-line text editor over a buffer of a fixed capacity (65,520 bytes
// unless told otherwise). Lines end with CR LF; Enter inserts one, and
// cursor moves and deletions treat the pair as one character. A lone CR or
// LF from outside ends a line too. Keys: the arrows, Home, End, PgUp, PgDn,
// Ctrl-PgUp and Ctrl-PgDn (start and end of the text), Ctrl-Left and
// Ctrl-Right (words), Backspace, Del, Ins (overwrite), Ctrl-Y (delete the
// line), Shift with a move selects, Ctrl-Ins copies, Shift-Ins pastes,
// Shift-Del cuts (the program's clipboard). Tab is left to the dialog, to
// move the focus. Text that would overflow the buffer is refused.
//
// An indicator shows the cursor's line and column and whether the text was
// changed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tui/view.h"

namespace arbolet::tui {

class ScrollBar;

class Indicator : public View {
 public:
  explicit Indicator(const Rect& bounds);
  void SetValue(Point location, bool modified);
  Point Location() const { return location_; }
  bool Modified() const { return modified_; }
  void Draw(Canvas& canvas) override;

 private:
  Point location_{1, 1};
  bool modified_ = false;
};

class Editor : public View {
 public:
  static constexpr std::size_t kBufferSize = 65520;
  static constexpr int kTabWidth = 8;

  Editor(const Rect& bounds, ScrollBar* horizontal, ScrollBar* vertical, Indicator* indicator,
         std::size_t capacity = kBufferSize);

  void SetScrollBars(ScrollBar* horizontal, ScrollBar* vertical);
  void SetIndicator(Indicator* indicator);
  std::size_t Capacity() const { return capacity_; }

  const std::string& Text() const { return text_; }
  // Replaces the text (cut to the capacity), puts the cursor at its start
  // and clears the changed flag.
  void SetText(std::string_view text);
  bool Modified() const { return modified_; }
  void SetModified(bool modified);

  std::size_t CursorOffset() const { return cursor_; }
  // The cursor's column (tabs expanded) and line, from 0.
  Point CursorLocation() const;
  std::size_t SelectionStart() const { return std::min(anchor_, cursor_); }
  std::size_t SelectionEnd() const { return std::max(anchor_, cursor_); }
  int LineCount() const { return static_cast<int>(line_starts_.size()); }
  // Inserts at the cursor, replacing the selection; false when the text
  // would not fit.
  bool InsertText(std::string_view text);

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  void SetState(std::uint16_t flag, bool enable) override;
  void ChangeBounds(const Rect& bounds) override;

 private:
  void IndexLines();
  int LineOf(std::size_t offset) const;
  std::size_t LineStart(int line) const;
  std::size_t LineEnd(int line) const;
  int ColumnOf(std::size_t offset) const;
  std::size_t OffsetAt(int line, int column) const;
  std::size_t NextOffset(std::size_t offset) const;
  std::size_t PreviousOffset(std::size_t offset) const;
  std::size_t WordLeft(std::size_t offset) const;
  std::size_t WordRight(std::size_t offset) const;
  void MoveCursor(std::size_t offset, bool extend, bool keep_column = false);
  void DeleteRange(std::size_t from, std::size_t to);
  bool HasSelection() const { return anchor_ != cursor_; }
  std::string SelectedText() const;
  void TrackCursor();
  void UpdateViews();
  std::size_t OffsetAtMouse(const Event& event) const;

  std::string text_;
  std::vector<std::size_t> line_starts_{0};
  std::size_t capacity_;
  std::size_t cursor_ = 0;
  std::size_t anchor_ = 0;
  int wanted_column_ = 0;
  Point delta_;
  bool modified_ = false;
  bool overwrite_ = false;
  ScrollBar* horizontal_;
  ScrollBar* vertical_;
  Indicator* indicator_;
};

}  // namespace arbolet::tui
