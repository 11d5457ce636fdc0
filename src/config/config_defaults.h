#pragma once
// The values of a new configuration on this system, in one place: the
// directories it names under the program directory and the tool lines of
// programs that Debian packages provide.

#include <string_view>

namespace arbolet::config_defaults {

inline constexpr std::string_view kInbound = "fido/inbound";
inline constexpr std::string_view kOutbound = "fido/outbound";
inline constexpr std::string_view kNetmail = "fido/netmail";
inline constexpr std::string_view kOutTicPath = "fido/tic";
inline constexpr std::string_view kBadTicPath = "fido/badtic";
inline constexpr std::string_view kPassthrough = "fido/pass";
inline constexpr std::string_view kAutoCreate = "files/fileecho";
inline constexpr std::string_view kFreqDirList = "fido/freq.dir";
inline constexpr std::string_view kMagicFiles = "fido/freq.als";

inline constexpr std::string_view kFileAreaCtl = "FileArea.Ctl";
inline constexpr std::string_view kAllFilesList = "AllFiles.Txt";
inline constexpr std::string_view kNewFilesList = "NewFiles.Txt";
inline constexpr std::string_view kAllFilesScript = "AllFiles.Scr";
inline constexpr std::string_view kNewFilesScript = "NewFiles.Scr";
inline constexpr std::string_view kAreaFixHelp = "AreaMgr.Hlp";
inline constexpr std::string_view kHatchPw = "Replace_me_at_setup!!!!";

inline constexpr std::string_view kArchive[] = {
    "*.zip unzip -o",
    "*.arj arj x -y",
    "*.rar unar -f",
    "*.lzh,*.lha lha xf",
};
inline constexpr std::string_view kFetch[] = {"*.mp3,*.xm,*.mod melodex"};
inline constexpr std::string_view kViewer[] = {"* less"};
inline constexpr std::string_view kDIZ[] = {"FILE_ID.DIZ"};
inline constexpr std::string_view kExclude[] = {"files.bbs"};
inline constexpr std::string_view kRobots[] = {"AllFix", "FileFix", "T-Fix", "Arbolet"};

}  // namespace arbolet::config_defaults
