// The program's batch modes in their dispatch order. A mode plugs in here
// with its run function when it lands.

#include "app/batch_dispatch.h"
#include "config/config.h"
#include "gen/gen_run.h"
#include "robots/afix_mode.h"
#include "robots/find_mode.h"
#include "tic/hatch.h"
#include "tic/tic_run.h"

namespace arbolet {

std::span<const BatchMode> ArboletModes() {
  static const BatchMode kModes[] = {
      {"AFIX", &Config::DoAfix, RunAfixMode},
      // A file hatched in the same run is imported by its TIC run.
      {"HATCH", &Config::DoHatch, RunHatchMode},
      {"TIC", &Config::DoTic, RunTicMode},
      {"FIND", &Config::DoFind, RunFindMode},
      {"GEN", &Config::DoGen, RunGen},
  };
  return kModes;
}

}  // namespace arbolet
