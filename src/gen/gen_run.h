#pragma once
// The GEN run: every area scanned, the description lists and the area
// control file written back, then the lists and the new-file reports made
// from a model that is discarded at the end.

namespace arbolet {

class Config;

// Runs the whole GEN run on the process-wide configuration and area base.
// Returns true when new-file reports were posted (the program's exit code is
// then 1). An error outside the per-file handling ends the run and travels
// to the caller; the status box is closed first. So does a log that holds an
// error before the scan begins (catalogue text 398): nothing is then scanned
// or written.
bool RunGen(Config& config);

}  // namespace arbolet
