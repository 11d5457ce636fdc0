/*
 * Shows a row of menu titles and runs a modal session while a menu is open. HandleEvent starts
 * RunSession from a click, the menu command or Alt with a hot letter, and the session then reads
 * events itself until something ends it. The open boxes form the stack levels_, whose last entry
 * takes the keys; DropBox pushes onto it and CloseBoxes pops from it. Choose picks a command,
 * which RunSession posts as an event once the boxes are gone. MenuBox draws one box and maps a
 * screen position to an item.
 */
#include "tui/menu_bar.h"

#include <algorithm>

#include "text/case_table.h"
#include "tui/canvas.h"
#include "tui/commands.h"
#include "tui/program.h"

namespace arbolet::tui {

MenuBar::MenuBar(const Rect& bounds, Menu menu) : View(bounds), menu_(std::move(menu)) {
  SetGrowMode(kGrowHiX);
  SetOption(kOptionPreProcess, true);
}

MenuBar::~MenuBar() = default;

// Goes from the innermost current item to the open title and then to the view's own context. An
// item with context 0 falls back to its title, whose value is returned even if it is 0.
std::uint16_t MenuBar::GetHelpContext() const {
  if (!active_) return HelpContext();
  if (!levels_.empty()) {
    const Level& level = levels_.back();
    const MenuItem& item = (*level.items)[static_cast<std::size_t>(level.current)];
    if (item.help_context) return item.help_context;
  }
  if (current_title_ < static_cast<int>(menu_.size()))
    return menu_[static_cast<std::size_t>(current_title_)].help_context;
  return HelpContext();
}

// Each title takes its text width plus a blank on both sides, starting at column 1. Titles 4 and 5
// wide put the first three at 1, 7 and 14. Draw, TitleAt and OpenTitle all rely on this layout.
int MenuBar::TitleX(int index) const {
  int x = 1;
  for (int i = 0; i < index && i < static_cast<int>(menu_.size()); ++i)
    x += HotTextWidth(menu_[static_cast<std::size_t>(i)].text) + 2;
  return x;
}

// A submenu counts as enabled whatever its command, since MakeSubmenu leaves that at 0.
bool MenuBar::Enabled(const MenuItem& item) const { return item.HasSubmenu() || CommandEnabled(item.command); }

void MenuBar::Draw(Canvas& canvas) {
  canvas.Fill(Extent(), ' ', Colour(Role::kMenuNormal));
  for (int i = 0; i < static_cast<int>(menu_.size()); ++i) {
    const MenuItem& title = menu_[static_cast<std::size_t>(i)];
    const bool selected = active_ && i == current_title_;
    const bool enabled = Enabled(title);
    const Attribute normal = Colour(selected ? (enabled ? Role::kMenuSelected : Role::kMenuSelectedDisabled)
                                             : (enabled ? Role::kMenuNormal : Role::kMenuDisabled));
    const Attribute hot = enabled ? Colour(selected ? Role::kMenuSelectedShortcut : Role::kMenuShortcut) : normal;
    const int x = TitleX(i);
    canvas.Put(x, 0, ' ', normal);
    const int width = canvas.HotText(x + 1, 0, title.text, normal, hot);
    canvas.Put(x + 1 + width, 0, ' ', normal);
  }
}

int MenuBar::TitleAt(Point screen) const {
  const Point local = MakeLocal(screen);
  if (local.y != 0) return -1;
  for (int i = 0; i < static_cast<int>(menu_.size()); ++i) {
    const int x = TitleX(i);
    if (local.x >= x && local.x < x + HotTextWidth(menu_[static_cast<std::size_t>(i)].text) + 2) return i;
  }
  return -1;
}

// Searches depth first, so the first match in menu order wins. A key set on an item with a submenu
// is ignored, and a disabled item is still returned: the caller checks its command.
const MenuItem* MenuBar::FindKey(const Menu& menu, KeyCode key) const {
  for (const MenuItem& item : menu) {
    if (item.HasSubmenu()) {
      if (const MenuItem* found = FindKey(item.submenu, key)) return found;
    } else if (item.key != kKeyNone && item.key == key && !item.IsSeparator()) {
      return &item;
    }
  }
  return nullptr;
}

void MenuBar::HandleEvent(Event& event) {
  switch (event.what) {
    case kEventMouseDown:
      if (const int title = TitleAt(event.mouse.where); title >= 0) {
        ClearEvent(event);
        RunSession(title);
      }
      return;
    case kEventCommand:
      if (event.message.command == kCmMenu) {
        ClearEvent(event);
        RunSession(0);
      }
      return;
    case kEventKeyDown: {
      const KeyCode code = event.key.code;
      if (Modifiers(code) == kKeyAlt) {
        for (int i = 0; i < static_cast<int>(menu_.size()); ++i) {
          if (static_cast<KeyCode>(static_cast<unsigned char>(HotLetter(menu_[static_cast<std::size_t>(i)].text))) ==
              BaseKey(code)) {
            ClearEvent(event);
            RunSession(i);
            return;
          }
        }
      }
      // The event is cleared only for an enabled command; otherwise it is left as it came. The
      // command is posted as a new event, not run here.
      if (const MenuItem* item = FindKey(menu_, code); item && CommandEnabled(item->command)) {
        ClearEvent(event);
        PutEvent(Event::Message(kEventCommand, item->command));
      }
      return;
    }
    default:
      return;
  }
}

// Leaves the outermost `keep` boxes open and removes the rest, innermost first. Each box leaves
// the program together with its level, so levels_ holds no pointer to a removed box.
void MenuBar::CloseBoxes(std::size_t keep) {
  Program* program = Root();
  while (levels_.size() > keep) {
    if (program && levels_.back().box) program->Remove(levels_.back().box);
    levels_.pop_back();
  }
  DrawView();
}

// The box and its level both refer to `items` without copying, so it must be part of menu_, which
// outlives them. The program takes over the box; the level keeps a plain pointer to it.
void MenuBar::DropBox(Program& program, const Menu& items, Point corner) {
  auto box = std::make_unique<MenuBox>(Rect(corner, corner + MenuBox::SizeFor(items)), items, *this);
  int first = 0;
  while (first < static_cast<int>(items.size()) && items[static_cast<std::size_t>(first)].IsSeparator()) ++first;
  box->SetCurrent(first);
  MenuBox* raw = program.Insert(std::move(box));
  levels_.push_back({&items, first, raw});
}

void MenuBar::OpenTitle(int title) {
  CloseBoxes(0);
  current_title_ = title;
  const MenuItem& item = menu_[static_cast<std::size_t>(title)];
  if (!item.HasSubmenu()) return;
  Program* program = Root();
  if (!program) return;
  const Point size = MenuBox::SizeFor(item.submenu);
  // The box's own blank column lies under the title's leading blank.
  const Point at = MakeGlobal({TitleX(title) - 1, 1});
  // Shifts the box left to fit: at column 70 in a program 80 wide, a box 20 wide starts at 60. A
  // box wider than the program starts at 0.
  const int x = std::max(0, std::min(at.x, program->Size().x - size.x));
  DropBox(*program, item.submenu, {x, at.y});
}

void MenuBar::OpenSubmenu() {
  Program* program = Root();
  if (!program || levels_.empty()) return;
  // This reference must not be used after DropBox, whose push_back may move the levels. `item`
  // lies in the menu tree and stays valid.
  const Level& parent = levels_.back();
  const MenuItem& item = (*parent.items)[static_cast<std::size_t>(parent.current)];
  const Point size = MenuBox::SizeFor(item.submenu);
  // Items start at row 1 of their box, so the new box's top line falls on the parent item's row: a
  // parent at (0, 1) with item 2 current gives (4, 4).
  const Point corner = parent.box->Origin() + Point{4, parent.current + 1};
  const int x = std::max(0, std::min(corner.x, program->Size().x - size.x));
  const int y = std::max(0, std::min(corner.y, program->Size().y - size.y));
  DropBox(*program, item.submenu, {x, y});
}

void MenuBar::MoveItem(int direction) {
  if (levels_.empty()) return;
  Level& level = levels_.back();
  const int count = static_cast<int>(level.items->size());
  int index = level.current;
  for (int step = 0; step < count; ++step) {
    // Adding count keeps the remainder from going negative: from 0 up in a box of 5 gives (0 - 1 +
    // 5) % 5 = 4. The step limit ends the loop even if every item is a separator.
    index = (index + direction + count) % count;
    if (!(*level.items)[static_cast<std::size_t>(index)].IsSeparator()) break;
  }
  level.current = index;
  // The level's index is what Choose reads and the box's is what gets drawn, so both must change
  // together.
  level.box->SetCurrent(index);
}

void MenuBar::MoveTitle(int direction) {
  const int count = static_cast<int>(menu_.size());
  if (count == 0) return;
  OpenTitle((current_title_ + direction + count) % count);
}

// Works on the innermost box, or on the title if no box is open. `result` is written only when
// true is returned; a separator or a disabled command leaves the session running.
bool MenuBar::Choose(Command& result) {
  if (levels_.empty()) {
    const MenuItem& title = menu_[static_cast<std::size_t>(current_title_)];
    if (title.HasSubmenu()) {
      OpenTitle(current_title_);
      return false;
    }
    if (!CommandEnabled(title.command)) return false;
    result = title.command;
    return true;
  }
  const Level& level = levels_.back();
  const MenuItem& item = (*level.items)[static_cast<std::size_t>(level.current)];
  if (item.IsSeparator()) return false;
  if (item.HasSubmenu()) {
    OpenSubmenu();
    return false;
  }
  if (!CommandEnabled(item.command)) return false;
  result = item.command;
  return true;
}

void MenuBar::RunSession(int title) {
  if (menu_.empty()) return;
  active_ = true;
  OpenTitle(title);
  Command result = 0;
  Event passed_on;  // a command that arrived during the session
  bool done = false;
  while (!done) {
    Event event;
    GetEvent(event);
    switch (event.what) {
      case kEventKeyDown: {
        const KeyCode code = event.key.code;
        if (code == kKeyEscape) {
          // Esc steps back one submenu at a time and ends the session when at most one box is
          // left.
          if (levels_.size() > 1)
            CloseBoxes(levels_.size() - 1);
          else
            done = true;
        } else if (code == kKeyLeft || code == kKeyRight) {
          MoveTitle(code == kKeyLeft ? -1 : 1);
        } else if (code == kKeyUp || code == kKeyDown) {
          if (levels_.empty())
            OpenTitle(current_title_);
          else
            MoveItem(code == kKeyUp ? -1 : 1);
        } else if ((code == kKeyHome || code == kKeyEnd) && !levels_.empty()) {
          Level& level = levels_.back();
          // Starts at the opposite end so that the wrapping step lands on the wanted one: Home
          // goes from the last item forward to 0, and separators there are skipped as usual.
          level.current = code == kKeyHome ? static_cast<int>(level.items->size()) - 1 : 0;
          MoveItem(code == kKeyHome ? 1 : -1);
        } else if (code == kKeyEnter) {
          done = Choose(result);
        } else if (code == kKeyF10) {
          done = true;
        } else if (Modifiers(code) == kKeyAlt) {
          for (int i = 0; i < static_cast<int>(menu_.size()); ++i)
            if (static_cast<KeyCode>(static_cast<unsigned char>(HotLetter(menu_[static_cast<std::size_t>(i)].text))) ==
                BaseKey(code))
              OpenTitle(i);
        } else if (event.key.ch != 0) {
          const char letter = UpperChar(event.key.ch);
          if (!levels_.empty()) {
            Level& level = levels_.back();
            for (int i = 0; i < static_cast<int>(level.items->size()); ++i) {
              const MenuItem& item = (*level.items)[static_cast<std::size_t>(i)];
              if (!item.IsSeparator() && HotLetter(item.text) == letter) {
                level.current = i;
                level.box->SetCurrent(i);
                done = Choose(result);
                // Besides letting the first match win, this break is needed because Choose may
                // open a submenu and move the levels, which leaves `level` dangling.
                break;
              }
            }
          } else {
            for (int i = 0; i < static_cast<int>(menu_.size()); ++i)
              if (HotLetter(menu_[static_cast<std::size_t>(i)].text) == letter) OpenTitle(i);
          }
        }
        break;
      }
      case kEventMouseDown:
      case kEventMouseMove:
      case kEventMouseAuto:
      case kEventMouseUp: {
        const Point where = event.mouse.where;
        // Moving with a button held acts like a press, so dragging along the bar opens titles; a
        // move without buttons does not.
        const bool pressed = event.what == kEventMouseDown || event.mouse.buttons != 0;
        if (MouseInView(where)) {
          const int at = TitleAt(where);
          // The current title is not reopened while a box is open, or each small drag on it would
          // rebuild the box and reset its current item.
          if (at >= 0 && pressed && (at != current_title_ || levels_.empty())) OpenTitle(at);
          if (event.what == kEventMouseUp && at >= 0 && !menu_[static_cast<std::size_t>(at)].HasSubmenu())
            done = Choose(result);
          break;
        }
        bool in_box = false;
        // Goes from the innermost box outwards, because a submenu overlaps its parent and must get
        // the position first.
        for (std::size_t i = levels_.size(); i-- > 0;) {
          Level& level = levels_[i];
          const int item = level.box->ItemAt(where);
          if (!level.box->MouseInView(where)) continue;
          in_box = true;
          // Pressing in an outer box closes those dropped from it: in the outermost of three, i is
          // 0 and one box stays. `level` itself is kept, so the reference remains valid.
          if (i + 1 < levels_.size() && pressed) CloseBoxes(i + 1);
          if (item >= 0 && !(*level.items)[static_cast<std::size_t>(item)].IsSeparator()) {
            level.current = item;
            level.box->SetCurrent(item);
            // Pressing or dragging only makes an item current; releasing the button chooses it.
            if (event.what == kEventMouseUp) done = Choose(result);
          }
          break;
        }
        if (!in_box && event.what == kEventMouseDown) done = true;
        break;
      }
      case kEventCommand:
        passed_on = event;
        done = true;
        break;
      default:
        break;
    }
  }
  // The boxes go and active_ is cleared before anything is posted, so a command's handler finds
  // the menu closed.
  CloseBoxes(0);
  active_ = false;
  DrawView();
  if (result) PutEvent(Event::Message(kEventCommand, result));
  // A command that ended the session is posted again for its real receiver, except the menu
  // command, which would reopen the menu at once.
  if (passed_on.what == kEventCommand && passed_on.message.command != kCmMenu) PutEvent(passed_on);
}

// Holds references to the items and the bar, so both must outlive the box.
MenuBox::MenuBox(const Rect& bounds, const Menu& items, const MenuBar& bar)
    : View(bounds), items_(items), bar_(bar) {
  SetState(kStateShadow, true);
}

Point MenuBox::SizeFor(const Menu& items) {
  int width = 10;
  for (const MenuItem& item : items) {
    // The 6 are a blank, the frame and another blank on each side. Text 4 wide with key text 2
    // long needs 4 + 6 + 2 + 2 = 14, leaving two blanks between them.
    int w = HotTextWidth(item.text) + 6;
    if (!item.key_text.empty()) w += static_cast<int>(item.key_text.size()) + 2;
    if (item.HasSubmenu()) w += 2;
    width = std::max(width, w);
  }
  return {width, static_cast<int>(items.size()) + 2};
}

void MenuBox::SetCurrent(int index) {
  current_ = index;
  DrawView();
}

// Excludes the frame and the blanks outside it, but does return separators, which the session
// tests for itself.
int MenuBox::ItemAt(Point screen) const {
  const Point local = MakeLocal(screen);
  if (local.x < 2 || local.x >= Size().x - 2) return -1;
  const int index = local.y - 1;
  return index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
}

void MenuBox::Draw(Canvas& canvas) {
  const int width = Size().x;
  const Attribute frame = Colour(Role::kMenuNormal);
  // Columns 0 and width - 1 stay blank with the frame just inside them, which ItemAt and SizeFor
  // count on.
  const auto line = [&](int y, char left, char fill, char right) {
    canvas.Put(0, y, ' ', frame);
    canvas.Put(1, y, left, frame);
    canvas.Repeat(2, y, fill, frame, width - 4);
    canvas.Put(width - 2, y, right, frame);
    canvas.Put(width - 1, y, ' ', frame);
  };
  line(0, '\xDA', '\xC4', '\xBF');
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    const MenuItem& item = items_[static_cast<std::size_t>(i)];
    const int y = i + 1;
    if (item.IsSeparator()) {
      line(y, '\xC3', '\xC4', '\xB4');
      continue;
    }
    line(y, '\xB3', ' ', '\xB3');
    const bool enabled = item.HasSubmenu() || bar_.CommandEnabled(item.command);
    const bool selected = i == current_;
    const Attribute normal = Colour(selected ? (enabled ? Role::kMenuSelected : Role::kMenuSelectedDisabled)
                                             : (enabled ? Role::kMenuNormal : Role::kMenuDisabled));
    const Attribute hot = enabled ? Colour(selected ? Role::kMenuSelectedShortcut : Role::kMenuShortcut) : normal;
    canvas.Repeat(2, y, ' ', normal, width - 4);
    canvas.HotText(3, y, item.text, normal, hot);
    // Key text takes precedence over the submenu mark, as both use the right end of the row.
    if (!item.key_text.empty())
      canvas.Text(width - 3 - static_cast<int>(item.key_text.size()), y, item.key_text, normal);
    else if (item.HasSubmenu())
      canvas.Put(width - 4, y, '\x10', normal);
  }
  line(static_cast<int>(items_.size()) + 1, '\xC0', '\xC4', '\xD9');
}

}  // namespace arbolet::tui
