/*
 * Holds one table of attributes per scheme, indexed by role, all computed at compile time, so a
 * lookup is two array accesses. MakeTable fills in the colours that the schemes share and takes
 * the seven that differ. WindowTable starts from that result and then redirects list, editor and
 * static text roles to the window's own colours.
 */
#include "tui/colors.h"

#include <array>

namespace arbolet::tui {

namespace {

using Table = std::array<Attribute, static_cast<std::size_t>(Role::kCount)>;

// The colours of the classic PC text-mode look: grey menus over a blue-grey
// desktop, grey dialogs with green buttons and cyan clusters, blue editing
// fields. Index by Role.
constexpr Table MakeTable(Attribute frame_passive, Attribute frame_active, Attribute frame_icon,
                          Attribute scroll_page, Attribute scroll_controls, Attribute scroller_normal,
                          Attribute scroller_selected) {
  // Every entry starts at 0, black on black, so a role that is added to the enum without a line
  // here would be drawn invisibly.
  Table t{};
  // Values are written as background digit, then foreground digit: 0x1F is white (15) on blue (1).
  const auto set = [&t](Role role, Attribute a) { t[static_cast<std::size_t>(role)] = a; };
  set(Role::kBackground, 0x71);
  set(Role::kMenuNormal, 0x70);
  set(Role::kMenuDisabled, 0x78);
  set(Role::kMenuShortcut, 0x74);
  set(Role::kMenuSelected, 0x20);
  set(Role::kMenuSelectedDisabled, 0x28);
  set(Role::kMenuSelectedShortcut, 0x24);
  set(Role::kShadow, 0x08);
  set(Role::kFramePassive, frame_passive);
  set(Role::kFrameActive, frame_active);
  set(Role::kFrameIcon, frame_icon);
  set(Role::kScrollBarPage, scroll_page);
  set(Role::kScrollBarControls, scroll_controls);
  set(Role::kScrollerNormal, scroller_normal);
  set(Role::kScrollerSelected, scroller_selected);
  set(Role::kStaticText, 0x70);
  set(Role::kLabelNormal, 0x70);
  set(Role::kLabelSelected, 0x7F);
  set(Role::kLabelShortcut, 0x7E);
  set(Role::kButtonNormal, 0x20);
  set(Role::kButtonDefault, 0x2B);
  set(Role::kButtonSelected, 0x2F);
  set(Role::kButtonDisabled, 0x78);
  set(Role::kButtonShortcut, 0x2E);
  set(Role::kButtonShadow, 0x70);
  set(Role::kClusterNormal, 0x30);
  set(Role::kClusterSelected, 0x3F);
  set(Role::kClusterShortcut, 0x3E);
  set(Role::kClusterDisabled, 0x38);
  set(Role::kInputNormal, 0x1F);
  set(Role::kInputSelected, 0x2F);
  set(Role::kInputArrows, 0x1A);
  set(Role::kHistoryArrow, 0x20);
  set(Role::kHistorySides, 0x72);
  set(Role::kListNormal, 0x30);
  set(Role::kListFocused, 0x2F);
  set(Role::kListSelected, 0x3E);
  set(Role::kListDivider, 0x31);
  set(Role::kInfoPane, 0x13);
  set(Role::kEditorNormal, 0x1F);
  set(Role::kEditorSelected, 0x2F);
  set(Role::kProgressBar, 0x71);
  set(Role::kHelpText, 0x30);
  set(Role::kHelpKeyword, 0x3E);
  set(Role::kHelpSelectedKeyword, 0x1E);
  return t;
}

// Scrollers and lists outside dialogs take the window's own colours.
constexpr Table WindowTable(Attribute frame_passive, Attribute frame_active, Attribute frame_icon,
                            Attribute scroll_page, Attribute scroll_controls, Attribute normal,
                            Attribute selected) {
  // The shared table must come first, as the lines below overwrite some of its entries. In the
  // blue window, list items change from 0x30 to 0x1E, yellow on blue.
  Table t = MakeTable(frame_passive, frame_active, frame_icon, scroll_page, scroll_controls, normal, selected);
  t[static_cast<std::size_t>(Role::kListNormal)] = normal;
  t[static_cast<std::size_t>(Role::kListFocused)] = selected;
  // Focused and selected items get the same attribute here, unlike in a dialog, where they are
  // 0x2F and 0x3E.
  t[static_cast<std::size_t>(Role::kListSelected)] = selected;
  // Dividers match the passive frame, 0x17 in the blue window, even while the window is active.
  t[static_cast<std::size_t>(Role::kListDivider)] = frame_passive;
  t[static_cast<std::size_t>(Role::kEditorNormal)] = normal;
  t[static_cast<std::size_t>(Role::kEditorSelected)] = selected;
  t[static_cast<std::size_t>(Role::kStaticText)] = normal;
  return t;
}

// The order must follow the Scheme enum, since SchemeAttribute uses the enum's value as the index.
// A new scheme needs a table at the same position and a larger array size. The application and
// dialog tables come straight from MakeTable and so keep its cyan lists and blue editors.
constexpr std::array<Table, 6> kSchemes = {
    MakeTable(0x70, 0x7F, 0x7A, 0x13, 0x13, 0x1E, 0x71),           // application
    WindowTable(0x17, 0x1F, 0x1A, 0x31, 0x31, 0x1E, 0x71),         // blue window
    WindowTable(0x37, 0x3F, 0x3A, 0x13, 0x13, 0x3E, 0x21),         // cyan window
    WindowTable(0x70, 0x7F, 0x7A, 0x13, 0x13, 0x70, 0x7F),         // grey window
    MakeTable(0x70, 0x7F, 0x7A, 0x13, 0x13, 0x70, 0x7F),           // dialog
    [] {                                                           // help
      // The lambda is called on the spot, so this table can be adjusted after WindowTable and
      // still be a compile-time constant.
      Table t = WindowTable(0x37, 0x3F, 0x3A, 0x13, 0x13, 0x30, 0x3E);
      t[static_cast<std::size_t>(Role::kHelpText)] = 0x30;
      t[static_cast<std::size_t>(Role::kHelpKeyword)] = 0x3E;
      t[static_cast<std::size_t>(Role::kHelpSelectedKeyword)] = 0x1E;
      return t;
    }(),
};

}  // namespace

// Neither index is checked: the role must be below kCount, which is only the table size and has no
// entry.
Attribute SchemeAttribute(Scheme scheme, Role role) {
  return kSchemes[static_cast<std::size_t>(scheme)][static_cast<std::size_t>(role)];
}

}  // namespace arbolet::tui
