#pragma once
// The set of enabled commands. Every command starts enabled; menus, buttons
// and the status line show a disabled one greyed and never send it.

#include <bitset>

#include "tui/event.h"

namespace arbolet::tui {

class CommandSet {
 public:
  CommandSet() { disabled_.reset(); }

  bool Has(Command command) const { return !disabled_.test(command); }
  void Enable(Command command) { disabled_.reset(command); }
  void Disable(Command command) { disabled_.set(command); }
  void Set(Command command, bool enabled) { enabled ? Enable(command) : Disable(command); }

  friend bool operator==(const CommandSet&, const CommandSet&) = default;

 private:
  std::bitset<65536> disabled_;
};

}  // namespace arbolet::tui
