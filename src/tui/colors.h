#pragma once
// Colours. An attribute is a byte as on a PC text screen: the low four bits
// the foreground colour, the high four the background. A view asks for the
// colour of a role ("a focused list item", "a button's hot letter"); the
// answer depends on the scheme of the window it sits in (a blue window, a
// grey dialog, the help window) and, outside windows, on the application's
// own scheme. The schemes are constant tables here, not state.

#include <cstdint>

namespace arbolet::tui {

using Attribute = std::uint8_t;

enum Colour : std::uint8_t {
  kBlack, kBlue, kGreen, kCyan, kRed, kMagenta, kBrown, kLightGray,
  kDarkGray, kLightBlue, kLightGreen, kLightCyan, kLightRed, kLightMagenta, kYellow, kWhite,
};

constexpr Attribute MakeAttribute(Colour foreground, Colour background) {
  return static_cast<Attribute>(foreground | (background << 4));
}
constexpr Colour ForegroundColour(Attribute a) { return static_cast<Colour>(a & 0x0F); }
constexpr Colour BackgroundColour(Attribute a) { return static_cast<Colour>((a >> 4) & 0x0F); }

// What a window's views are drawn in.
enum class Scheme : std::uint8_t {
  kApplication,  // desktop, menus, status line and views outside windows
  kBlueWindow,
  kCyanWindow,
  kGrayWindow,
  kDialog,
  kHelp,
};

enum class Role : std::uint8_t {
  kBackground,
  kMenuNormal,
  kMenuDisabled,
  kMenuShortcut,
  kMenuSelected,
  kMenuSelectedDisabled,
  kMenuSelectedShortcut,
  kShadow,
  kFramePassive,
  kFrameActive,
  kFrameIcon,
  kScrollBarPage,
  kScrollBarControls,
  kScrollerNormal,
  kScrollerSelected,
  kStaticText,
  kLabelNormal,
  kLabelSelected,
  kLabelShortcut,
  kButtonNormal,
  kButtonDefault,
  kButtonSelected,
  kButtonDisabled,
  kButtonShortcut,
  kButtonShadow,
  kClusterNormal,
  kClusterSelected,
  kClusterShortcut,
  kClusterDisabled,
  kInputNormal,
  kInputSelected,
  kInputArrows,
  kHistoryArrow,
  kHistorySides,
  kListNormal,
  kListFocused,
  kListSelected,
  kListDivider,
  kInfoPane,
  kEditorNormal,
  kEditorSelected,
  kProgressBar,
  kHelpText,
  kHelpKeyword,
  kHelpSelectedKeyword,
  kCount,
};

Attribute SchemeAttribute(Scheme scheme, Role role);

}  // namespace arbolet::tui
