/*
 * Shows a running script's position in a desktop window and tells the script whether to stop. The
 * script drives it: Open inserts the view, each Poll writes the new position, repaints and feeds
 * waiting input to the view, and Close removes it. Esc and the button both end in the view's
 * stop_asked flag, which Poll turns into a question to the sysop. The desktop holds the view,
 * while view_ is a plain pointer that is null whenever no window is open.
 */
#include "ui/script_progress_window.h"

#include "shell/catalogue.h"
#include "tui/button.h"
#include "tui/commands.h"
#include "tui/desktop.h"
#include "tui/message_box.h"
#include "tui/static_text.h"
#include "tui/window.h"

namespace arbolet::ui {

namespace {

constexpr tui::Command kCmStopScript = 230;

}  // namespace

class ScriptProgressView : public tui::Dialog {
 public:
  explicit ScriptProgressView(std::string_view script)
      : tui::Dialog(tui::Rect(0, 0, 60, 9), GetText(952)) {
    SetOptions(Options() | tui::kOptionCentered);
    SetFlags(0);
    script_ = Insert(std::make_unique<tui::StaticText>(tui::Rect(2, 1, 58, 2), "\x03" + std::string(script)));
    area_ = Insert(std::make_unique<tui::StaticText>(tui::Rect(2, 3, 58, 4), ""));
    file_ = Insert(std::make_unique<tui::StaticText>(tui::Rect(2, 4, 58, 5), ""));
    // The button reports by broadcast, which HandleEvent below turns into stop_asked.
    Insert(std::make_unique<tui::Button>(tui::Rect(22, 6, 38, 8), GetText(850), kCmStopScript,
                                         tui::kButtonIsDefault | tui::kButtonBroadcast));
  }

  // A count of zero means there is no area or file to name, and its line is left blank rather than
  // showing "0 of 0".
  void Show(const ScriptPosition& at) {
    area_->SetText(at.AreaCount ? FormatText(1229, {at.AreaName, static_cast<std::int64_t>(at.AreaNo),
                                                    static_cast<std::int64_t>(at.AreaCount)})
                                : std::string());
    file_->SetText(at.EntryCount ? FormatText(1230, {at.FileName, static_cast<std::int64_t>(at.EntryNo),
                                                     static_cast<std::int64_t>(at.EntryCount)})
                                 : std::string());
  }

  std::string AreaText() const { return area_->RawText(); }
  std::string FileText() const { return file_->RawText(); }
  bool stop_asked = false;

  void HandleEvent(tui::Event& event) override {
    // Esc is caught before the base dialog can act on it, so it has the same effect as the button.
    if (event.what == tui::kEventKeyDown && event.key.code == tui::kKeyEscape) {
      stop_asked = true;
      ClearEvent(event);
      return;
    }
    tui::Dialog::HandleEvent(event);
    if (event.what == tui::kEventBroadcast && event.message.command == kCmStopScript) {
      stop_asked = true;
      ClearEvent(event);
    }
  }

 private:
  tui::StaticText* script_;
  tui::StaticText* area_;
  tui::StaticText* file_;
};

ScriptProgressWindow::ScriptProgressWindow(tui::Program& program) : program_(program) {}

ScriptProgressWindow::~ScriptProgressWindow() { Close(); }

void ScriptProgressWindow::Open(std::string_view script_path) {
  // Removes an earlier window first, since view_ can track only one.
  Close();
  tui::Desktop& desktop = *program_.GetDesktop();
  auto view = std::make_unique<ScriptProgressView>(script_path);
  view_ = desktop.Insert(std::move(view));
  program_.Render();
}

void ScriptProgressWindow::Close() {
  // Makes a second Close harmless; the destructor calls it even after the script has closed the
  // window.
  if (!view_) return;
  program_.GetDesktop()->Remove(view_);
  view_ = nullptr;
  program_.Render();
}

bool ScriptProgressWindow::Poll(const ScriptPosition& position) {
  if (!view_) return false;
  view_->Show(position);
  program_.Render();
  // What the sysop did since the last poll goes to the window.
  while (!view_->stop_asked) {
    std::optional<tui::Event> input = program_.GetTerminal().Read(0);
    if (!input) break;
    if (input->what == tui::kEventResize) {
      // A resize concerns the whole screen, so it is posted to the program instead of the view.
      program_.Post(*input);
      continue;
    }
    view_->HandleEvent(*input);
  }
  if (!view_->stop_asked) return false;
  // Cleared before asking, so that after a No the next Poll starts afresh.
  view_->stop_asked = false;
  return tui::MessageBox(program_, GetText(953), tui::MessageBoxKind::kConfirmation,
                         tui::kMessageYes | tui::kMessageNo) == tui::kCmYes;
}

std::string ScriptProgressWindow::AreaLine() const { return view_ ? view_->AreaText() : std::string(); }

std::string ScriptProgressWindow::FileLine() const { return view_ ? view_->FileText() : std::string(); }

}  // namespace arbolet::ui
