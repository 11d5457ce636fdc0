#pragma once
// A menu tree: the titles of a menu bar, each with the items of its box;
// an item runs a command, opens a submenu, or is a separator line. Texts
// mark their hot letter between tildes ("~F~ile").

#include <cstdint>
#include <string>
#include <vector>

#include "tui/event.h"
#include "tui/keys.h"

namespace arbolet::tui {

struct MenuItem {
  std::string text;        // empty for a separator
  Command command = 0;
  KeyCode key = kKeyNone;  // works from anywhere while the menu bar is shown
  std::string key_text;    // shown at the right of the item
  std::uint16_t help_context = 0;
  std::vector<MenuItem> submenu;

  bool IsSeparator() const { return text.empty(); }
  bool HasSubmenu() const { return !submenu.empty(); }
};

using Menu = std::vector<MenuItem>;

// Items for building menus in code.
MenuItem MakeItem(std::string text, Command command, KeyCode key = kKeyNone, std::uint16_t help_context = 0);
MenuItem MakeSubmenu(std::string text, Menu items, std::uint16_t help_context = 0);
MenuItem MakeSeparator();

}  // namespace arbolet::tui
