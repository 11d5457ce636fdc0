/*
 * Edits the configuration's links and keeps the echoes' subscriptions in step with them. A command
 * arrives in HandleCommand; Apply and Add get a checked link from Typed, put it into the ordered
 * list and hand its new index to Stored. Steps that need the area base load it before the link
 * list changes, so a failed load leaves the links untouched. Errors thrown on the way are reported
 * by TryReporting and the dialog stays open.
 */
#include "ui/link_setup_dialog.h"

#include "config/area_base.h"
#include "config/config_lines.h"
#include "shell/catalogue.h"
#include "shell/text_helpers.h"
#include "shell/try_reporting.h"
#include "shell/user_interface.h"
#include "text/error.h"
#include "ui/dialog_loading.h"
#include "ui/list_commands.h"
#include "ui/setup_values.h"

namespace arbolet::ui {

namespace {

constexpr std::uint16_t kHelpLinks = 1035;
constexpr tui::Command kCmImport = 200;

// Pairs a check box bit with its link flag. Both directions, FlagsOf and LinkRecordOf, walk this
// table, so a new box needs just one more row.
constexpr std::pair<std::uint32_t, LinkFlag> kBoxFlags[] = {
    {kBoxAutoCreate, kAutoCreate}, {kBoxAutoLink, kAutoLink}, {kBoxNotify, kNotify}, {kBoxPause, kPause}};

std::uint8_t FlagsOf(std::uint32_t boxes) {
  std::uint8_t flags = 0;
  for (const auto& [box, flag] : kBoxFlags)
    if (boxes & box) flags |= flag;
  return flags;
}

void Refuse(std::string_view text) { ReportError(text); }

}  // namespace

LinkRecord LinkRecordOf(const Link& link) {
  LinkRecord record;
  record.Address.Set(link.Address.ToText());
  record.Password.Set(link.Password);
  std::uint32_t boxes = 0;
  for (const auto& [box, flag] : kBoxFlags)
    if (link.Has(flag)) boxes |= box;
  record.Flags.Set(boxes);
  record.Flavour.Set(link.Flavour);
  return record;
}

// Loads the base even if no echo turns out to hold the address, but not when the two addresses are
// equal. If a set already holds `to`, the insert changes nothing and the two subscriptions become
// one.
void MoveSubscriptions(const FtnAddress& from, const FtnAddress& to) {
  if (from == to) return;
  AreaBase& base = LoadAreaBase();
  for (const auto& echo : base.Echoes()) {
    for (AddressSet* set : {&echo->Uplinks, &echo->Downlinks}) {
      if (set->erase(from) == 0) continue;
      set->insert(to);
      base.Modified = true;
    }
  }
}

void LinkSetupDialog::Attach(Config& config, Import import) {
  import_ = std::move(import);
  AttachList(config, config.Links, [](const Link& link) { return link.Address.ToText(); }, false);
}

void LinkSetupDialog::Fill() {
  const Link* link = list_ ? list_->FocusedRecord() : nullptr;
  // With no focused link the fields are filled from a default record, which clears what the last
  // link left there.
  LinkRecord record = link ? LinkRecordOf(*link) : LinkRecord{};
  SetData(AsRecord(record));
}

// Checks run in the order address, duplicate, password, writability, and the first failure ends
// with its own message. Nothing in the configuration changes here.
std::optional<Link> LinkSetupDialog::Typed(bool adding) {
  LinkRecord record;
  GetData(AsRecord(record));
  const std::string address_text(TrimControls(record.Address.Get()));
  record.Address.Set(address_text.substr(0, 128));
  // Puts the trimmed address back into the dialog, so the user sees the text that is judged. The
  // parser gets the uncut text, while the field takes at most 128 characters.
  SetData(AsRecord(record));
  Link link;
  if (!FtnAddress::TryParse(address_text, link.Address)) {
    Refuse(FormatText(610, {address_text}));
    return std::nullopt;
  }
  const Link* focused = list_->FocusedRecord();
  const Link* holder = config_->FindLink(link.Address);
  if (adding && holder) {
    Refuse(GetText(653));
    return std::nullopt;
  }
  // When applying, finding the focused link itself is fine: its address was kept. Another link
  // with that address is a clash.
  if (!adding && holder && holder != focused) {
    Refuse(GetText(651));
    return std::nullopt;
  }
  link.Password = record.Password.Get();
  if (link.Password.empty()) {
    Refuse(GetText(adding ? 654 : 652));
    return std::nullopt;
  }
  // The boxes govern the low four bits. Applying keeps the others: old flags 0x35 leave 0x30, to
  // which the ticked boxes are added. A new link starts from 0.
  link.Flags = static_cast<std::uint8_t>((focused && !adding ? focused->Flags & ~0x0F : 0) |
                                         FlagsOf(record.Flags.Get()));
  // Limited before narrowing to a byte, where 256 would otherwise turn into 0.
  link.Flavour = static_cast<std::uint8_t>(std::min<std::uint32_t>(record.Flavour.Get(), kImm));
  if (!TryReporting([&] {
        CheckStoredText("Password", link.Password, {{.Required = true, .InRecordLine = true}, 255, std::nullopt});
        CheckLinkWritable("", link);
      }))
    return std::nullopt;
  return link;
}

void LinkSetupDialog::Apply() {
  if (!list_->FocusedRecord()) {
    Add();
    return;
  }
  const std::optional<Link> typed = Typed(false);
  if (!typed) return;
  // A copy, because the erase below destroys the link it comes from.
  const FtnAddress old = list_->FocusedRecord()->Address;
  // The subscriptions first: a base that cannot be loaded leaves the link as
  // it was.
  MoveSubscriptions(old, typed->Address);
  std::vector<Link>& links = config_->Links;
  // The link is taken out and inserted anew because its address decides its place. With /10 and
  // /20 listed, changing /10 to /30 leaves /20 at index 0 and stores the link at 1.
  links.erase(links.begin() + list_->Focused());
  const Link* stored = InsertLink(links, *typed);
  Stored(static_cast<int>(stored - links.data()));
}

void LinkSetupDialog::Add() {
  const std::optional<Link> typed = Typed(true);
  if (!typed) return;
  std::vector<Link>& links = config_->Links;
  const Link* stored = InsertLink(links, *typed);
  Stored(static_cast<int>(stored - links.data()));
}

void LinkSetupDialog::Delete() {
  const Link* link = list_->FocusedRecord();
  if (!link) return;
  if (MessageBox(FormatText(655, {link->Address.ToText()}), MessageKind::kConfirmation,
                 kButtonYes | kButtonNo | kButtonCancel) != MessageResult::kYes)
    return;
  // The base first: one that cannot be loaded leaves the link in place.
  AreaBase& base = LoadAreaBase();
  EraseFocused();
  // Runs after the erase, so the configuration passed in no longer contains the deleted link.
  base.RemoveUndefinedLinks(*config_);
}

void LinkSetupDialog::HandleCommand(tui::Event& event) {
  const tui::Command command = event.message.command;
  if (command != kCmReplaceItem && command != kCmAppendItem && command != kCmDeleteItem && command != kCmImport)
    return;
  ClearEvent(event);
  // An area base that cannot be loaded is reported; the dialog stays.
  TryReporting([&] {
    switch (command) {
      case kCmReplaceItem: Apply(); break;
      case kCmAppendItem: Add(); break;
      case kCmDeleteItem: Delete(); break;
      default:
        // An empty import function is skipped, as calling one would throw. The list is reloaded
        // before Fill, which reads the focused link from it.
        if (import_ && import_()) {
          list_->Reload();
          Fill();
        }
        break;
    }
  });
}

void RunLinkSetup(tui::Program& program, Config& config, LinkSetupDialog::Import import) {
  auto dialog = AdoptDialog(std::make_unique<LinkSetupDialog>(), LoadDialog("SETUP_LINK", kHelpLinks));
  dialog->Attach(config, std::move(import));
  ExecuteDialog(program, std::move(dialog));
}

}  // namespace arbolet::ui
