/*
 * Shows a list of the configuration's links with a mark beside each, and turns the marks into an
 * address set and back. The list keeps pointers to the caller's links, and the dialog passes the
 * set as a pointer inside its data record. Attach has to run before data is exchanged, since
 * without a list GetData and SetData leave the set alone.
 */
#include "ui/link_mark_dialog.h"

#include <algorithm>
#include <cstring>

#include "tui/commands.h"
#include "ui/dialog_loading.h"
#include "ui/record_fields.h"

namespace arbolet::ui {

namespace {

constexpr std::uint16_t kHelpLinkMarks = 1008;

}  // namespace

LinkMarkList::LinkMarkList(const std::vector<Link>& links) {
  // The entry points into the caller's vector, which must neither go away nor reallocate while the
  // list lives.
  for (const Link& link : links) entries_.push_back({&link, false});
  SetRange(static_cast<int>(entries_.size()));
  if (Range() > 0) FocusItem(0);
}

void LinkMarkList::MarkFrom(const AddressSet& addresses) {
  // An address that no link carries marks nothing, so it is also missing from what Marked returns.
  for (Entry& entry : entries_) entry.marked = addresses.contains(entry.link->Address);
  DrawView();
}

AddressSet LinkMarkList::Marked() const {
  AddressSet marked;
  for (const Entry& entry : entries_)
    if (entry.marked) marked.insert(entry.link->Address);
  return marked;
}

std::string LinkMarkList::GetText(int item, int max_length) const {
  if (item < 0 || item >= static_cast<int>(entries_.size())) return std::string();
  // A negative width is raised to 0 before the cast; as an unsigned number it would be huge and
  // let the whole address through.
  return entries_[static_cast<std::size_t>(item)].link->Address.ToText().substr(
      0, static_cast<std::size_t>(std::max(0, max_length)));
}

void LinkMarkList::SetMark(int item, bool on) {
  if (item >= 0 && item < static_cast<int>(entries_.size())) entries_[static_cast<std::size_t>(item)].marked = on;
}

bool LinkMarkList::IsMarked(int item) const {
  return item >= 0 && item < static_cast<int>(entries_.size()) && entries_[static_cast<std::size_t>(item)].marked;
}

LinkMarkDialog::LinkMarkDialog() : tui::Dialog(tui::Rect(), "") {}

void LinkMarkDialog::Attach(const std::vector<Link>& links) {
  list_ = ReplacePlaceholder(std::make_unique<LinkMarkList>(links), *this);
}

void LinkMarkDialog::GetData(tui::Record record) const {
  AddressSet* addresses = nullptr;
  std::memcpy(&addresses, record.data(), sizeof addresses);
  if (addresses && list_) *addresses = list_->Marked();
}

void LinkMarkDialog::SetData(tui::ConstRecord record) {
  AddressSet* addresses = nullptr;
  std::memcpy(&addresses, record.data(), sizeof addresses);
  if (addresses && list_) list_->MarkFrom(*addresses);
}

bool MarkLinks(tui::Program& program, const Config& config, AddressSet& addresses, std::string title) {
  auto dialog = AdoptDialog(std::make_unique<LinkMarkDialog>(), LoadDialog("SEL_LINKS", kHelpLinkMarks));
  dialog->Attach(config.Links);
  dialog->SetTitle(std::move(title));
  // The record is the bytes of this pointer, so it needs a variable of its own that outlives the
  // dialog's run.
  AddressSet* target = &addresses;
  return ExecuteDialog(program, std::move(dialog), RecordOf(target)) == tui::kCmOk;
}

}  // namespace arbolet::ui
