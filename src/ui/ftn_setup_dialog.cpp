/*
 * Translates the FidoNet keys of the configuration into dialog texts and back. FtnRecordOf fills
 * the fields, WithFtnRecord builds a new Config from what was typed, and RunFtnSetup gives both to
 * RunConfigSetup. The two conversions must cover the same keys.
 */
#include "ui/ftn_setup_dialog.h"

#include "ftn/packet_format.h"
#include "ui/settings_dialog.h"
#include "ui/setup_values.h"

namespace arbolet::ui {

namespace {

constexpr std::uint16_t kHelpFtn = 1019;

}  // namespace

FtnRecord FtnRecordOf(const Config& config) {
  FtnRecord record;
  // Addresses and the UTC offset are not strings in the configuration, so they are turned into
  // text for editing; an offset of 2 becomes "2".
  record.PrimaryAddr.Set(config.PrimaryAddr.ToText());
  record.RobotAddr.Set(config.RobotAddr.ToText());
  record.UTC.Set(std::to_string(config.UTC));
  record.Inbound.Set(NameAsGiven(config, "Inbound", config.Inbound));
  record.Outbound.Set(NameAsGiven(config, "Outbound", config.Outbound));
  record.Netmail.Set(NameAsGiven(config, "Netmail", config.Netmail));
  record.PktPassword.Set(config.PktPassword);
  return record;
}

Config WithFtnRecord(const Config& config, const FtnRecord& record) {
  // WithKeyTexts receives the typed texts, so numbers and addresses are turned back from text
  // there and not in this function. The caller's configuration is const and keeps its values if an
  // entry is refused.
  return WithKeyTexts(config, {
                                  {"FTN", "PrimaryAddr", record.PrimaryAddr.Get(), 255, true},
                                  {"FTN", "RobotAddr", record.RobotAddr.Get(), 255, true},
                                  {"FTN", "UTC", record.UTC.Get(), 255, true},
                                  {"FTN", "Inbound", record.Inbound.Get()},
                                  {"FTN", "Outbound", record.Outbound.Get()},
                                  {"FTN", "Netmail", record.Netmail.Get()},
                                  // The packet header has room for 8.
                                  {"FTN", "PktPassword", record.PktPassword.Get(), packet_format::kPacketPasswordSize},
                              });
}

bool RunFtnSetup(tui::Program& program, Config& config) {
  return RunConfigSetup(program, "SETUP_FTN", kHelpFtn, config, FtnRecordOf, WithFtnRecord);
}

}  // namespace arbolet::ui
