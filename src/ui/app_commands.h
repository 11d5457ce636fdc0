#pragma once
// The commands of the application's menu and the help contexts the
// program's own code names. The numbers are fixed: the menu and dialogs of
// the resource file carry them.

#include <cstdint>

#include "tui/event.h"

namespace arbolet::ui {

inline constexpr tui::Command kCmSetupFapi = 190;
inline constexpr tui::Command kCmSetupFtn = 300;
inline constexpr tui::Command kCmChooseAreaFile = 301;
inline constexpr tui::Command kCmSetupBbs = 302;
inline constexpr tui::Command kCmEditDizList = 303;
inline constexpr tui::Command kCmEditArchiveList = 304;
inline constexpr tui::Command kCmEditFetchList = 305;
inline constexpr tui::Command kCmEditDefComment = 306;
inline constexpr tui::Command kCmEditBadStrings = 307;
inline constexpr tui::Command kCmSetupGfil = 308;
inline constexpr tui::Command kCmSetupScan = 309;
inline constexpr tui::Command kCmSetupPoster = 310;
inline constexpr tui::Command kCmSetupFinder = 311;
inline constexpr tui::Command kCmFileAreas = 313;
inline constexpr tui::Command kCmSetupEchoProc = 314;
inline constexpr tui::Command kCmSetupLinks = 315;
inline constexpr tui::Command kCmFileEchoes = 316;
inline constexpr tui::Command kCmEditForget = 317;
inline constexpr tui::Command kCmHatch = 318;
inline constexpr tui::Command kCmGenerate = 319;
inline constexpr tui::Command kCmHelpContents = 320;
inline constexpr tui::Command kCmAbout = 321;
inline constexpr tui::Command kCmSetupAvail = 322;
inline constexpr tui::Command kCmEditExclude = 324;

// Help contexts of dialogs that are opened from code rather than by name.
inline constexpr std::uint16_t kHelpContents = 0;
inline constexpr std::uint16_t kHelpViewers = 1003;
inline constexpr std::uint16_t kHelpAreaDirectories = 1004;
inline constexpr std::uint16_t kHelpDiz = 1022;
inline constexpr std::uint16_t kHelpArchivers = 1023;
inline constexpr std::uint16_t kHelpFetchers = 1024;
inline constexpr std::uint16_t kHelpDefComments = 1025;
inline constexpr std::uint16_t kHelpBadStrings = 1026;
inline constexpr std::uint16_t kHelpExclude = 1027;
inline constexpr std::uint16_t kHelpFinderRobots = 1029;
inline constexpr std::uint16_t kHelpForget = 1031;
inline constexpr std::uint16_t kHelpHooks = 1032;

inline constexpr std::uint16_t kCodeHelpContexts[] = {
    kHelpContents, kHelpViewers,    kHelpAreaDirectories, kHelpDiz,    kHelpArchivers,   kHelpFetchers,
    kHelpDefComments, kHelpBadStrings, kHelpExclude,      kHelpFinderRobots, kHelpForget, kHelpHooks,
};

}  // namespace arbolet::ui
