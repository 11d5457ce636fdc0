#pragma once
// arbolet from start to exit: banner or help, the application object, the
// busy flag, the log, the configuration and the command line, the batch run
// (or the interactive one), shut-down in its order, and the leak report.

namespace arbolet {

// Returns the process's exit code: 0, or 1 when a GEN run posted new-file
// reports or an error ended the program.
int RunArbolet(int argc, char** argv);

}  // namespace arbolet
