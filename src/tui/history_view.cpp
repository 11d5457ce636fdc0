/*
 * Draws a small icon tied to an input line and runs a modal list of that line's stored entries.
 * HandleEvent either opens the list or records the line's text. OpenList records first, copies the
 * entries, runs the window and writes the chosen entry back through link_.
 */
#include "tui/history_view.h"

#include <algorithm>
#include <memory>

#include "tui/canvas.h"
#include "tui/commands.h"
#include "tui/input_line.h"
#include "tui/list_viewer.h"
#include "tui/program.h"
#include "tui/scroll_bar.h"
#include "tui/window.h"

namespace arbolet::tui {

namespace {

// The dropped list: a small window whose list ends its run on Enter or a
// double click.
class HistoryList : public ListBox {
 public:
  using ListBox::ListBox;
  void HandleEvent(Event& event) override {
    if ((event.what == kEventMouseDown && event.mouse.double_click) ||
        (event.what == kEventKeyDown && event.key.code == kKeyEnter)) {
      // The list handles the double click before the run ends, so that its focus can follow the
      // click before Chosen reads it.
      if (event.what == kEventMouseDown) ListBox::HandleEvent(event);
      EndModal(kCmOk);
      ClearEvent(event);
      return;
    }
    if (event.what == kEventKeyDown && event.key.code == kKeyEscape) {
      EndModal(kCmCancel);
      ClearEvent(event);
      return;
    }
    ListBox::HandleEvent(event);
  }
};

class HistoryWindow : public Window {
 public:
  HistoryWindow(const Rect& bounds, std::vector<std::string>* entries) : Window(bounds, "", kNoNumber) {
    SetFlags(kWindowClose);
    SetColourScheme(Scheme::kCyanWindow);
    ScrollBar* bar = StandardScrollBar(true);
    list_ = Insert(std::make_unique<HistoryList>(Extent().Grown(-1, -1), 1, bar));
    // The vector stays the caller's and must outlive this window.
    list_->NewList(entries);
  }
  int Chosen() const { return list_->Focused(); }
  void HandleEvent(Event& event) override {
    Window::HandleEvent(event);
    if (event.what == kEventCommand && GetState(kStateModal) &&
        (event.message.command == kCmOk || event.message.command == kCmCancel)) {
      EndModal(event.message.command);
      ClearEvent(event);
    }
  }

 private:
  HistoryList* list_;
};

}  // namespace

HistoryView::HistoryView(const Rect& bounds, InputLine* link, std::uint16_t history_id)
    : View(bounds), link_(link), history_id_(history_id) {
  // Lets the icon see the Down key while the input line, not the icon, has the focus.
  SetOptions(Options() | kOptionPostProcess);
}

void HistoryView::Draw(Canvas& canvas) {
  canvas.Put(0, 0, '\xDE', Colour(Role::kHistorySides));
  canvas.Put(1, 0, '\x19', Colour(Role::kHistoryArrow));
  canvas.Put(2, 0, '\xDD', Colour(Role::kHistorySides));
}

void HistoryView::Record() {
  if (Program* program = Root(); program && link_) program->History().Add(history_id_, link_->Text());
}

void HistoryView::OpenList() {
  Program* program = Root();
  // Gives up if the input line refuses the focus.
  if (!program || !link_ || !link_->Focus()) return;
  // Puts the current text, unless empty, at the top of the list about to be shown.
  Record();
  const auto& stored = program->History().Entries(history_id_);
  std::vector<std::string> entries(stored.begin(), stored.end());
  // Below the input line, as wide as it and the icon.
  const Point corner = link_->MakeGlobal({-1, 1});
  const int width = link_->Size().x + 5;
  // Two rows go to the frame: 1 entry gives the minimum of 4, 3 entries give 5, and 20 give 9, of
  // which 7 show entries.
  const int height = std::clamp(static_cast<int>(entries.size()) + 2, 4, 9);
  const Point screen = program->Size();
  // Shifts the window back onto the screen: width 25 at column 60 of 80 moves to 55. The inner max
  // keeps the upper bound from falling below 0, which std::clamp requires.
  const int x = std::clamp(corner.x, 0, std::max(0, screen.x - width));
  const int y = std::clamp(corner.y, 0, std::max(0, screen.y - height));
  auto window = std::make_unique<HistoryWindow>(Rect(x, y, x + width, y + height), &entries);
  const Command result = program->ExecView(window);
  if (result == kCmOk && !entries.empty()) {
    const int chosen = window->Chosen();
    if (chosen >= 0 && chosen < static_cast<int>(entries.size())) link_->SetText(entries[static_cast<std::size_t>(chosen)]);
  }
  link_->DrawView();
}

void HistoryView::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.what == kEventMouseDown ||
      (event.what == kEventKeyDown && event.key.code == kKeyDown && link_ && link_->GetState(kStateFocused))) {
    ClearEvent(event);
    OpenList();
    return;
  }
  if (event.what == kEventBroadcast) {
    // A lost focus counts only for the linked line, while the record command applies whoever sent
    // it.
    if ((event.message.command == kCmReleasedFocus && event.message.info == link_) ||
        event.message.command == kCmRecordHistory)
      Record();
  }
}

}  // namespace arbolet::tui
