#pragma once
// The program: the group at the top of every view tree. It owns the
// desktop, the menu bar on the top row and the status line on the bottom
// row, talks to the terminal (painting, input, time), keeps the queue of
// events that views put, the set of enabled commands, the input histories
// and the clipboard, and runs the event loop until the quit command.
//
// Painting: views ask for a repaint with DrawView; before the program waits
// for input it paints the whole tree into its screen buffer, back to front,
// and hands the buffer to the terminal, which shows what changed.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "tui/command_set.h"
#include "tui/commands.h"
#include "tui/group.h"
#include "tui/history.h"
#include "tui/screen_buffer.h"
#include "tui/terminal.h"
#include "tui/toolkit_texts.h"

namespace arbolet::tui {

class Desktop;
class MenuBar;
class StatusLine;

class Program : public Group {
 public:
  // How long the program waits for input before it runs idle processing.
  static constexpr int kIdleMilliseconds = 50;

  // The terminal must outlive the program.
  explicit Program(Terminal& terminal);
  ~Program() override;

  Terminal& GetTerminal() const { return *terminal_; }
  Desktop* GetDesktop() const { return desktop_; }
  MenuBar* GetMenuBar() const { return menu_bar_; }
  StatusLine* GetStatusLine() const { return status_line_; }
  // The menu bar takes the top row, the status line the bottom row, the
  // desktop what is left.
  void SetMenuBar(std::unique_ptr<MenuBar> menu_bar);
  void SetStatusLine(std::unique_ptr<StatusLine> status_line);

  // Runs the event loop until the quit command; returns it.
  Command Run();
  // The next event: a queued one, else input from the terminal, else (when
  // the terminal is quiet) an empty event after idle processing. Keys and
  // clicks on the status line become its commands here, so they work in
  // every modal run.
  void GetEvent(Event& event) override;
  void HandleEvent(Event& event) override;
  // The help context of the focused view, or of the menu item while the
  // menu is open.
  std::uint16_t GetHelpContext() const override;
  // Queues an event; the queue is read before the terminal.
  void Post(const Event& event) { pending_.push_back(event); }
  // Broadcasts cmCommandSetChanged after the set changed, and kCmIdle to
  // the modal view.
  virtual void Idle();

  // Runs a dialog modally on the desktop: sets its data from `record` when
  // one is given, runs it, and unless it ended with cancel reads the data
  // back. The dialog stays with the caller.
  template <typename T>
  Command ExecuteDialog(std::unique_ptr<T>& dialog, Record record = {}) {
    if (!record.empty()) dialog->SetData(record);
    const Command result = DesktopGroup().ExecView(dialog);
    if (!record.empty() && result != kCmCancel) dialog->GetData(record);
    return result;
  }

  // The view of the innermost modal run (the program itself outside one).
  View* TopView() const { return top_view_ ? top_view_ : const_cast<Program*>(this); }
  // Sets it and returns the former one.
  View* SetTopView(View* view);

  const CommandSet& Commands() const { return commands_; }
  void EnableCommand(Command command);
  void DisableCommand(Command command);

  // Painting.
  void Invalidate() { dirty_ = true; }
  // Paints the tree and shows it (also when nothing asked for it).
  void Render();
  const ScreenBuffer& Screen() const { return buffer_; }

  // Keeps a view that was taken out of the tree alive until the event
  // being handled is done (a window that closes itself from its own event
  // handler must not be destroyed under it).
  void Dispose(std::unique_ptr<View> view);

  HistoryStore& History() { return history_; }
  std::string& Clipboard() { return clipboard_; }
  const ToolkitTexts& Texts() const { return texts_; }
  void SetTexts(ToolkitTexts texts) { texts_ = std::move(texts); }

  // Gives the terminal back to the system (for a shell or a viewer) and
  // takes it again.
  void Suspend();
  void Resume();
  // The operating-system shell command: the user's $SHELL (or /bin/sh) on
  // the bare terminal until it exits.
  virtual void RunShell();

  std::uint64_t Ticks() const { return terminal_->Ticks(); }
  void Sleep(int milliseconds) { terminal_->Sleep(milliseconds); }

 protected:
  Group& DesktopGroup() const;
  // Lays the bars and the desktop out over the terminal's size.
  void Layout();

 private:
  void TakeResize();
  void PlaceCursor();

  Terminal* terminal_;
  ScreenBuffer buffer_;
  bool dirty_ = true;
  std::deque<Event> pending_;
  std::vector<std::unique_ptr<View>> disposed_;
  CommandSet commands_;
  bool commands_changed_ = false;
  View* top_view_ = nullptr;
  Desktop* desktop_ = nullptr;
  MenuBar* menu_bar_ = nullptr;
  StatusLine* status_line_ = nullptr;
  HistoryStore history_;
  std::string clipboard_;
  ToolkitTexts texts_;
};

}  // namespace arbolet::tui
