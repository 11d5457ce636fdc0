#pragma once
// Events as views receive them: key presses and mouse actions from the
// terminal, and the commands and broadcasts that views send each other.
// Focused events (keys, commands) travel along the chain of current views in
// three phases; positional events (mouse) go to the view under the pointer;
// broadcasts go to every view of a group.

#include <cstdint>

#include "tui/geometry.h"
#include "tui/keys.h"

namespace arbolet::tui {

class View;

using Command = std::uint16_t;

enum EventKind : std::uint16_t {
  kEventNothing = 0x0000,
  kEventMouseDown = 0x0001,
  kEventMouseUp = 0x0002,
  kEventMouseMove = 0x0004,
  kEventMouseAuto = 0x0008,  // repeated while a button is held still
  kEventMouseWheel = 0x0010,
  kEventKeyDown = 0x0100,
  kEventCommand = 0x0200,
  kEventBroadcast = 0x0400,
  // From the terminal only: it changed its size. The program takes it.
  kEventResize = 0x0800,

  kEventMouse = 0x001F,
  kEventKeyboard = kEventKeyDown,
  kEventMessage = kEventCommand | kEventBroadcast,
  kEventPositional = kEventMouse,
  kEventFocused = kEventKeyboard | kEventCommand,
  kEventAll = 0xFFFF,
};

enum MouseButton : std::uint8_t {
  kButtonLeft = 1,
  kButtonRight = 2,
  kButtonMiddle = 4,
};

struct MouseState {
  Point where;              // screen position
  std::uint8_t buttons = 0; // held after this event
  bool double_click = false;
  int wheel = 0;            // -1 up, +1 down
  KeyCode modifiers = 0;
};

struct KeyState {
  KeyCode code = kKeyNone;
  char ch = 0;  // the CP866 character typed, or 0
};

struct MessageState {
  Command command = 0;
  void* info = nullptr;      // the sender, or a pointer the command defines
  std::int64_t number = 0;   // a number the command defines (an index)
};

struct Event {
  std::uint16_t what = kEventNothing;
  MouseState mouse;
  KeyState key;
  MessageState message;
  // The view that cleared the event (so the sender of a message learns who
  // took it).
  View* handled_by = nullptr;

  static Event Key(KeyCode code, char ch = 0) {
    Event e;
    e.what = kEventKeyDown;
    e.key = {code, ch};
    return e;
  }
  static Event Message(std::uint16_t what, Command command, void* info = nullptr, std::int64_t number = 0) {
    Event e;
    e.what = what;
    e.message = {command, info, number};
    return e;
  }
  static Event Mouse(std::uint16_t what, Point where, std::uint8_t buttons, bool double_click = false) {
    Event e;
    e.what = what;
    e.mouse.where = where;
    e.mouse.buttons = buttons;
    e.mouse.double_click = double_click;
    return e;
  }
};

}  // namespace arbolet::tui
