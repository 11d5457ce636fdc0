#pragma once
// The TIC file: the small text file of keyword-and-value lines that travels
// with a file of a file echo. It names the echo, the file, its CRC-32 and
// description, the route the file has taken and the nodes that have seen
// it. A TIC is read into a TicFile, and written for one receiving node.
//
// The file, as read and as written: one "Keyword value" a line, the value
// being everything after the blanks that follow the keyword; lines end in
// CR LF (a lone LF is read too) and are read cut to 255 bytes, trailing
// blanks dropped. Keywords match in any letter case; one that occurs again
// replaces the earlier value, except Path, Seenby and LDesc, which collect.
// Written, the lines stand in this order:
//
//   Area, AreaDesc, File, FullName, CRC (8 upper-case hexadecimal digits),
//   Magic, Replaces, Desc, LDesc..., Size, Date, Release, Author, Source,
//   App, Origin, From (always the writing node), To, Created,
//   hatch form:   Pw (the hatch password), and nothing after it;
//   forward form: Path... (as received), Path (this node, the time in
//                 seconds and as text, the offset from UTC), SeenBy...,
//                 Pw (the receiving link's password).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/file_echo.h"
#include "ftn/ftn_address.h"

namespace arbolet {

class Config;

struct TicFile {
  // An unset text writes no line; a keyword with an empty value leaves its
  // field unset.
  std::optional<std::string> Area;
  std::optional<std::string> AreaDesc;
  // File, FullName, Replaces and Magic hold the name part of what the TIC
  // says (after its last "/", "\" or ":"); whether that is a name one may
  // use is for the tosser to judge (tic_names.h).
  std::optional<std::string> File;
  std::optional<std::string> FullName;
  std::uint32_t Crc = 0;
  std::optional<std::string> Magic;
  std::optional<std::string> Replaces;
  std::string Desc;
  std::vector<std::string> LDesc;
  // 64 bits: files above 2 GB travel in file echoes too.
  std::int64_t Size = 0;
  std::optional<std::string> Date;
  std::optional<std::string> Release;
  std::optional<std::string> Author;
  std::optional<std::string> Source;
  std::optional<std::string> App;
  FtnAddress Origin;
  FtnAddress From;
  FtnAddress To;
  std::optional<std::string> Created;
  std::vector<std::string> PathLines;
  AddressSet SeenBy;
  std::string Pw;
  // The full path of the TIC file read or written.
  std::string FileName;
  // Local calendar seconds (shell/time_helpers.h) of the forwarding; the
  // time of this node's Path line.
  std::int64_t Stamp = 0;
};

// Told of a line that reading skipped: catalogue text 1050 (a Seenby value
// that is no address) or 1051 (a line of no known keyword), and the text
// that goes with it.
using TicWarning = std::function<void(int text, std::string_view argument)>;

// Writes the warning to the log at warning level.
void LogTicWarning(int text, std::string_view argument);

// Reads TIC bytes. Addresses are read relative to the base address (the
// node's primary address); without To or Destination, To is `primary`.
// Raises ConvertError "Коpявый адpес" for an Origin, From, To or Destination
// that is no address, and ConvertError for a Size that is no whole number;
// other bad lines go to `warn` and are skipped. A CRC value is read as the
// hexadecimal number its first eight characters spell (either letter case,
// up to the first character that is no hexadecimal digit), so a malformed
// one simply will not match the file.
TicFile ParseTic(std::string_view bytes, const FtnAddress& primary, const TicWarning& warn = LogTicWarning);

// Reads the TIC file at `path` (found in any letter case) with ParseTic;
// FileName becomes `path`. Raises IoError when it cannot be read.
TicFile ReadTic(std::string_view path, const FtnAddress& primary, const TicWarning& warn = LogTicWarning);

// The whole TIC as written for the node `dest`: in hatch form when `dest` is
// the node's primary address and the TIC's From, and its Pw is the
// configuration's HatchPw (in any letter case), else in forward form with
// the password of the link `dest`.
std::string TicText(const TicFile& tic, const Config& config, const FtnAddress& dest);

// This node's Path line value after "Path ": its address, the seconds since
// 1970 in universal time, the local weekday, month, day, time and year of
// `stamp`, and "UTC" with the configured offset: "9:100/20 996653100 Wed Aug
// 01 11:05:00 2001 UTC+3".
std::string OwnPathLine(const FtnAddress& primary, std::int64_t stamp, int utc_offset);

}  // namespace arbolet
