#pragma once
// The window in which a running script shows where it stands and through
// which the sysop may stop it. The running script polls it once every 101
// lines it classifies; when the window says stop, the script ends as if it
// had reached its Cancel statement. The interactive mode installs a window
// that shows the current area and file and asks for confirmation (title
// text 952, button text 850, question text 953); until then, and in a run
// without a screen, the window shows nothing and never asks to stop.

#include <cstddef>
#include <memory>
#include <string_view>

namespace arbolet {

// Where the script stands; names are empty and numbers 0 outside the loops.
struct ScriptPosition {
  std::string_view AreaName;
  std::size_t AreaNo = 0;  // from 1
  std::size_t AreaCount = 0;
  std::string_view FileName;  // the entry's display name
  std::size_t EntryNo = 0;    // from 1
  std::size_t EntryCount = 0;
};

class ScriptProgress {
 public:
  virtual ~ScriptProgress() = default;
  // Before the first line of a script runs, and after its last.
  virtual void Open(std::string_view script_path) = 0;
  virtual void Close() = 0;
  // Shows the position; true when the sysop asked to stop the script and
  // confirmed it.
  virtual bool Poll(const ScriptPosition& position) = 0;
};

// The window of a run without a screen.
class HeadlessScriptProgress : public ScriptProgress {
 public:
  void Open(std::string_view) override {}
  void Close() override {}
  bool Poll(const ScriptPosition&) override { return false; }
};

// The installed window; the headless one until SetScriptProgress installs
// another.
ScriptProgress& CurrentScriptProgress();
// Installs the window (null puts the headless one back).
void SetScriptProgress(std::unique_ptr<ScriptProgress> progress);

}  // namespace arbolet
