#pragma once
// The one door between the toolkit and a screen: what it shows, what the
// user presses, and time. Two implement it: the ncursesw terminal and an
// in-memory one for tests, which plays a script of keys, mouse events and
// pauses on a clock of its own. Views never talk to a terminal; the program
// does.

#include <cstdint>
#include <optional>

#include "tui/event.h"
#include "tui/geometry.h"
#include "tui/screen_buffer.h"

namespace arbolet::tui {

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Columns and rows.
  virtual Point Size() const = 0;
  // Makes the screen show the buffer (its size is Size()).
  virtual void Show(const ScreenBuffer& screen) = 0;
  // The next key press, mouse event or change of size (kEventResize), or
  // nothing when none came within `timeout_ms`.
  virtual std::optional<Event> Read(int timeout_ms) = 0;
  // Milliseconds of a monotonic clock, and a pause on it.
  virtual std::uint64_t Ticks() = 0;
  virtual void Sleep(int milliseconds) = 0;
  // Hands the terminal back to the system (for a shell or a viewer) and
  // takes it again; after Resume the whole screen is drawn anew.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
};

}  // namespace arbolet::tui
