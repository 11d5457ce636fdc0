#pragma once
// The part that the echo imports share: an echo of another program's files
// becomes an echo of the base, with an area for its directory, and its
// links join it. What the base holds already is kept and added to, never
// made twice, so importing the same data again adds nothing.

#include <string>
#include <string_view>

#include "filebase/import_counts.h"

namespace arbolet {

class AreaBase;
class Config;
struct FileEcho;
struct FtnAddress;

class EchoImport {
 public:
  // Both must outlive this.
  EchoImport(const Config& config, AreaBase& base) : config_(config), base_(base) {}

  // The echo `tag`, whose files live in `directory` (empty for a
  // passthrough echo, which gets no area).
  //
  // An echo of that tag in the base is returned as it is (text 459, level
  // 4; counted as skipped): its links are merged. Otherwise the tag (one
  // word, kImportedNameRules) and the directory (imported_directory.h) are
  // checked; a fault refuses the echo (text 1289 with the tag and the
  // reason, level 4; counted) and gives null, with the base unchanged.
  // Else the echo is added (text 460, level 1; counted), bound to the
  // area that holds the directory or, when none does, to a new area named
  // as the tosser names the areas it makes (echo_area_name.h) in group
  // "FileEcho" (text 463, level 1); texts 461 or 462 say which at level 2.
  FileEcho* Begin(std::string_view tag, std::string_view directory);

  // Adds the address to the echo's uplinks or downlinks when it is a link
  // of the configuration and not there yet (the base is then marked
  // modified); an address that is no link is left out with text 1291 at
  // level 4, since the next load would drop it anyway.
  void AddUplink(FileEcho& echo, const FtnAddress& address);
  void AddDownlink(FileEcho& echo, const FtnAddress& address);

  // Adds the hook unless the echo has it; one that the area control file
  // cannot carry is left out with text 467 and the reason at level 4.
  void AddHook(FileEcho& echo, const std::string& hook);

  ImportCounts& Counts() { return counts_; }

 private:
  void AddLink(FileEcho& echo, const FtnAddress& address, bool uplink);

  const Config& config_;
  AreaBase& base_;
  ImportCounts counts_;
};

}  // namespace arbolet
