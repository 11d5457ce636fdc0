/*
 * Turns the bytes a terminal sends after ESC, or the terminal library's names for modified keys,
 * into key codes with modifier bits. EscapeSequenceIncomplete tells a reader whether to wait for
 * more bytes; DecodeEscapeSequence then reads the whole sequence. Both forms share ModifiersOf, as
 * the digit that ends a name follows the same numbering as the sequence's second parameter.
 * Whatever is not recognised gives nullopt.
 */
#include "tui/escape_keys.h"

#include <vector>

namespace arbolet::tui {

namespace {

// xterm's modifier parameter: 1 + (shift 1, alt 2, ctrl 4).
KeyCode ModifiersOf(int parameter) {
  // Parameter 5 gives bits 4, which is Ctrl; 6 gives 5, Shift and Ctrl. 1 or less means no
  // modifier.
  if (parameter < 2) return 0;
  const int bits = parameter - 1;
  KeyCode modifiers = 0;
  if (bits & 1) modifiers |= kKeyShift;
  if (bits & 2) modifiers |= kKeyAlt;
  if (bits & 4) modifiers |= kKeyCtrl;
  return modifiers;
}

std::optional<KeyCode> FinalKey(char final) {
  switch (final) {
    case 'A': return kKeyUp;
    case 'B': return kKeyDown;
    case 'C': return kKeyRight;
    case 'D': return kKeyLeft;
    case 'H': return kKeyHome;
    case 'F': return kKeyEnd;
    case 'P': return kKeyF1;
    case 'Q': return kKeyF2;
    case 'R': return kKeyF3;
    case 'S': return kKeyF4;
    default: return std::nullopt;
  }
}

std::optional<KeyCode> TildeKey(int number) {
  switch (number) {
    case 1: case 7: return kKeyHome;
    case 2: return kKeyInsert;
    case 3: return kKeyDelete;
    case 4: case 8: return kKeyEnd;
    case 5: return kKeyPageUp;
    case 6: return kKeyPageDown;
    case 11: return kKeyF1;
    case 12: return kKeyF2;
    case 13: return kKeyF3;
    case 14: return kKeyF4;
    case 15: return kKeyF5;
    case 17: return kKeyF6;
    case 18: return kKeyF7;
    case 19: return kKeyF8;
    case 20: return kKeyF9;
    case 21: return kKeyF10;
    case 23: return kKeyF11;
    case 24: return kKeyF12;
    default: return std::nullopt;
  }
}

}  // namespace

// An empty string may still become a sequence. After "O" one byte more completes it; after "[" a
// byte from 0x40 to 0x7E does, so "[1;5" is incomplete and "[1;5A" is not.
bool EscapeSequenceIncomplete(std::string_view s) {
  if (s.empty()) return true;
  if (s[0] == 'O') return s.size() < 2;
  if (s[0] != '[') return false;
  for (std::size_t i = 1; i < s.size(); ++i)
    if (s[i] >= 0x40 && s[i] <= 0x7E) return false;
  return true;
}

std::optional<KeyCode> DecodeEscapeSequence(std::string_view s) {
  if (s.size() == 2 && s[0] == 'O') {
    switch (s[1]) {
      case 'm': return kKeyGrayMinus;
      case 'k': return kKeyGrayPlus;
      case 'j': return kKeyGrayStar;
      case 'M': return kKeyEnter;
      default: return FinalKey(s[1]);
    }
  }
  if (s.size() < 2 || s[0] != '[') return std::nullopt;
  const char final = s.back();
  std::vector<int> parameters;
  // -1 marks a parameter without digits, which differs from a 0 that was sent.
  int value = -1;
  for (std::size_t i = 1; i + 1 < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value) * 10 + (c - '0');
      // Stops long runs of digits before they can overflow the int.
      if (value > 1000) return std::nullopt;
    } else if (c == ';') {
      parameters.push_back(value < 0 ? 1 : value);
      value = -1;
    } else {
      return std::nullopt;
    }
  }
  // The last parameter has no semicolon behind it. "[1;5A" ends with {1, 5}, and the 5 adds Ctrl
  // to the Up of 'A'.
  if (value >= 0) parameters.push_back(value);
  const KeyCode modifiers = parameters.size() >= 2 ? ModifiersOf(parameters[1]) : 0;
  if (final == 'Z') return kKeyShift | kKeyTab;
  if (final == '~') {
    if (parameters.empty()) return std::nullopt;
    const auto key = TildeKey(parameters[0]);
    if (!key) return std::nullopt;
    return modifiers | *key;
  }
  const auto key = FinalKey(final);
  if (!key) return std::nullopt;
  return modifiers | *key;
}

std::optional<KeyCode> KeyFromExtendedName(std::string_view name) {
  if (name == "kpADD") return kKeyGrayPlus;
  if (name == "kpSUB") return kKeyGrayMinus;
  if (name == "kpMUL") return kKeyGrayStar;
  if (name.size() < 3 || name[0] != 'k') return std::nullopt;
  const char digit = name.back();
  if (digit < '2' || digit > '8') return std::nullopt;
  // Drops the leading 'k' and the digit: "kUP5" leaves "UP", and 5 means Ctrl.
  const std::string_view base = name.substr(1, name.size() - 2);
  struct Named {
    std::string_view name;
    KeyCode key;
  };
  static constexpr Named kNames[] = {
      {"UP", kKeyUp},     {"DN", kKeyDown},     {"LFT", kKeyLeft},    {"RIT", kKeyRight}, {"HOM", kKeyHome},
      {"END", kKeyEnd},   {"PRV", kKeyPageUp},  {"NXT", kKeyPageDown}, {"IC", kKeyInsert}, {"DC", kKeyDelete},
  };
  for (const Named& named : kNames)
    if (named.name == base) return ModifiersOf(digit - '0') | named.key;
  return std::nullopt;
}

}  // namespace arbolet::tui
