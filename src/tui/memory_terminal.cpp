/*
 * Plays a queue of scripted steps in place of real input and keeps the last shown screen for a
 * test to look at. The script calls append to the queue and return the terminal, so they can be
 * chained. Read takes steps from the front; it and Sleep move the clock, so no real time passes.
 */
#include "tui/memory_terminal.h"

#include <algorithm>

namespace arbolet::tui {

MemoryTerminal::MemoryTerminal(int width, int height) : size_{width, height}, shown_(width, height) {}

MemoryTerminal& MemoryTerminal::Key(KeyCode code, char ch) { return Push(Event::Key(code, ch)); }

MemoryTerminal& MemoryTerminal::Type(std::string_view text) {
  for (char c : text) Key(static_cast<unsigned char>(c), c);
  return *this;
}

MemoryTerminal& MemoryTerminal::Push(const Event& event) {
  script_.push_back(event);
  return *this;
}

MemoryTerminal& MemoryTerminal::Click(int x, int y) { return MouseDown(x, y).MouseUp(x, y); }

// Queues four events: down, up, a second down flagged as double, and up.
MemoryTerminal& MemoryTerminal::DoubleClick(int x, int y) {
  Click(x, y);
  Push(Event::Mouse(kEventMouseDown, {x, y}, kButtonLeft, true));
  return MouseUp(x, y);
}

MemoryTerminal& MemoryTerminal::MouseDown(int x, int y, std::uint8_t buttons) {
  return Push(Event::Mouse(kEventMouseDown, {x, y}, buttons));
}

MemoryTerminal& MemoryTerminal::MouseUp(int x, int y) { return Push(Event::Mouse(kEventMouseUp, {x, y}, 0)); }

MemoryTerminal& MemoryTerminal::MouseMove(int x, int y, std::uint8_t buttons) {
  return Push(Event::Mouse(kEventMouseMove, {x, y}, buttons));
}

MemoryTerminal& MemoryTerminal::Wheel(int x, int y, int direction) {
  Event e = Event::Mouse(kEventMouseWheel, {x, y}, 0);
  e.mouse.wheel = direction;
  return Push(e);
}

MemoryTerminal& MemoryTerminal::Pause(int milliseconds) {
  script_.push_back(PauseStep{milliseconds});
  return *this;
}

MemoryTerminal& MemoryTerminal::Resize(int width, int height) {
  script_.push_back(ResizeStep{{width, height}});
  return *this;
}

MemoryTerminal& MemoryTerminal::Then(std::function<void()> action) {
  script_.push_back(std::move(action));
  return *this;
}

void MemoryTerminal::Show(const ScreenBuffer& screen) {
  shown_ = screen;
  ++frames_;
}

// A negative time counts as 0, since the cast to unsigned would turn it into a huge step.
void MemoryTerminal::Sleep(int milliseconds) { clock_ += static_cast<std::uint64_t>(std::max(milliseconds, 0)); }

std::optional<Event> MemoryTerminal::Read(int timeout_ms) {
  while (true) {
    // A look without waiting finds nothing; a wait on an empty script
    // would never end.
    if (script_.empty() && timeout_ms <= 0) return std::nullopt;
    if (script_.empty()) throw ScriptEnded();
    Step& step = script_.front();
    if (auto* action = std::get_if<std::function<void()>>(&step)) {
      // The action is moved out and its step dropped before it runs, because it may itself call
      // Read, which must find the script already past it.
      const std::function<void()> run = std::move(*action);
      script_.pop_front();
      run();
      continue;
    }
    if (auto* pause = std::get_if<PauseStep>(&step)) {
      // A pause is used up in slices: Pause(120) read with a timeout of 50 passes 50, 50 and 20,
      // returning nothing each time. At least 1 is taken from a longer pause even when the timeout
      // is 0, so a polling loop still gets through it.
      const int passed = std::min(pause->milliseconds, std::max(timeout_ms, 1));
      clock_ += static_cast<std::uint64_t>(passed);
      pause->milliseconds -= passed;
      if (pause->milliseconds <= 0) script_.pop_front();
      return std::nullopt;
    }
    if (auto* resize = std::get_if<ResizeStep>(&step)) {
      size_ = resize->size;
      script_.pop_front();
      Event e;
      e.what = kEventResize;
      return e;
    }
    const Event event = std::get<Event>(step);
    script_.pop_front();
    return event;
  }
}

}  // namespace arbolet::tui
