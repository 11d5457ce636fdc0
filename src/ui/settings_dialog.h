#pragma once
// A setup dialog of the resource file run on a data record, which checks
// the sysop's values when OK is pressed: a value that does not do is
// reported in an error box and the dialog stays open with what was typed,
// so the sysop corrects it there. Only a record that passed the check
// leaves the dialog, and the caller then stores all of it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "config/config.h"
#include "tui/program.h"
#include "tui/window.h"
#include "ui/setup_record.h"

namespace arbolet::ui {

class SettingsDialog : public tui::Dialog {
 public:
  // Raises Error with the text the sysop reads when the record does not do.
  using Check = std::function<void(tui::ConstRecord)>;

  SettingsDialog();
  void SetCheck(Check check) { check_ = std::move(check); }

  // OK (and Yes) pass only when the record the controls now hold passes the
  // check; the error box says why.
  bool Valid(tui::Command command) override;

 private:
  Check check_;
};

// Loads the dialog `name`, runs it on `record` with `check` and returns true
// when it ended with OK; the record then holds the values that passed.
bool RunSettingsDialog(tui::Program& program, std::string_view name, std::uint16_t help_context, tui::Record record,
                       SettingsDialog::Check check = {});

template <typename T>
bool RunSettingsDialog(tui::Program& program, std::string_view name, std::uint16_t help_context, T& record,
                       std::function<void(const T&)> check = {}) {
  SettingsDialog::Check raw;
  if (check) raw = [check](tui::ConstRecord bytes) { check(RecordOf<T>(bytes)); };
  return RunSettingsDialog(program, name, help_context, AsRecord(record), std::move(raw));
}

// A dialog on settings of the configuration: runs `name` on the record that
// `of` makes of `config`; OK passes only when `with` makes a configuration
// of `config` and the fields (the Error it raises is the reason shown).
// Returns that configuration, or nothing when the dialog was cancelled.
template <typename T>
std::optional<Config> RunConfigDialog(tui::Program& program, std::string_view name, std::uint16_t help_context,
                                      const Config& config, T (*of)(const Config&),
                                      Config (*with)(const Config&, const T&)) {
  T record = of(config);
  std::optional<Config> checked;
  const auto check = [&](const T& typed) { checked = with(config, typed); };
  if (!RunSettingsDialog<T>(program, name, help_context, record, check)) return std::nullopt;
  return checked;
}

// RunConfigDialog, and `config` takes the values and is marked modified;
// true when it took them.
template <typename T>
bool RunConfigSetup(tui::Program& program, std::string_view name, std::uint16_t help_context, Config& config,
                    T (*of)(const Config&), Config (*with)(const Config&, const T&)) {
  std::optional<Config> checked = RunConfigDialog(program, name, help_context, config, of, with);
  if (!checked) return false;
  config = std::move(*checked);
  config.Modified = true;
  return true;
}

}  // namespace arbolet::ui
