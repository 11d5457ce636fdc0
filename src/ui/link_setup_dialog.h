#pragma once
// The links ("SETUP_LINK"): the configuration's links in address order, and
// the fields of the focused one (address, password, flags, flavour). Apply
// (106) gives the focused link the fields' values, Add (107) makes a new
// link of them, Delete (105) removes the focused link after a question and
// with it its subscriptions to the file echoes, Import (200) runs the import
// the caller gives and shows the links again when it added any.
//
// A link's address is its name in the echoes' subscriptions: a link that
// gets another address takes its subscriptions along, so the echoes it was
// linked to know it by the new one. Fields that the configuration file would
// not give back are refused with the reason.

#include <cstdint>
#include <functional>

#include "config/config.h"
#include "tui/program.h"
#include "ui/record_setup_dialog.h"
#include "ui/setup_record.h"

namespace arbolet::ui {

// The dialog's check boxes: not the bits of Link::Flags.
inline constexpr std::uint32_t kBoxAutoCreate = 1;
inline constexpr std::uint32_t kBoxAutoLink = 2;
inline constexpr std::uint32_t kBoxNotify = 4;
inline constexpr std::uint32_t kBoxPause = 8;

struct LinkRecord {
  TextField<128> Address;
  TextField<kLongText> Password;
  RecordValue Flags;
  RecordValue Flavour;
};

LinkRecord LinkRecordOf(const Link& link);

using LinkList = RecordList<Link>;

class LinkSetupDialog : public RecordSetupDialog<Link> {
 public:
  using Import = std::function<bool()>;

  void Attach(Config& config, Import import);

 private:
  void Fill() override;
  void HandleCommand(tui::Event& event) override;
  void Apply();
  void Add();
  void Delete();
  // The fields as a link, or nothing after an error box.
  std::optional<Link> Typed(bool adding);

  Import import_;
};

// Moves the subscriptions of `from` in every echo of the loaded area base
// (loading it) to `to`; marks the base modified when it moved any.
void MoveSubscriptions(const FtnAddress& from, const FtnAddress& to);

void RunLinkSetup(tui::Program& program, Config& config, LinkSetupDialog::Import import);

}  // namespace arbolet::ui
