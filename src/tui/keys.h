#pragma once
// Key codes. A key press carries a code and, when it types a character, that
// character (CP866). The code of a typed character is the character itself;
// a key that types nothing (a function key, a cursor key) has a code of its
// own above 0xFF. Shift, Ctrl and Alt add their bits. Letters held with Ctrl
// or Alt are coded as their capitals, so Alt-x and Alt-X are one code, and
// Cyrillic letters work as hot keys the same way (Alt-Д).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace arbolet::tui {

using KeyCode = std::uint32_t;

inline constexpr KeyCode kKeyShift = 0x10000;
inline constexpr KeyCode kKeyCtrl = 0x20000;
inline constexpr KeyCode kKeyAlt = 0x40000;
inline constexpr KeyCode kKeyModifiers = kKeyShift | kKeyCtrl | kKeyAlt;

enum : KeyCode {
  kKeyNone = 0,
  kKeyEnter = 0x100,
  kKeyEscape,
  kKeyTab,
  kKeyBackspace,
  kKeyUp,
  kKeyDown,
  kKeyLeft,
  kKeyRight,
  kKeyHome,
  kKeyEnd,
  kKeyPageUp,
  kKeyPageDown,
  kKeyInsert,
  kKeyDelete,
  kKeyGrayMinus,  // the keypad's minus and plus, apart from the main keys
  kKeyGrayPlus,
  kKeyGrayStar,
  kKeyF1 = 0x140,
  kKeyF2,
  kKeyF3,
  kKeyF4,
  kKeyF5,
  kKeyF6,
  kKeyF7,
  kKeyF8,
  kKeyF9,
  kKeyF10,
  kKeyF11,
  kKeyF12,
};

inline constexpr KeyCode kKeyShiftTab = kKeyShift | kKeyTab;

constexpr KeyCode BaseKey(KeyCode code) { return code & ~kKeyModifiers; }
constexpr KeyCode Modifiers(KeyCode code) { return code & kKeyModifiers; }

// Alt with a letter or digit (CP866; letters in either case).
KeyCode AltKey(char c);
// Ctrl with a Latin letter.
KeyCode CtrlKey(char c);

// The name of a key as menus and the status line show it: "F10", "Alt-X",
// "Shift-F6", "Ctrl-F5", "Enter", "Ins", "Gray-".
std::string KeyName(KeyCode code);
// The code of a name that KeyName gives (letters in any case, a lone
// character is that character), or nothing.
std::optional<KeyCode> ParseKeyName(std::string_view name);

}  // namespace arbolet::tui
