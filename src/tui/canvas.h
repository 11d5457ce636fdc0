#pragma once
// Where a view draws: the screen buffer seen through the view's own
// coordinates (0,0 is the view's top left corner) and clipped to what of the
// view can be seen inside its owners. Drawing outside the clip is dropped,
// so views never check bounds themselves.

#include <string_view>

#include "tui/colors.h"
#include "tui/geometry.h"
#include "tui/screen_buffer.h"

namespace arbolet::tui {

class Canvas {
 public:
  // `origin` is where the view's (0,0) lies on the screen; `clip` the
  // screen cells it may touch.
  Canvas(ScreenBuffer& buffer, Point origin, Rect clip);

  void Put(int x, int y, char ch, Attribute attribute);
  void PutAttribute(int x, int y, Attribute attribute);
  // Writes the text from (x, y) on; returns the number of cells it takes.
  int Text(int x, int y, std::string_view text, Attribute attribute);
  // Writes a text with hot letters: the parts between tildes ("~F~ile") are
  // drawn in `hot`, the rest in `normal`; the tildes take no cell. Returns
  // the number of cells.
  int HotText(int x, int y, std::string_view text, Attribute normal, Attribute hot);
  void Fill(Rect area, char ch, Attribute attribute);
  // Writes `ch` `count` times from (x, y) on.
  void Repeat(int x, int y, char ch, Attribute attribute, int count);
  // Gives the cells of an area the shadow look (dark attribute, characters
  // kept).
  void Shade(Rect area, Attribute shadow);

  // A canvas for a part of this one: `area` in this canvas's coordinates
  // becomes the new (0,0), clipped to this canvas and to `area`.
  Canvas Sub(Rect area) const;

  Point Origin() const { return origin_; }
  Rect Clip() const { return clip_; }
  ScreenBuffer& Buffer() const { return *buffer_; }

 private:
  Cell* CellAt(int x, int y);

  ScreenBuffer* buffer_;
  Point origin_;
  Rect clip_;
};

// The number of cells a text with hot-letter tildes takes.
int HotTextWidth(std::string_view text);
// The hot letter of such a text (upper case, CP866), or 0.
char HotLetter(std::string_view text);

}  // namespace arbolet::tui
