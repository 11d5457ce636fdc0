/*
 * Takes a script through three guarded steps: load, run and discard. Loading turns the name into a
 * path, reads the configuration and the file, and builds the Script; if that fails, the other
 * steps are left out. A failure while running is reported, yet the discard step still follows. The
 * path and the trace flag set during loading serve the later steps.
 */
#include "script/run_script.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "config/program_path.h"
#include "filebase/file_entry_operations.h"
#include "platform/file_system.h"
#include "script/script_lines.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/user_interface.h"
#include "text/error.h"

namespace arbolet {

namespace {

// Script names come from the configuration: relative ones, directories
// inside them included, are the program directory's wherever the run
// started.
std::string ScriptPath(std::string_view name) { return ProgramPath(name); }

// Runs `step`, reporting what it raises; true when it raised nothing.
template <typename Step>
bool Reported(Step step) {
  try {
    step();
    return true;
  } catch (const Abort&) {
    // Already told where it belongs.
  } catch (const Error& error) {
    ReportError(error.Text());
  } catch (const std::exception& error) {
    ReportError(error.what());
  }
  // Reached after each handler, so a silent Abort counts as a failure too.
  return false;
}

// Ties Close to scope exit, so an exception from the run closes the window during unwinding,
// before Reported's handler logs the error.
class ProgressWindow {
 public:
  ProgressWindow(ScriptProgress& progress, std::string_view path) : progress_(progress) {
    progress_.Open(path);
  }
  ~ProgressWindow() { progress_.Close(); }
  // A copy would call Close a second time.
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

 private:
  ScriptProgress& progress_;
};

}  // namespace

void RunScript(std::string_view script_name, ScriptOutput& output, const PostRequest* message,
               const ScriptModel& model) {
  std::string path;
  std::unique_ptr<Script> script;
  bool trace = false;
  const bool loaded = Reported([&] {
    path = ScriptPath(script_name);
    LogLine(FormatText(1038, {path}), 1);
    // Asked for before the file check, so a missing configuration is reported ahead of a missing
    // script.
    const Config& config = EntryConfig();
    trace = (config.DebugFlags & kDebugScript) != 0;
    if (!platform::FileExists(path)) throw Error(FormatText(402, {path}));
    std::vector<std::string> lines = ScriptLines(platform::ReadWholeFile(path));
    script = std::make_unique<Script>(std::move(lines), output, model, config, message,
                                      CurrentScriptProgress());
  });
  if (!loaded) return;
  Reported([&] {
    ProgressWindow window(CurrentScriptProgress(), path);
    script->Run();
  });
  Reported([&] {
    script.reset();
    if (trace) LogLine(GetText(1001), 0);
  });
}

}  // namespace arbolet
