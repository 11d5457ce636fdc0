#pragma once
// The FidoNet settings ("SETUP_FTN"): the node's and the robot's addresses,
// the offset from universal time, the mailer's directories and the packet
// password.

#include "config/config.h"
#include "tui/program.h"
#include "ui/setup_record.h"

namespace arbolet::ui {

struct FtnRecord {
  TextField<kAddressText> PrimaryAddr;
  TextField<kAddressText> RobotAddr;
  TextField<kNumberText> UTC;
  TextField<kLongText> Inbound;
  TextField<kLongText> Outbound;
  TextField<kLongText> Netmail;
  TextField<kLongText> PktPassword;
};

FtnRecord FtnRecordOf(const Config& config);
// The configuration with the record's values, all checked; Error for the
// first that does not do (setup_values.h).
Config WithFtnRecord(const Config& config, const FtnRecord& record);

// Runs the dialog; on OK the configuration takes every value and is marked
// modified. True when it did.
bool RunFtnSetup(tui::Program& program, Config& config);

}  // namespace arbolet::ui
