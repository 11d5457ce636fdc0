/*
 * Shows the items that belong to the current help context and turns their keys and clicks into
 * commands. Drawing, hit testing and key matching each ask Items for the list, so they follow the
 * context as it changes. HandleEvent does not run a command itself: it replaces the caller's event
 * with a command event and returns.
 */
#include "tui/status_line.h"

#include "tui/canvas.h"
#include "tui/commands.h"
#include "tui/program.h"

namespace arbolet::tui {

std::vector<StatusItem> StandardStatusKeys() {
  return {
      {"", kKeyAlt | 'X', kCmQuit},     {"", kKeyF10, kCmMenu},         {"", kKeyAlt | kKeyF3, kCmClose},
      {"", kKeyF5, kCmZoom},            {"", kKeyCtrl | kKeyF5, kCmResize}, {"", kKeyF6, kCmNext},
      {"", kKeyShift | kKeyF6, kCmPrev},
  };
}

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusDefinition> definitions)
    : View(bounds), definitions_(std::move(definitions)) {
  SetGrowMode(kGrowLoY | kGrowHiX | kGrowHiY);
  SetOption(kOptionPreProcess, true);
}

const std::vector<StatusItem>& StatusLine::Items() const {
  // Static, so that a reference to an empty list can be returned when no definition covers the
  // context.
  static const std::vector<StatusItem> kNone;
  const Program* program = Root();
  const std::uint16_t context = program ? program->TopView()->GetHelpContext() : 0;
  for (const StatusDefinition& definition : definitions_)
    if (context >= definition.min_context && context <= definition.max_context) return definition.items;
  return kNone;
}

void StatusLine::Draw(Canvas& canvas) {
  canvas.Fill(Extent(), ' ', Colour(Role::kMenuNormal));
  int x = 0;
  for (const StatusItem& item : Items()) {
    if (item.text.empty()) continue;
    const int width = HotTextWidth(item.text);
    // Each item takes its text plus a blank on either side: 7 columns of text at x = 0 fill
    // columns 0 to 8, and the next item starts at 9. ItemAt walks the same widths, so the two must
    // change together.
    if (x + width + 2 > Size().x) break;
    const bool enabled = CommandEnabled(item.command);
    // Compares addresses, which works because Items returns a reference into definitions_ and not
    // a copy.
    const bool selected = &item == pressed_;
    const Attribute normal = Colour(selected ? Role::kMenuSelected : enabled ? Role::kMenuNormal : Role::kMenuDisabled);
    const Attribute hot = enabled ? Colour(selected ? Role::kMenuSelectedShortcut : Role::kMenuShortcut) : normal;
    canvas.Put(x, 0, ' ', normal);
    canvas.HotText(x + 1, 0, item.text, normal, hot);
    canvas.Put(x + width + 1, 0, ' ', normal);
    x += width + 2;
  }
}

const StatusItem* StatusLine::ItemAt(Point screen) const {
  const Point local = MakeLocal(screen);
  if (local.y != 0) return nullptr;
  int x = 0;
  for (const StatusItem& item : Items()) {
    if (item.text.empty()) continue;
    const int width = HotTextWidth(item.text) + 2;
    if (local.x >= x && local.x < x + width) return &item;
    x += width;
  }
  return nullptr;
}

void StatusLine::HandleEvent(Event& event) {
  if (event.what == kEventKeyDown) {
    for (const StatusItem& item : Items()) {
      // Hidden items match here too. A key whose command is disabled is left in the event,
      // unchanged.
      if (item.key != kKeyNone && item.key == event.key.code && CommandEnabled(item.command)) {
        event = Event::Message(kEventCommand, item.command);
        return;
      }
    }
    return;
  }
  if (event.what == kEventMouseDown) {
    const StatusItem* chosen = nullptr;
    Event mouse = event;
    do {
      pressed_ = ItemAt(mouse.mouse.where);
      DrawView();
      chosen = pressed_;
    } while (MouseEvent(mouse, kEventMouseMove | kEventMouseDown));
    // Looked up again where the pointer is once the loop ends, so sliding off an item before
    // letting go picks nothing.
    chosen = ItemAt(mouse.mouse.where);
    pressed_ = nullptr;
    DrawView();
    if (chosen && CommandEnabled(chosen->command)) {
      event = Event::Message(kEventCommand, chosen->command);
      return;
    }
    ClearEvent(event);
  }
}

}  // namespace arbolet::tui
