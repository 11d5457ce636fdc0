#pragma once
// The lists of a new configuration on this system: the tool lines of
// programs that Debian packages provide and the patterns every node wants.
// The key table (config_keys.cpp) names them as the defaults of their
// sections; the other values of a new file are in its rows.

#include <string_view>

namespace arbolet::config_defaults {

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
// The script of the web page of the all-files list when WebFilesScript
// names none, so that the one line of WebFilesList turns the page on.
inline constexpr std::string_view kWebFilesScript = "AllFiles.Html.Scr";

inline constexpr std::string_view kRobots[] = {"AllFix", "FileFix", "T-Fix", "Arbolet"};

}  // namespace arbolet::config_defaults
