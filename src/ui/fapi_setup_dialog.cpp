/*
 * Lets the sysop change FileNameApi and rewrites the description lists to suit. The value is
 * checked in the dialog, compared with the current one and confirmed before a list is read.
 */
#include "ui/fapi_setup_dialog.h"

#include "config/area_base.h"
#include "shell/catalogue.h"
#include "shell/user_interface.h"
#include "text/error.h"
#include "ui/list_rewrite.h"
#include "ui/settings_dialog.h"

namespace arbolet::ui {

namespace {

constexpr std::uint16_t kHelpFapi = 1038;

}  // namespace

bool RunFapiSetup(tui::Program& program, Config& config) {
  FapiRecord record;
  record.FileNameApi.Set(config.FileNameApi);
  // Values 0 to 2 pass; 3 raises text 517 with "3" in it.
  const auto check = [](const FapiRecord& typed) {
    if (typed.FileNameApi.Get() > 2) throw Error(FormatText(517, {std::to_string(typed.FileNameApi.Get())}));
  };
  if (!RunSettingsDialog<FapiRecord>(program, "SETUP_FAPI", kHelpFapi, record, check)) return false;
  const auto value = static_cast<std::uint8_t>(record.FileNameApi.Get());
  if (value == config.FileNameApi) return false;
  if (MessageBox(GetText(611), MessageKind::kConfirmation, kButtonYes | kButtonNo | kButtonCancel) !=
      MessageResult::kYes)
    return false;
  ListRewrite lists;
  // The lists must be read before FileNameApi changes and written after it. If reading throws, the
  // configuration still has its old value.
  lists.ReadAll(LoadAreaBase());
  config.FileNameApi = value;
  config.Modified = true;
  lists.WriteAll();
  return true;
}

}  // namespace arbolet::ui
