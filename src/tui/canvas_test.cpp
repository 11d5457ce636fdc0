/*
 * Draws on small buffers and compares whole rows and single attributes, which shows both what was
 * written and that the cells around it were left alone.
 */
#include "tui/canvas.h"

#include <gtest/gtest.h>

namespace arbolet::tui {
namespace {

TEST(Canvas, DrawsInViewCoordinatesAndDropsWhatFallsOutsideTheClip) {
  ScreenBuffer buffer(10, 3);
  Canvas canvas(buffer, {2, 1}, Rect(2, 1, 6, 2));
  // The text starts at screen column 2 - 1 = 1, so "a" falls left of the clip, "bcde" fills
  // columns 2 to 5, and the rest is dropped.
  canvas.Text(-1, 0, "abcdefgh", 0x1F);
  canvas.Put(0, 1, 'Z', 0x1F);
  EXPECT_EQ(buffer.RowText(0), "          ");
  EXPECT_EQ(buffer.RowText(1), "  bcde    ");
  EXPECT_EQ(buffer.RowText(2), "          ");
  EXPECT_EQ(buffer.At(2, 1).attribute, 0x1F);
  EXPECT_EQ(buffer.At(6, 1).attribute, 0x07);
}

TEST(Canvas, HotTextDrawsTheMarkedLettersInTheirOwnColourWithoutTildes) {
  ScreenBuffer buffer(10, 1);
  Canvas canvas(buffer, {0, 0}, Rect(0, 0, 10, 1));
  EXPECT_EQ(canvas.HotText(1, 0, "~F~ile", 0x70, 0x74), 4);
  EXPECT_EQ(buffer.RowText(0), " File     ");
  EXPECT_EQ(buffer.At(1, 0).attribute, 0x74);
  EXPECT_EQ(buffer.At(2, 0).attribute, 0x70);
  EXPECT_EQ(HotTextWidth("~F~ile"), 4);
  EXPECT_EQ(HotLetter("E~x~it"), 'X');
  EXPECT_EQ(HotLetter("Plain"), 0);
}

TEST(Canvas, SubCanvasIsClippedToBothAreas) {
  ScreenBuffer buffer(8, 2);
  Canvas outer(buffer, {1, 0}, Rect(1, 0, 5, 2));
  // The area moves to screen columns 3 to 10, and the outer clip ends before column 5, which
  // leaves columns 3 and 4.
  Canvas inner = outer.Sub(Rect(2, 0, 10, 1));
  inner.Text(0, 0, "xxxxxx", 0x07);
  EXPECT_EQ(buffer.RowText(0), "   xx   ");
  inner.Shade(Rect(0, 0, 2, 1), 0x08);
  EXPECT_EQ(buffer.At(3, 0).attribute, 0x08);
  EXPECT_EQ(buffer.At(3, 0).ch, 'x');
}

}  // namespace
}  // namespace arbolet::tui
