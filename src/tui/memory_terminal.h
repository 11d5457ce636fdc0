#pragma once
// A terminal in memory for tests: a screen buffer that keeps what the
// program showed last, and a script of input played in order (key presses,
// typed text, mouse events, pauses on its own clock, changes of size, and
// actions run at a point of the script, such as looking at the screen while
// a dialog is open). When the script runs out while the program waits for
// input, Read raises ScriptEnded, so a test that forgot a key fails instead
// of hanging; a look without waiting (a timeout of 0) just finds nothing.

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "tui/terminal.h"

namespace arbolet::tui {

class ScriptEnded : public std::runtime_error {
 public:
  ScriptEnded() : std::runtime_error("the scripted input ran out") {}
};

class MemoryTerminal : public Terminal {
 public:
  MemoryTerminal(int width, int height);

  // --- the script ---
  MemoryTerminal& Key(KeyCode code, char ch = 0);
  // Each character typed as a key press of its own.
  MemoryTerminal& Type(std::string_view text);
  MemoryTerminal& Push(const Event& event);
  // A press and a release of the left button at a screen position.
  MemoryTerminal& Click(int x, int y);
  MemoryTerminal& DoubleClick(int x, int y);
  MemoryTerminal& MouseDown(int x, int y, std::uint8_t buttons = kButtonLeft);
  MemoryTerminal& MouseUp(int x, int y);
  MemoryTerminal& MouseMove(int x, int y, std::uint8_t buttons = 0);
  MemoryTerminal& Wheel(int x, int y, int direction);
  // Time passes without input (the program sees quiet moments).
  MemoryTerminal& Pause(int milliseconds);
  MemoryTerminal& Resize(int width, int height);
  MemoryTerminal& Then(std::function<void()> action);
  bool ScriptDone() const { return script_.empty(); }

  // --- what the program showed ---
  const ScreenBuffer& Screen() const { return shown_; }
  std::string Row(int y) const { return shown_.RowText(y); }
  Cell At(int x, int y) const { return shown_.At(x, y); }
  int Frames() const { return frames_; }
  int Suspensions() const { return suspensions_; }

  // --- Terminal ---
  Point Size() const override { return size_; }
  void Show(const ScreenBuffer& screen) override;
  std::optional<Event> Read(int timeout_ms) override;
  std::uint64_t Ticks() override { return clock_; }
  void Sleep(int milliseconds) override;
  void Suspend() override { ++suspensions_; }
  void Resume() override {}

 private:
  struct PauseStep {
    int milliseconds;
  };
  struct ResizeStep {
    Point size;
  };
  using Step = std::variant<Event, PauseStep, ResizeStep, std::function<void()>>;

  Point size_;
  ScreenBuffer shown_;
  std::deque<Step> script_;
  std::uint64_t clock_ = 1000;
  int frames_ = 0;
  int suspensions_ = 0;
};

}  // namespace arbolet::tui
