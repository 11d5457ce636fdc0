#pragma once
// The batch run: the modes named on the command line run in a fixed order,
// whatever the order of the words, each once. An error that escapes a mode
// ends the batch run (its text and catalogue text 506 go to the log at
// level 5); shut-down still runs.

#include <functional>
#include <span>
#include <string_view>

namespace arbolet {

class Config;

struct BatchMode {
  std::string_view Word;
  bool Config::*Selected;
  // Runs the mode; true when the run's exit code must be 1 (a GEN run that
  // posted new-file reports). Empty for a mode this build does not have:
  // its word is accepted and does nothing.
  std::function<bool(Config&)> Run;
};

// The program's modes in dispatch order: AFIX, HATCH, TIC, FIND, GEN.
std::span<const BatchMode> ArboletModes();

// Runs the selected modes of `modes` in their order under the batch guard.
// Returns true when a mode asked for exit code 1.
bool RunBatchModes(Config& config, std::span<const BatchMode> modes);

}  // namespace arbolet
