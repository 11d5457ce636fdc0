#pragma once
// What a new configuration names on this system: the node's directories,
// the tool lines and the patterns every node wants. The key table
// (config_keys.cpp) names them as the defaults of their keys and sections;
// the other values of a new file are in its rows.
//
// On POSIX the directories lie under the program directory and the tools
// are programs that Debian packages provide. On Windows they are the ones
// a Windows node has always had (c:\Fido\...), and the zip line takes the
// tar.exe that Windows carries since Windows 10 (it reads zip archives),
// as pkunzip, a DOS program, runs there no more.

#include <string_view>

namespace arbolet::config_defaults {

#ifdef _WIN32
inline constexpr std::string_view kInbound = "c:\\Fido\\Inbound";
inline constexpr std::string_view kOutbound = "c:\\Fido\\Outbound";
inline constexpr std::string_view kNetmail = "c:\\Fido\\Netmail";
inline constexpr std::string_view kOutTicPath = "c:\\Fido\\Tic";
inline constexpr std::string_view kBadTicPath = "c:\\Fido\\BadTic";
inline constexpr std::string_view kAutoCreate = "c:\\Online\\FileEcho";
inline constexpr std::string_view kPassthrough = "c:\\Fido\\Pasru";
inline constexpr std::string_view kFreqDirList = "c:\\Fido\\T-Mail\\Freq.Dir";
inline constexpr std::string_view kMagicFiles = "c:\\Fido\\T-Mail\\Freq.Als";
inline constexpr std::string_view kArchive[] = {
    "*.zip tar -xf",
    "*.arj arj x -y",
    "*.rar rar x -o+ -c- -std",
    "*.ha  ha ey",
};
inline constexpr std::string_view kFetch[] = {"*.mp3,*.xm,*.mod melodex.exe", "*.jpg,*.jpp jpginfo.exe",
                                              "*.pcx,*.gif xpj_info.exe"};
inline constexpr std::string_view kViewer[] = {"*.zip,*.rar,*.arj rar.exe", "* hiew.exe"};
#else
inline constexpr std::string_view kInbound = "fido/inbound";
inline constexpr std::string_view kOutbound = "fido/outbound";
inline constexpr std::string_view kNetmail = "fido/netmail";
inline constexpr std::string_view kOutTicPath = "fido/tic";
inline constexpr std::string_view kBadTicPath = "fido/badtic";
inline constexpr std::string_view kAutoCreate = "files/fileecho";
inline constexpr std::string_view kPassthrough = "fido/pass";
inline constexpr std::string_view kFreqDirList = "fido/freq.dir";
inline constexpr std::string_view kMagicFiles = "fido/freq.als";
inline constexpr std::string_view kArchive[] = {
    "*.zip unzip -o",
    "*.arj arj x -y",
    "*.rar unar -f",
    "*.lzh,*.lha lha xf",
};
inline constexpr std::string_view kFetch[] = {"*.mp3,*.xm,*.mod melodex"};
inline constexpr std::string_view kViewer[] = {"* less"};
#endif
inline constexpr std::string_view kDIZ[] = {"FILE_ID.DIZ"};
inline constexpr std::string_view kExclude[] = {"files.bbs"};
// The script of the web page of the all-files list when WebFilesScript
// names none, so that the one line of WebFilesList turns the page on.
inline constexpr std::string_view kWebFilesScript = "AllFiles.Html.Scr";

inline constexpr std::string_view kRobots[] = {"AllFix", "FileFix", "T-Fix", "Arbolet"};

}  // namespace arbolet::config_defaults
