/*
 * Turns a help topic into a list of display lines and lets the user move among its references. A
 * topic is loaded in SwitchToTopic, which picks topic_ and selected_ and has Layout rebuild
 * lines_. Drawing, hit-testing and selection then read lines_, whose spans name references by
 * their index in the topic, the same index that selected_ holds. Follow stacks the context being
 * left in back_, and the back keys pop it. The window at the end only frames the viewer and ends a
 * modal run.
 */
#include "tui/help_window.h"

#include <algorithm>

#include "tui/canvas.h"
#include "tui/commands.h"
#include "tui/scroll_bar.h"
#include "tui/toolkit_texts.h"

namespace arbolet::tui {

namespace {

// Pieces [start, end) of a paragraph that fit a width, broken at blanks.
std::vector<std::pair<std::size_t, std::size_t>> WrapOffsets(const std::string& text, int width) {
  std::vector<std::pair<std::size_t, std::size_t>> lines;
  const std::size_t w = static_cast<std::size_t>(std::max(1, width));
  std::size_t start = 0;
  while (start < text.size()) {
    if (text.size() - start <= w) {
      lines.emplace_back(start, text.size());
      break;
    }
    // The search starts at start + w, so a word ending exactly at the width still fits. With "one
    // two three" and width 7 the blank at 7 is found, giving [0, 7) and then [8, 13).
    std::size_t end = text.rfind(' ', start + w);
    // No usable blank means a word longer than the line, which is cut at the width. This also
    // keeps end above start, so the loop always advances.
    if (end == std::string::npos || end <= start) end = start + w;
    lines.emplace_back(start, end);
    // Blanks at a break belong to neither piece, so the pieces may have gaps between them.
    start = end;
    while (start < text.size() && text[start] == ' ') ++start;
  }
  // An empty paragraph still takes up one blank line.
  if (lines.empty()) lines.emplace_back(0, 0);
  return lines;
}

}  // namespace

HelpViewer::HelpViewer(const Rect& bounds, ScrollBar* horizontal, ScrollBar* vertical, const HelpFile& file,
                       std::uint16_t context, std::string no_help_text)
    : Scroller(bounds, horizontal, vertical), file_(file), context_(context) {
  // The note must be filled in before the switch below, which may point topic_ at it. The file is
  // held by reference and has to outlive the viewer.
  no_help_.paragraphs.push_back({std::move(no_help_text), true});
  SwitchToTopic(context);
}

// Leaves back_ alone, so callers decide what going back means. context_ keeps the number asked for
// even when the note is shown.
void HelpViewer::SwitchToTopic(std::uint16_t context) {
  context_ = context;
  topic_ = file_.Find(context);
  if (!topic_) topic_ = &no_help_;
  selected_ = topic_->references.empty() ? -1 : 0;
  // Layout needs the new topic_, and it sets the scroll limit that the jump to the top relies on.
  Layout();
  ScrollTo(0, 0);
}

void HelpViewer::Layout() {
  lines_.clear();
  const int width = std::max(1, Size().x - 1);
  int widest = 0;
  for (std::size_t p = 0; p < topic_->paragraphs.size(); ++p) {
    const HelpParagraph& paragraph = topic_->paragraphs[p];
    std::vector<std::pair<std::size_t, std::size_t>> pieces;
    if (paragraph.wrapped)
      pieces = WrapOffsets(paragraph.text, width);
    else
      pieces.emplace_back(0, paragraph.text.size());
    for (const auto& [start, end] : pieces) {
      Line line{paragraph.text.substr(start, end - start), {}};
      for (std::size_t r = 0; r < topic_->references.size(); ++r) {
        const HelpReference& ref = topic_->references[r];
        if (ref.paragraph != static_cast<int>(p)) continue;
        // Cuts the reference to the part inside this piece. Offset 5 and length 10 over pieces [0,
        // 8) and [9, 20) give a span at column 5 of length 3, then one at column 0 of length 6,
        // both with the same index.
        const std::size_t from = std::max<std::size_t>(static_cast<std::size_t>(ref.offset), start);
        const std::size_t to = std::min<std::size_t>(static_cast<std::size_t>(ref.offset + ref.length), end);
        if (from < to)
          line.spans.push_back({static_cast<int>(from - start), static_cast<int>(to - from), static_cast<int>(r)});
      }
      widest = std::max(widest, static_cast<int>(line.text.size()));
      lines_.push_back(std::move(line));
    }
  }
  // Unwrapped paragraphs can be wider than the view, so the widest line sets the horizontal limit.
  SetLimit(widest, static_cast<int>(lines_.size()));
  DrawView();
}

std::vector<std::string> HelpViewer::ShownLines() const {
  std::vector<std::string> lines;
  for (const Line& line : lines_) lines.push_back(line.text);
  return lines;
}

void HelpViewer::Draw(Canvas& canvas) {
  const Attribute normal = Colour(Role::kHelpText);
  const Attribute keyword = Colour(Role::kHelpKeyword);
  const Attribute selected = Colour(Role::kHelpSelectedKeyword);
  canvas.Fill(Extent(), ' ', normal);
  for (int row = 0; row < Size().y; ++row) {
    const int index = Delta().y + row;
    if (index >= static_cast<int>(lines_.size())) break;
    const Line& line = lines_[static_cast<std::size_t>(index)];
    canvas.Text(-Delta().x, row, line.text, normal);
    for (const Span& span : line.spans) {
      const Attribute colour = span.reference == selected_ ? selected : keyword;
      for (int i = 0; i < span.length; ++i) canvas.PutAttribute(span.column + i - Delta().x, row, colour);
    }
  }
}

void HelpViewer::Select(int reference) {
  selected_ = reference;
  // Bring the reference's first line into view.
  for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
    for (const Span& span : lines_[static_cast<std::size_t>(i)].spans) {
      if (span.reference != reference) continue;
      if (i < Delta().y || i >= Delta().y + Size().y) ScrollTo(Delta().x, std::max(0, i - Size().y / 2));
      DrawView();
      return;
    }
  }
  DrawView();
}

