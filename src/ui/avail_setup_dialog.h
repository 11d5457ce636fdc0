#pragma once
// Other nodes' file lists ("SETUP_AVAIL"): the configuration's avail
// entries, each an uplink's address and the file that lists the echoes it
// offers. New (104, Ins) inserts an empty entry at the focused place (once:
// while an empty one is there, New does nothing), Apply (106) gives the
// focused entry the fields' values, Delete (105) removes it after a
// question.

#include <cstdint>

#include "config/config.h"
#include "tui/program.h"
#include "ui/record_setup_dialog.h"
#include "ui/setup_record.h"

namespace arbolet::ui {

inline constexpr std::uint32_t kBoxInactive = 1;

struct AvailRecord {
  TextField<128> Address;
  TextField<kLongText> FileName;
  RecordValue Flags;
};

using AvailList = RecordList<AvailEntry>;

class AvailSetupDialog : public RecordSetupDialog<AvailEntry> {
 public:
  void Attach(Config& config);

 private:
  void Fill() override;
  void HandleCommand(tui::Event& event) override;
  void New();
  void Apply();
  void Delete();
};

void RunAvailSetup(tui::Program& program, Config& config);

}  // namespace arbolet::ui
