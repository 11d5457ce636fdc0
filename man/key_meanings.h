#pragma once
// What each key of the two configuration files means, in words for the
// manual page arbolet.cfg(5). The keys themselves, their sections, kinds
// and defaults come from the program's own tables (config/config_keys.h,
// config/area_control_file.h); the page generator refuses a key that has
// no text here and a text whose key the program does not know, so the page
// and the reader cannot drift apart.

#include <span>
#include <string_view>

namespace arbolet::manual {

struct KeyMeaning {
  // A section of the main configuration ("Files.Bbs") or a record of the
  // area control file ("FileArea", "FileEcho").
  std::string_view Section;
  // The keyword; empty for the text of the section itself (for an item
  // section, what its lines are).
  std::string_view Key;
  // The meaning, as roff text (inline fonts only; no line starts with a
  // period).
  std::string_view Text;
  // Only for the area control file: what a record without the key means,
  // where a new record written by the program does not show it. Empty:
  // the value the program writes for a new record.
  std::string_view Absent = {};
};

std::span<const KeyMeaning> MainConfigMeanings();
std::span<const KeyMeaning> AreaControlMeanings();

}  // namespace arbolet::manual
