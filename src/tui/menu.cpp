/*
 * Builds menu entries as plain values: a submenu entry keeps command 0 and no key, and a separator
 * is a default item, known by its empty text.
 */
#include "tui/menu.h"

namespace arbolet::tui {

MenuItem MakeItem(std::string text, Command command, KeyCode key, std::uint16_t help_context) {
  MenuItem item;
  item.text = std::move(text);
  item.command = command;
  item.key = key;
  if (key != kKeyNone) item.key_text = KeyName(key);
  item.help_context = help_context;
  return item;
}

MenuItem MakeSubmenu(std::string text, Menu items, std::uint16_t help_context) {
  MenuItem item;
  item.text = std::move(text);
  item.submenu = std::move(items);
  item.help_context = help_context;
  return item;
}

MenuItem MakeSeparator() { return MenuItem(); }

}  // namespace arbolet::tui
