/*
 * Edits the settings for file lists and, where the new layout calls for it, rewrites the lists.
 * BbsRecordOf turns the configuration into dialog fields, and WithBbsRecord checks the fields and
 * builds a changed copy. RunBbsSetup puts that copy in place only after the question about
 * rewriting, if there is one, has been answered with Yes.
 */
#include "ui/bbs_setup_dialog.h"

#include "config/area_base.h"
#include "shell/catalogue.h"
#include "shell/user_interface.h"
#include "text/error.h"
#include "ui/list_rewrite.h"
#include "ui/settings_dialog.h"
#include "ui/setup_values.h"

namespace arbolet::ui {

namespace {

constexpr std::uint16_t kHelpBbs = 1020;

}  // namespace

BbsRecord BbsRecordOf(const Config& config) {
  BbsRecord record;
  record.Handling.Set((config.UseAloneCmt ? kBbsAloneCmt : 0) | (config.Sorted ? kBbsSorted : 0) |
                      (config.DropMissing ? kBbsDropMissing : 0) | (config.ReadOnly ? kBbsReadOnly : 0));
  record.Formatting.Set(config.Formatting);
  record.Counters.Set((config.UseDLC ? kBbsUseDlc : 0) | (config.AlignDLC ? kBbsAlignDlc : 0));
  record.BakLevel.Set(std::to_string(config.BAK_Level));
  return record;
}

Config WithBbsRecord(const Config& config, const BbsRecord& record) {
  int level = 0;
  try {
    level = NumberOf("BAK_Level", record.BakLevel.Get(), true);
  } catch (const Abort&) {
    // Abort passes through unchanged, while another Error becomes text 601, the same message as
    // for a level outside 0 to 9.
    throw;
  } catch (const Error&) {
    throw Error(GetText(601));
  }
  if (level < 0 || level > 9) throw Error(GetText(601));
  const std::uint32_t formatting = record.Formatting.Get();
  if (formatting > 2) throw Error(FormatText(517, {std::to_string(formatting)}));
  // Starting from a copy keeps the settings this dialog doesn't show.
  Config after = config;
  after.UseAloneCmt = record.Handling.Has(kBbsAloneCmt);
  after.Sorted = record.Handling.Has(kBbsSorted);
  after.DropMissing = record.Handling.Has(kBbsDropMissing);
  after.ReadOnly = record.Handling.Has(kBbsReadOnly);
  after.Formatting = static_cast<std::uint8_t>(formatting);
  after.UseDLC = record.Counters.Has(kBbsUseDlc);
  after.AlignDLC = record.Counters.Has(kBbsAlignDlc);
  after.BAK_Level = level;
  return after;
}

bool ListsMustBeRewritten(const Config& before, const Config& after) {
  // Going from Formatting 2 to 0 needs a rewrite, but 0 to 2 alone does not. A changed AlignDLC
  // counts only while UseDLC is on afterwards.
  return (before.Formatting == 2 && after.Formatting != 2) || (after.UseDLC && after.AlignDLC != before.AlignDLC);
}

bool RunBbsSetup(tui::Program& program, Config& config) {
  std::optional<Config> checked = RunConfigDialog(program, "SETUP_BBS", kHelpBbs, config, BbsRecordOf, WithBbsRecord);
  if (!checked) return false;
  const bool rewrite = ListsMustBeRewritten(config, *checked);
  ListRewrite lists;
  if (rewrite) {
    if (MessageBox(GetText(615), MessageKind::kConfirmation, kButtonYes | kButtonNo | kButtonCancel) !=
        MessageResult::kYes)
      return false;
    // The lists are read in the layout they were written in.
    lists.ReadAll(LoadAreaBase());
  }
  // This must stand between ReadAll and WriteAll: reading needs the old settings, writing the new
  // ones.
  config = std::move(*checked);
  config.Modified = true;
  if (rewrite) lists.WriteAll();
  if (config.FileNameApi != 0 && config.Formatting != 2)
    MessageBox(GetText(613), MessageKind::kInformation, kButtonOk);
  return true;
}

}  // namespace arbolet::ui
