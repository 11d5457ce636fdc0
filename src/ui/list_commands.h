#pragma once
// Commands of the program's lists and the dialogs around them; the
// resource file's buttons carry these numbers.

#include "tui/event.h"

namespace arbolet::ui {

inline constexpr tui::Command kCmMoveUp = 100;
inline constexpr tui::Command kCmMoveDown = 101;
inline constexpr tui::Command kCmMarkAll = 102;
inline constexpr tui::Command kCmUnmarkAll = 103;
inline constexpr tui::Command kCmInsertItem = 104;
inline constexpr tui::Command kCmDeleteItem = 105;
inline constexpr tui::Command kCmReplaceItem = 106;
inline constexpr tui::Command kCmAppendItem = 107;
// Broadcasts of a list to its dialog, with the item's index as the
// message's number.
inline constexpr tui::Command kCmFocusChanged = 110;
inline constexpr tui::Command kCmFocusLeaving = 111;

}  // namespace arbolet::ui
