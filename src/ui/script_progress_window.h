#pragma once
// The window in which a running script shows where it stands: the current
// area with its position and the current file with its position, and a
// button (catalogue text 850; Esc does the same) to stop the script, which
// asks first (text 953). Title: text 952. The script polls it; between polls
// no event loop runs, so the window takes the keys and clicks that arrived
// since the last poll itself.

#include <string>

#include "script/script_progress.h"
#include "tui/program.h"

namespace arbolet::ui {

class ScriptProgressView;

class ScriptProgressWindow : public ScriptProgress {
 public:
  explicit ScriptProgressWindow(tui::Program& program);
  ~ScriptProgressWindow() override;

  void Open(std::string_view script_path) override;
  void Close() override;
  bool Poll(const ScriptPosition& position) override;

  // The two lines shown (for tests).
  std::string AreaLine() const;
  std::string FileLine() const;

 private:
  tui::Program& program_;
  ScriptProgressView* view_ = nullptr;
};

}  // namespace arbolet::ui
