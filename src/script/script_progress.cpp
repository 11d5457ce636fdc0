/*
 * Holds the one progress window that running scripts share, and answers with a window that does
 * nothing while none is installed.
 */
#include "script/script_progress.h"

namespace arbolet {

namespace {

std::unique_ptr<ScriptProgress>& Installed() {
  static std::unique_ptr<ScriptProgress> progress;
  return progress;
}

}  // namespace

ScriptProgress& CurrentScriptProgress() {
  static HeadlessScriptProgress headless;
  std::unique_ptr<ScriptProgress>& installed = Installed();
  return installed ? *installed : headless;
}

// Installing a window destroys the one installed before it, so a reference to that one must not be
// used afterwards.
void SetScriptProgress(std::unique_ptr<ScriptProgress> progress) { Installed() = std::move(progress); }

}  // namespace arbolet
