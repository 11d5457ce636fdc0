#pragma once
// The desktop: the area between the menu bar and the status line, with a
// patterned background behind the windows. It cycles windows (next,
// previous) and lays them out (tile, cascade).

#include "tui/group.h"

namespace arbolet::tui {

class Background : public View {
 public:
  Background(const Rect& bounds, char pattern);
  void Draw(Canvas& canvas) override;

 private:
  char pattern_;
};

class Desktop : public Group {
 public:
  explicit Desktop(const Rect& bounds);

  Background* GetBackground() const { return background_; }
  // Places the tileable windows side by side over `area`, or one above
  // the other with a step of one row and column.
  void Tile(const Rect& area);
  void Cascade(const Rect& area);

  void HandleEvent(Event& event) override;

 private:
  std::vector<View*> TileableWindows() const;

  Background* background_;
};

}  // namespace arbolet::tui
