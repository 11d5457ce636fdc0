#include "app/application.h"

#include "config/area_base.h"
#include "config/config.h"
#include "filebase/description_sources.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "shell/user_interface.h"

namespace arbolet {

namespace {

std::string ResourcePath() {
  const std::string local = platform::ProgramFilePath(".Res");
  if (platform::FileExists(local)) return local;
  const std::string installed =
      AddSeparator(platform::InstalledDataDirectory()) + platform::ProgramName() + ".Res";
  return platform::FileExists(installed) ? installed : local;
}

}  // namespace

Application::Application() { OpenCatalogue(ResourcePath()); }

namespace {

// Shut-down goes on whatever one step raises: a failed area base write
// must not keep the configuration from being saved.
template <typename Step>
void ShutDownStep(Step step) {
  try {
    step();
  } catch (const Error& e) {
    if (!e.Text().empty()) ReportError(e.Text());
  }
}

}  // namespace

Application::~Application() {
  ReleaseArchiveLibraries();
  ShutDownStep([] { CloseAreaBase(); });
  ShutDownStep([this] { CloseConfig(); });
  CloseCatalogue();
}

void Application::AdoptConfig(std::unique_ptr<Config> config) {
  config_ = std::move(config);
  SetCurrentConfig(config_.get());
}

void Application::CloseConfig() {
  if (config_ && config_->Modified) {
    const bool save = config_->Batch ||
                      MessageBox(GetText(500), MessageKind::kConfirmation, kButtonYes | kButtonNo) ==
                          MessageResult::kYes;
    if (save) config_->Save(platform::ProgramFilePath(".Cfg"));
  }
  SetCurrentConfig(nullptr);
  config_.reset();
}

}  // namespace arbolet