void HelpViewer::Follow() {
  if (selected_ < 0 || selected_ >= static_cast<int>(topic_->references.size())) return;
  // Must come before the switch, which overwrites context_.
  back_.push_back(context_);
  SwitchToTopic(topic_->references[static_cast<std::size_t>(selected_)].target);
}

int HelpViewer::ReferenceAt(Point local) const {
  const int index = Delta().y + local.y;
  if (local.y < 0 || index >= static_cast<int>(lines_.size())) return -1;
  const int column = Delta().x + local.x;
  for (const Span& span : lines_[static_cast<std::size_t>(index)].spans)
    if (column >= span.column && column < span.column + span.length) return span.reference;
  return -1;
}

void HelpViewer::HandleEvent(Event& event) {
  Scroller::HandleEvent(event);
  const int count = static_cast<int>(topic_->references.size());
  if (event.what == kEventKeyDown) {
    const KeyCode code = event.key.code;
    if ((code == kKeyTab || code == kKeyShiftTab) && count > 0) {
      // Wraps at both ends: with 3 references, Tab goes from 2 to 0 and Shift-Tab from 0 to 2.
      // Adding count keeps the left side of % from going negative.
      Select(code == kKeyTab ? (selected_ + 1) % count : (selected_ - 1 + count) % count);
    } else if (code == kKeyEnter) {
      Follow();
    } else if ((code == kKeyBackspace || code == (kKeyAlt | kKeyF1)) && !back_.empty()) {
      const std::uint16_t context = back_.back();
      back_.pop_back();
      SwitchToTopic(context);
    } else {
      // Leaves the event uncleared for other views.
      return;
    }
    ClearEvent(event);
  } else if (event.what == kEventMouseDown) {
    const int reference = ReferenceAt(MakeLocal(event.mouse.where));
    if (reference >= 0) {
      // Selecting comes first because Follow goes by selected_.
      Select(reference);
      if (event.mouse.double_click) Follow();
    }
    ClearEvent(event);
  }
}

void HelpViewer::ChangeBounds(const Rect& bounds) {
  Scroller::ChangeBounds(bounds);
  // The wrap width depends on the size. selected_ stays valid, since it indexes the topic's
  // references and not the lines.
  Layout();
}

HelpWindow::HelpWindow(const Rect& bounds, const HelpFile& file, std::uint16_t context, const ToolkitTexts& texts)
    : Window(bounds, texts.help_title, kNoNumber) {
  SetColourScheme(Scheme::kHelp);
  // The bars are made first because the viewer's constructor takes pointers to them.
  ScrollBar* vertical = StandardScrollBar(true);
  ScrollBar* horizontal = StandardScrollBar(false);
  viewer_ = Insert(std::make_unique<HelpViewer>(Extent().Grown(-1, -1), horizontal, vertical, file, context, texts.no_help));
}

void HelpWindow::HandleEvent(Event& event) {
  Window::HandleEvent(event);
  // Outside a modal run there is nothing to end, so Esc and cancel pass on untouched.
  if (!GetState(kStateModal)) return;
  if ((event.what == kEventKeyDown && event.key.code == kKeyEscape) ||
      (event.what == kEventCommand && event.message.command == kCmCancel)) {
    EndModal(kCmCancel);
    ClearEvent(event);
  }
}

}  // namespace arbolet::tui
