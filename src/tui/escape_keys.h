#pragma once
// Keys from the sequences terminals send. Most arrive already decoded by
// the terminal library; these cover what its description of the terminal
// lacks: xterm-style sequences with modifiers (ESC [ 1 ; 5 A is Ctrl-Up),
// the keypad's gray keys in application mode (ESC O m is Gray-), and the
// names the library gives keys with modifiers ("kUP5").

#include <optional>
#include <string_view>

#include "tui/keys.h"

namespace arbolet::tui {

// The key of the bytes after an ESC: "[A", "[1;5A", "[3~", "[5;2~", "OP",
// "Om", "[Z". Nothing for anything else.
std::optional<KeyCode> DecodeEscapeSequence(std::string_view after_escape);

// True while `after_escape` may still grow into a sequence (it has no
// final byte yet).
bool EscapeSequenceIncomplete(std::string_view after_escape);

// The key of an extended key name of the terminal library: "kUP5" (Ctrl-Up),
// "kDN2" (Shift-Down), "kLFT3" (Alt-Left), "kRIT5", "kHOM5", "kEND5",
// "kPRV5", "kNXT5", "kIC5", "kDC5", "kpADD", "kpSUB", "kpMUL".
std::optional<KeyCode> KeyFromExtendedName(std::string_view name);

}  // namespace arbolet::tui
