#pragma once
// Running one script file to the end: the entry point that the list
// generation, the new-file reports and the finder use.

#include <string_view>

#include "config/config.h"
#include "script/script.h"
#include "shell/script_output.h"

namespace arbolet {

// Runs the script file `script_name` (a name without a directory is taken
// from the program's directory) against `model`, under the current
// configuration, sending its lines to `output`. `message`, when given, is
// the request whose To, Subject and Orig the message variables show. The
// caller has computed the statistics of the model.
//
// Logs catalogue text 1038 at level 1 with the script's path. A script file
// that does not exist is reported (ReportError) with catalogue text 402 and
// nothing runs; any error raised while the script runs is reported the same
// way with its text, and the output written before it stays. With the
// script trace on (-DEBUG=SCRIPT), texts 1000 and 1001 are logged at level 0
// when the script is set up and when it is discarded.
//
// The sink receives zero or more WriteLine calls in script order, at most
// one Cancel, and nothing after an error. Never raises.
void RunScript(std::string_view script_name, ScriptOutput& output, const PostRequest* message,
               const ScriptModel& model);

}  // namespace arbolet
