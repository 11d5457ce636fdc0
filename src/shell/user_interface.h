#pragma once
// What the shell, the loaders and the batch modes show the sysop: the status
// box with its progress bar, message boxes, the error report and the
// busy-flag wait. The interactive mode puts a screen behind it; a run
// without a terminal (cron) uses the headless form, in which the status box
// shows nothing, an informing box goes to the log, a question takes its safe
// answer (No, or Cancel where there is no No) and logs that, and the wait
// still waits and then gives up. Callers never know which one they talk to.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace arbolet {

enum class MessageKind { kWarning, kError, kInformation, kConfirmation };

// Button sets of a message box, as bits.
enum MessageButtons : unsigned {
  kButtonYes = 1,
  kButtonNo = 2,
  kButtonOk = 4,
  kButtonCancel = 8,
};

enum class MessageResult { kYes, kNo, kOk, kCancel };

// The busy-flag wait box: title, body, and the two buttons' texts.
struct BusyWait {
  std::string Title;
  std::string Body;
  std::string DeleteButton;
  std::string CancelButton;
  int Seconds = 30;
  // True once the flag is gone (the wait ends with OK).
  std::function<bool()> FlagGone;
  // Deletes the flag for the delete button; false when that failed.
  std::function<bool()> DeleteFlag;
  // Text shown when DeleteFlag failed.
  std::string DeleteFailedText;
};

class UserInterface {
 public:
  virtual ~UserInterface() = default;

  virtual void ShowStatus(std::string_view text) = 0;
  virtual void StartProgress(std::int64_t total) = 0;
  virtual void Progress(std::int64_t position) = 0;
  virtual void CloseStatus() = 0;

  virtual MessageResult MessageBox(std::string_view text, MessageKind kind, unsigned buttons) = 0;

  // Shows the text in an error box (interactive runs only) and always logs
  // it at level 5.
  virtual void ReportError(std::string_view text) = 0;

  // Runs the wait; true when it ended with OK (the flag went away or was
  // deleted), false when it timed out or was cancelled.
  virtual bool WaitForBusyFlag(const BusyWait& wait) = 0;

  // Opens the log window (the kept lines of the log), if it is not open.
  virtual void ShowLogWindow() = 0;

  // Whether questions can be asked of a person.
  virtual bool IsInteractive() const = 0;
};

// The process-wide interface. Until one is installed it is the headless one.
UserInterface& UI();
void SetUserInterface(std::unique_ptr<UserInterface> ui);

// Free-function forms used throughout.
inline void ShowStatus(std::string_view text) { UI().ShowStatus(text); }
inline void StartProgress(std::int64_t total) { UI().StartProgress(total); }
inline void Progress(std::int64_t position) { UI().Progress(position); }
inline void CloseStatus() { UI().CloseStatus(); }
inline void ReportError(std::string_view text) { UI().ReportError(text); }
inline void ShowLogWindow() { UI().ShowLogWindow(); }
inline MessageResult MessageBox(std::string_view text, MessageKind kind, unsigned buttons) {
  return UI().MessageBox(text, kind, buttons);
}

// Shows the status box for one step and closes it however the step ends.
class ScopedStatus {
 public:
  explicit ScopedStatus(std::string_view text) : ScopedStatus(UI(), text) {}
  ScopedStatus(std::string_view text, std::int64_t total) : ScopedStatus(UI(), text, total) {}
  // On the interface given, which must outlive this.
  ScopedStatus(UserInterface& ui, std::string_view text) : ui_(ui) { ui_.ShowStatus(text); }
  ScopedStatus(UserInterface& ui, std::string_view text, std::int64_t total) : ScopedStatus(ui, text) {
    ui_.StartProgress(total);
  }
  ~ScopedStatus() { ui_.CloseStatus(); }
  ScopedStatus(const ScopedStatus&) = delete;
  ScopedStatus& operator=(const ScopedStatus&) = delete;

 private:
  UserInterface& ui_;
};

}  // namespace arbolet
