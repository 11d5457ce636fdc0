#include "app/application.h"

#include <type_traits>

#include "config/area_base.h"
#include "config/config.h"
#include "filebase/description_sources.h"
#include "platform/environment.h"
#include "text/error.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "shell/user_interface.h"
#include "ui/screen_session.h"

namespace arbolet {

namespace {

// A file of the program (".Res", ".hlp"): the program directory's, else the
// installed data directory's.
std::string ProgramDataFile(std::string_view extension) {
  const std::string local = platform::ProgramFilePath(extension);
  if (platform::FileExists(local)) return local;
  const std::string installed =
      AddSeparator(platform::InstalledDataDirectory()) + platform::ProgramName() + std::string(extension);
  return platform::FileExists(installed) ? installed : local;
}

}  // namespace

Application::Application() { OpenCatalogue(ProgramDataFile(".Res")); }

void Application::StartScreen() {
  if (platform::HasTerminal()) AttachScreen(ui::ScreenSession::Start(ProgramDataFile(".hlp")));
}

void Application::AttachScreen(std::unique_ptr<ui::ScreenSession> screen) { screen_ = std::move(screen); }

// Standard error while the screen is up lands on the screen's own page and
// vanishes with it: those lines wait until the screen has gone.
void Application::WriteError(std::string_view text) noexcept {
  try {
    if (screen_)
      held_errors_.emplace_back(text);
    else
      platform::WriteStandardError(std::string(text) + "\n");
  } catch (...) {
  }
}

// Reports a failed shut-down step where the sysop sees it even when the log
// is what failed.
void Application::ReportShutDownFailure(std::string_view text) noexcept {
  if (text.empty()) return;
  WriteError(text);
  try {
    ReportError(text);
  } catch (...) {
  }
}

// Shut-down goes on whatever one step raises: a failed area base write
// must not keep the configuration from being saved. False when it failed.
template <typename Step>
bool Application::ShutDownStep(Step step) noexcept {
  try {
    if constexpr (std::is_same_v<decltype(step()), bool>) {
      return step();
    } else {
      step();
      return true;
    }
  } catch (const Error& e) {
    ReportShutDownFailure(e.Text());
  } catch (const std::exception& e) {
    ReportShutDownFailure(e.what());
  }
  return false;
}

bool Application::ShutDown() noexcept {
  if (shut_down_) return shut_down_cleanly_;
  shut_down_ = true;
  bool clean = ShutDownStep([] { ReleaseArchiveLibraries(); });
  clean = ShutDownStep([this] {
            if (CloseAreaBase()) return true;
            // The reason is in the log; the sysop must learn of it even
            // from a run nobody watches.
            WriteError(GetText(816));
            return false;
          }) && clean;
  clean = ShutDownStep([this] { CloseConfig(); }) && clean;
  clean = ShutDownStep([] { CloseCatalogue(); }) && clean;
  shut_down_cleanly_ = clean;
  return clean;
}

Application::~Application() {
  ShutDown();
  screen_.reset();
  for (const std::string& text : held_errors_) {
    try {
      platform::WriteStandardError(text + "\n");
    } catch (...) {
    }
  }
}

void Application::AdoptConfig(std::unique_ptr<Config> config) {
  config_ = std::move(config);
  SetCurrentConfig(config_.get());
}

void Application::CloseConfig() {
  // The configuration goes, and stops being the current one, even when
  // saving it fails.
  const std::unique_ptr<Config> config = std::move(config_);
  struct Forget {
    ~Forget() { SetCurrentConfig(nullptr); }
  } forget;
  if (config && config->Modified) {
    const bool save = config->Batch ||
                      MessageBox(GetText(500), MessageKind::kConfirmation, kButtonYes | kButtonNo) ==
                          MessageResult::kYes;
    if (save) config->Save(platform::ProgramFilePath(".Cfg"));
  }
}

}  // namespace arbolet
