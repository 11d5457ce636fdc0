#pragma once
// What an import did, item by item (an area, an echo, a link): added,
// skipped because the base holds it already (or, for a directory tree, a
// symbolic link that is not followed), or refused because it cannot be
// kept. The final line of every import in the log gives the three.

namespace arbolet {

struct ImportCounts {
  int Added = 0;
  int Skipped = 0;
  int Refused = 0;
};

// Catalogue text 1287 with the three counts, at level 3.
void LogImportCounts(const ImportCounts& counts);

}  // namespace arbolet
