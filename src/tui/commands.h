#pragma once
// The command numbers the toolkit itself knows. Applications number their
// own commands apart from these (the toolkit keeps 0 to 99 and 800 to 899,
// which its file dialogs report); commands from 256 up can be disabled.

#include "tui/event.h"

namespace arbolet::tui {

inline constexpr Command kCmValid = 0;
inline constexpr Command kCmQuit = 1;
inline constexpr Command kCmError = 2;
inline constexpr Command kCmMenu = 3;
inline constexpr Command kCmClose = 4;
inline constexpr Command kCmZoom = 5;
inline constexpr Command kCmResize = 6;
inline constexpr Command kCmNext = 7;
inline constexpr Command kCmPrev = 8;
inline constexpr Command kCmHelp = 9;
inline constexpr Command kCmOk = 10;
inline constexpr Command kCmCancel = 11;
inline constexpr Command kCmYes = 12;
inline constexpr Command kCmNo = 13;
inline constexpr Command kCmDefault = 14;
inline constexpr Command kCmTile = 25;
inline constexpr Command kCmCascade = 26;
inline constexpr Command kCmShell = 36;

// Broadcasts.
inline constexpr Command kCmReceivedFocus = 50;
inline constexpr Command kCmReleasedFocus = 51;
inline constexpr Command kCmCommandSetChanged = 52;
inline constexpr Command kCmScrollBarChanged = 53;
inline constexpr Command kCmScrollBarClicked = 54;
inline constexpr Command kCmSelectWindowNumber = 55;
inline constexpr Command kCmListItemSelected = 56;
inline constexpr Command kCmRecordHistory = 60;
inline constexpr Command kCmGrabDefault = 61;
inline constexpr Command kCmReleaseDefault = 62;
inline constexpr Command kCmIdle = 63;  // sent to the modal view while the terminal is quiet

// The file dialog's endings.
inline constexpr Command kCmFileOpen = 800;
inline constexpr Command kCmFileReplace = 801;
inline constexpr Command kCmFileClear = 802;
// Inside the change-directory dialog.
inline constexpr Command kCmChangeDirectory = 803;
inline constexpr Command kCmRevert = 804;

}  // namespace arbolet::tui
