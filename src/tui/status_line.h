#pragma once
// The status line on the bottom row: items that show a key and run a
// command ("~F1~ Help"), and hidden items that only bind a key. The items
// shown depend on the help context of the view in focus: each definition
// covers a range of contexts, the first that covers the current one wins.
// The program hands every key press and every click on the line to it first,
// so its keys work inside dialogs too.

#include <cstdint>
#include <string>
#include <vector>

#include "tui/keys.h"
#include "tui/view.h"

namespace arbolet::tui {

struct StatusItem {
  std::string text;  // empty: a hidden key
  KeyCode key = kKeyNone;
  Command command = 0;
};

struct StatusDefinition {
  std::uint16_t min_context = 0;
  std::uint16_t max_context = 0xFFFF;
  std::vector<StatusItem> items;
};

// The hidden keys every application has: Alt-X quit, F10 menu, Alt-F3
// close, F5 zoom, Ctrl-F5 resize, F6 next, Shift-F6 previous.
std::vector<StatusItem> StandardStatusKeys();

class StatusLine : public View {
 public:
  StatusLine(const Rect& bounds, std::vector<StatusDefinition> definitions);

  const std::vector<StatusDefinition>& Definitions() const { return definitions_; }
  // The items for the program's current help context.
  const std::vector<StatusItem>& Items() const;

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;

 private:
  // The shown item under a screen position, or null.
  const StatusItem* ItemAt(Point screen) const;

  std::vector<StatusDefinition> definitions_;
  const StatusItem* pressed_ = nullptr;
};

}  // namespace arbolet::tui
