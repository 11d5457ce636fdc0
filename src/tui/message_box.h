#pragma once
// Message boxes: a text in a small dialog of one of four kinds (the kind is
// its title: warning, error, information, confirmation) with OK, Yes and
// No, Yes, No and Cancel, or any set of those buttons; the first button is
// the default. The box runs modally on the desktop and returns the command
// of the button pressed (Esc gives cancel).

#include <memory>
#include <string_view>

#include "tui/event.h"
#include "tui/window.h"

namespace arbolet::tui {

class Program;
struct ToolkitTexts;

enum class MessageBoxKind { kWarning, kError, kInformation, kConfirmation };

enum MessageBoxButton : unsigned {
  kMessageYes = 1,
  kMessageNo = 2,
  kMessageOk = 4,
  kMessageCancel = 8,
};

// The box, made for a screen of `screen` size, centred.
std::unique_ptr<Dialog> MakeMessageBox(const ToolkitTexts& texts, std::string_view text, MessageBoxKind kind,
                                       unsigned buttons, Point screen);

// Runs the box; returns kCmYes, kCmNo, kCmOk or kCmCancel.
Command MessageBox(Program& program, std::string_view text, MessageBoxKind kind, unsigned buttons);

}  // namespace arbolet::tui
