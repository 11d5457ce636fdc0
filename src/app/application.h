#pragma once
// The application object: it lives from the opening of the resource file to
// shut-down and owns what must be released in order at the end: the area
// base (written back when changed), the configuration (written back when
// changed), the catalogue.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace arbolet {

class Config;

namespace ui {
class ScreenSession;
}

class Application {
 public:
  // Opens the resource file and its catalogue: the program directory's
  // first, then the installed data directory's. Raises Abort (after the
  // fatal line on standard output) when neither opens.
  Application();
  // Closes the area base and the configuration (saving what changed:
  // without asking in a batch run, after a question interactively) and the
  // catalogue. Every step runs whatever the one before it raised; a failed
  // step is reported on standard error and in the log (when the log still
  // takes lines). False when a step failed. Runs once; later calls return
  // the first answer.
  bool ShutDown() noexcept;

  // Shuts down if ShutDown was not called.
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Takes ownership of the run's configuration and makes it the current one.
  void AdoptConfig(std::unique_ptr<Config> config);
  Config* config() const { return config_.get(); }

  // Starts the screen when the run has a terminal. The screen stays until
  // the application goes, after shut-down: its questions are asked there.
  void StartScreen();
  // Makes `screen` the run's screen (tests give one on an in-memory
  // terminal).
  void AttachScreen(std::unique_ptr<ui::ScreenSession> screen);
  ui::ScreenSession* Screen() const { return screen_.get(); }

 private:
  void CloseConfig();
  void WriteError(std::string_view text) noexcept;
  void ReportShutDownFailure(std::string_view text) noexcept;
  template <typename Step>
  bool ShutDownStep(Step step) noexcept;

  // Destroyed last: shut-down asks its questions on it.
  std::unique_ptr<ui::ScreenSession> screen_;
  std::unique_ptr<Config> config_;
  std::vector<std::string> held_errors_;
  bool shut_down_ = false;
  bool shut_down_cleanly_ = true;
};

}  // namespace arbolet
