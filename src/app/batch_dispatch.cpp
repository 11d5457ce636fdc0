#include "app/batch_dispatch.h"

#include "config/config.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "text/error.h"

namespace arbolet {

bool RunBatchModes(Config& config, std::span<const BatchMode> modes) {
  bool exit_one = false;
  try {
    for (const BatchMode& mode : modes) {
      if (!(config.*mode.Selected) || !mode.Run) continue;
      if (mode.Run(config)) exit_one = true;
    }
  } catch (const Abort&) {
    LogLine(GetText(506), 5);
  } catch (const Error& e) {
    // The reason a mode stopped is logged before the notice that the
    // remaining modes are skipped, so it is never lost.
    LogLine(e.Text(), 5);
    LogLine(GetText(506), 5);
  } catch (const std::exception& e) {
    LogLine(e.what(), 5);
    LogLine(GetText(506), 5);
  }
  return exit_one;
}

}  // namespace arbolet
