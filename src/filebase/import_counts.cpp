/*
 * Formats an import's three totals into one catalogue line and logs it.
 */
#include "filebase/import_counts.h"

#include "shell/catalogue.h"
#include "shell/log.h"

namespace arbolet {

void LogImportCounts(const ImportCounts& counts) {
  LogLine(FormatText(1287, {counts.Added, counts.Skipped, counts.Refused}), 3);
}

}  // namespace arbolet
