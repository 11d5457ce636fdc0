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
#include "tui/window.h"
#include "ui/record_list.h"
#include "ui/setup_record.h"

namespace arbolet::ui {

inline constexpr std::uint32_t kBoxInactive = 1;

struct AvailRecord {
  TextField<128> Address;
  TextField<kLongText> FileName;
  RecordValue Flags;
};

using AvailList = RecordList<AvailEntry>;

class AvailSetupDialog : public tui::Dialog {
 public:
  AvailSetupDialog();
  void Attach(Config& config);
  AvailList* List() const { return list_; }

  void HandleEvent(tui::Event& event) override;

 private:
  void Fill();
  void New();
  void Apply();
  void Delete();

  Config* config_ = nullptr;
  AvailList* list_ = nullptr;
};

void RunAvailSetup(tui::Program& program, Config& config);

}  // namespace arbolet::ui
