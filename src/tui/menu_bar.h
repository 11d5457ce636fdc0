#pragma once
// The menu bar on the top row and the boxes it drops down. F10 (the menu
// command) opens the bar with the first title's box dropped and its first
// item current; Left and Right move between titles with their boxes
// dropped, Up and Down between items (separators are skipped), Enter runs
// the item (or opens its submenu), a letter runs the item with that hot
// letter, Esc closes, Alt with a title's hot letter opens that title. The
// mouse opens titles and runs items too. Items with a key run their command
// from anywhere; items whose command is disabled are greyed and do nothing.

#include <vector>

#include "tui/menu.h"
#include "tui/view.h"

namespace arbolet::tui {

class MenuBox;

class MenuBar : public View {
 public:
  MenuBar(const Rect& bounds, Menu menu);
  ~MenuBar() override;

  const Menu& GetMenu() const { return menu_; }
  bool Active() const { return active_; }
  // The help context of the current item while the menu is open.
  std::uint16_t GetHelpContext() const override;
  // Where title `index` starts on the bar.
  int TitleX(int index) const;

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;

 private:
  struct Level {
    const Menu* items;
    int current;
    MenuBox* box;
  };

  void RunSession(int title);
  void OpenTitle(int title);
  void OpenSubmenu();
  // Opens a box of `items` with its top left corner at `corner` (in the
  // program's coordinates), the first item that is no separator current.
  void DropBox(Program& program, const Menu& items, Point corner);
  void CloseBoxes(std::size_t keep);
  void MoveItem(int direction);
  void MoveTitle(int direction);
  // Chooses the current item: a command ends the session with it, a
  // submenu opens. True when the session ends.
  bool Choose(Command& result);
  bool Enabled(const MenuItem& item) const;
  int TitleAt(Point screen) const;
  const MenuItem* FindKey(const Menu& menu, KeyCode key) const;

  Menu menu_;
  bool active_ = false;
  int current_title_ = 0;
  std::vector<Level> levels_;  // dropped boxes, outermost first
};

// One dropped box of a menu bar; drawn by the bar's session.
class MenuBox : public View {
 public:
  MenuBox(const Rect& bounds, const Menu& items, const MenuBar& bar);

  // The size a box needs for the items.
  static Point SizeFor(const Menu& items);
  void SetCurrent(int index);
  int ItemAt(Point screen) const;
  void Draw(Canvas& canvas) override;

 private:
  const Menu& items_;
  const MenuBar& bar_;
  int current_ = 0;
};

}  // namespace arbolet::tui
