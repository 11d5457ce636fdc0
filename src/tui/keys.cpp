/*
 * Converts key codes to names and back using the same two tables for both directions. A code is a
 * base key with modifier bits added, so KeyName writes prefixes and then the base, while
 * ParseKeyName strips prefixes and then looks up the rest.
 */
#include "tui/keys.h"

#include <array>

#include "text/case_table.h"

namespace arbolet::tui {

namespace {

struct NamedKey {
  KeyCode code;
  std::string_view name;
};

constexpr std::array<NamedKey, 29> kNamedKeys = {{
    {kKeyEnter, "Enter"},     {kKeyEscape, "Esc"},        {kKeyTab, "Tab"},
    {kKeyBackspace, "BkSp"},  {kKeyUp, "Up"},             {kKeyDown, "Down"},
    {kKeyLeft, "Left"},       {kKeyRight, "Right"},       {kKeyHome, "Home"},
    {kKeyEnd, "End"},         {kKeyPageUp, "PgUp"},       {kKeyPageDown, "PgDn"},
    {kKeyInsert, "Ins"},      {kKeyDelete, "Del"},        {kKeyGrayMinus, "Gray-"},
    {kKeyGrayPlus, "Gray+"},  {kKeyGrayStar, "Gray*"},    {kKeyF1, "F1"},
    {kKeyF2, "F2"},           {kKeyF3, "F3"},             {kKeyF4, "F4"},
    {kKeyF5, "F5"},           {kKeyF6, "F6"},             {kKeyF7, "F7"},
    {kKeyF8, "F8"},           {kKeyF9, "F9"},             {kKeyF10, "F10"},
    {kKeyF11, "F11"},         {kKeyF12, "F12"},
}};

struct NamedModifier {
  KeyCode bit;
  std::string_view name;
};

// This order is the one KeyName writes, as in "Ctrl-Shift-F5"; parsing takes the prefixes in any
// order.
constexpr std::array<NamedModifier, 3> kModifierNames = {{
    {kKeyCtrl, "Ctrl-"}, {kKeyAlt, "Alt-"}, {kKeyShift, "Shift-"}}};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

}  // namespace

// Without the unsigned cast, a character above 0x7F could sign-extend into the modifier bits.
KeyCode AltKey(char c) { return kKeyAlt | static_cast<unsigned char>(UpperChar(c)); }

KeyCode CtrlKey(char c) { return kKeyCtrl | static_cast<unsigned char>(UpperChar(c)); }

std::string KeyName(KeyCode code) {
  std::string name;
  for (const NamedModifier& modifier : kModifierNames)
    if (code & modifier.bit) name += modifier.name;
  const KeyCode base = BaseKey(code);
  for (const NamedKey& key : kNamedKeys)
    if (key.code == base) return name + std::string(key.name);
  // A base above 0xFF that is not in the table adds nothing to the name.
  if (base > 0 && base <= 0xFF) name += static_cast<char>(base);
  return name;
}

std::optional<KeyCode> ParseKeyName(std::string_view name) {
  KeyCode modifiers = 0;
  bool found = true;
  while (found && name.size() > 1) {
    found = false;
    for (const NamedModifier& modifier : kModifierNames) {
      // Something must follow the prefix, so "Alt--" is Alt with a minus, while "Alt-" is not
      // stripped and ends up refused.
      if (name.size() > modifier.name.size() && StartsWithNoCase(name, modifier.name)) {
        modifiers |= modifier.bit;
        name.remove_prefix(modifier.name.size());
        found = true;
      }
    }
  }
  for (const NamedKey& key : kNamedKeys)
    if (SameText(name, key.name)) return modifiers | key.code;
  if (name.size() != 1) return std::nullopt;
  // Only Alt and Ctrl force a capital: "alt-x" gives Alt with X, but "q" stays a small q.
  const char c = (modifiers & (kKeyAlt | kKeyCtrl)) ? UpperChar(name[0]) : name[0];
  return modifiers | static_cast<unsigned char>(c);
}

}  // namespace arbolet::tui
