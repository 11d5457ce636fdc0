#pragma once
// A setup dialog of the resource file run on a data record, which checks
// the sysop's values when OK is pressed: a value that does not do is
// reported in an error box and the dialog stays open with what was typed,
// so the sysop corrects it there. Only a record that passed the check
// leaves the dialog, and the caller then stores all of it.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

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

}  // namespace arbolet::ui
