/*
 * Lets a user browse and edit the description list of one file area. BrowseArea reads the list,
 * looks up the files, wraps the loaded resource dialog in the browser and runs it. The list's
 * broadcasts drive the editor: when the focus leaves an entry Commit stores the text, and when it
 * has changed ShowFocused loads the next one, with shown_ recording which entry the text belongs
 * to. Commands that alter the list commit first, then refresh the list and show the focus anew.
 * Changes gather in modified_ and in the list's own order flag until Valid asks about saving.
 */
#include "ui/area_browser_dialog.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "filebase/area_base_lists.h"
#include "filebase/area_lists.h"
#include "filebase/description_list_reader.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/date_text.h"
#include "shell/size_text.h"
#include "shell/try_reporting.h"
#include "shell/user_interface.h"
#include "text/error.h"
#include "tui/commands.h"
#include "tui/editor.h"
#include "tui/scroll_bar.h"
#include "tui/static_text.h"
#include "ui/app_commands.h"
#include "ui/area_picker.h"
#include "ui/dialog_loading.h"
#include "ui/entry_description.h"
#include "ui/entry_move.h"
#include "ui/entry_viewer.h"
#include "ui/file_entry_list.h"
#include "ui/list_commands.h"
#include "ui/string_list_dialog.h"

namespace arbolet::ui {

namespace {

constexpr std::uint16_t kHelpAreaBrowser = 1006;
constexpr std::uint16_t kHelpDeleteEntry = 1002;
// Where the editor's position indicator ends and its horizontal bar starts.
constexpr int kIndicatorWidth = 16;
// The check boxes of "DEL_FD".
constexpr std::uint32_t kRemoveEntry = 1;
constexpr std::uint32_t kDeleteFile = 2;

std::string EntryInfo(const Config& config, const FileEntry& entry) {
  // Comments and missing files are sorted out first, as they have no size or date to show.
  if (entry.IsComment()) return GetText(200);
  if (entry.IsMissing()) return GetText(201);
  const std::string size = SizeText(entry.Size);
  const std::string date = DateText(entry.Time);
  if (config.UseDLC) {
    char counter[16];
    // A counter of 5 gives "[  5]"; the buffer also holds the longest int, 11 characters plus the
    // brackets and the ending null.
    std::snprintf(counter, sizeof counter, "[%3d]", static_cast<int>(entry.DLC));
    return size + "  " + date + "  " + counter + " " + entry.DisplayName();
  }
  return size + "  " + date + "  " + entry.DisplayName();
}

// Runs "DEL_FD" for the name; the check boxes chosen, or nothing after
// Cancel.
std::optional<std::uint32_t> AskWhatToDelete(tui::Program& program, const std::string& name) {
  // The record carries the address of the name followed by the 32-bit check box value, and this
  // order must match the dialog's fields. Copying bytes avoids any alignment demand on the array.
  // The name has to outlive the dialog, since only its address is handed over.
  const std::string* reference = &name;
  std::uint32_t what = kRemoveEntry;
  std::uint8_t record[sizeof reference + sizeof what];
  std::memcpy(record, &reference, sizeof reference);
  std::memcpy(record + sizeof reference, &what, sizeof what);
  auto dialog = LoadDialog("DEL_FD", kHelpDeleteEntry);
  if (ExecuteDialog(program, std::move(dialog), tui::Record(record, sizeof record)) != tui::kCmOk)
    return std::nullopt;
  std::memcpy(&what, record + sizeof reference, sizeof what);
  return what;
}

}  // namespace

AreaBrowserDialog::AreaBrowserDialog(tui::Program& program, Config& config, AreaBase& base, FileArea& area)
    : tui::Dialog(tui::Rect(), ""), program_(program), config_(config), base_(base), area_(area) {}

void AreaBrowserDialog::Attach() {
  info_ = ReplacePlaceholder(std::make_unique<tui::ParamText>(tui::Rect(), "%s", 1), *this);
  editor_ = ReplacePlaceholder(std::make_unique<tui::Editor>(tui::Rect(), nullptr, nullptr, nullptr), *this);
  list_ = ReplacePlaceholder(std::make_unique<FileEntryList>(area_.Entries), *this);
  if (editor_) {
    editor_->SetOption(tui::kOptionFirstClick, true);
    editor_->SetOption(tui::kOptionFramed, true);
    // The bars are placed from the editor's final bounds, so they can only be made after it has
    // replaced its placeholder. An editor from (2,3) to (40,12) gets the vertical bar in column
    // 40, and in row 12 the indicator in columns 2 to 17 and the horizontal bar in 18 to 38.
    const tui::Rect r = editor_->Bounds();
    vertical_ = Insert(std::make_unique<tui::ScrollBar>(tui::Rect(r.b.x, r.a.y, r.b.x + 1, r.b.y)));
    horizontal_ = Insert(std::make_unique<tui::ScrollBar>(tui::Rect(r.a.x + kIndicatorWidth, r.b.y, r.b.x - 1, r.b.y + 1)));
    indicator_ = Insert(std::make_unique<tui::Indicator>(tui::Rect(r.a.x, r.b.y, r.a.x + kIndicatorWidth, r.b.y + 1)));
    editor_->SetScrollBars(horizontal_, vertical_);
    editor_->SetIndicator(indicator_);
  }
  if (list_) {
    list_->Select();
    if (list_->Range() > 0) list_->FocusItem(0);
  }
  // Needed for an empty list too: it disables the editor and the commands that want an entry.
  ShowFocused();
}

int AreaBrowserDialog::FocusedIndex() const {
  if (!list_ || !list_->FocusedEntry()) return -1;
  return list_->Focused();
}

// Replaces whatever the editor holds, so callers that must keep typed text run Commit first.
void AreaBrowserDialog::ShowFocused() {
  FileEntry* entry = list_ ? list_->FocusedEntry() : nullptr;
  shown_ = entry;
  info_text_ = entry ? EntryInfo(config_, *entry) : std::string();
  if (editor_) {
    editor_->SetText(entry ? DescriptionText(*entry) : std::string());
    editor_->SetState(tui::kStateDisabled, entry == nullptr);
  }
  const bool real_file = entry && !entry->IsComment() && !entry->IsMissing();
  const auto enable = [&](tui::Command command, bool on) {
    on ? program_.EnableCommand(command) : program_.DisableCommand(command);
  };
  // A missing file can still be moved and a comment can still be deleted, hence three different
  // conditions.
  enable(kCmViewFile, real_file);
  enable(kCmMoveFile, entry && !entry->IsComment());
  enable(kCmDeleteFile, entry != nullptr);
  if (info_) {
    info_->SetParams({info_text_});
    info_->DrawView();
  }
}

void AreaBrowserDialog::Commit() {
  if (!editor_ || !shown_ || !editor_->Modified()) return;
  // The entry may have left the list (moved, deleted) since it was shown.
  if (!area_.Entries.IndexOf(*shown_)) return;
  CommitDescription(*shown_, editor_->Text());
  editor_->SetModified(false);
  modified_ = true;
}

void AreaBrowserDialog::HandleEvent(tui::Event& event) {
  tui::Dialog::HandleEvent(event);
  if (event.what == tui::kEventBroadcast && list_ && event.message.info == list_) {
    // The old entry must get its text before ShowFocused points shown_ at the new one.
    if (event.message.command == kCmFocusLeaving) Commit();
    if (event.message.command == kCmFocusChanged) ShowFocused();
    return;
  }
  if (event.what != tui::kEventCommand) return;
  switch (event.message.command) {
    case kCmViewFile:
      if (shown_ && FocusedIndex() >= 0) ViewEntry(program_, config_, area_, *list_->FocusedEntry());
      break;
    case kCmMoveFile:
      MoveFocused();
      break;
    case kCmDeleteFile:
      DeleteFocused();
      break;
    case kCmInsertComment:
      InsertComment();
      break;
    case kCmShowEntry:
      ShowFocused();
      break;
    case kCmEditViewers:
      EditStringList(program_, kHelpViewers, config_.Viewer, GetText(213));
      config_.Modified = true;
      break;
    default:
      // An unknown command is left uncleared for others to handle.
      return;
  }
  ClearEvent(event);
}

void AreaBrowserDialog::MoveFocused() {
  Commit();
  const int index = FocusedIndex();
  if (index < 0 || list_->FocusedEntry()->IsComment()) return;
  FileArea* target = PickArea(program_, base_);
  if (!target) return;
  TryReporting([&] { MoveEntry(config_, area_, static_cast<std::size_t>(index), *target); });
  // Both lists went to disk with the move: nothing is left to save. The
  // entry may have gone even when a list could not be written.
  if (area_.Entries.Size() != static_cast<std::size_t>(list_->Range())) {
    modified_ = false;
    list_->SetOrderChanged(false);
  }
  list_->Refresh(index);
  ShowFocused();
}

void AreaBrowserDialog::DeleteFocused() {
  const int index = FocusedIndex();
  if (index < 0) return;
  Commit();
  FileEntry& entry = *list_->FocusedEntry();
  const std::string name = entry.IsComment() ? GetText(200) : entry.DisplayName();
  const std::optional<std::uint32_t> what = AskWhatToDelete(program_, name);
  if (!what) return;
  // The file goes before the entry, so a refusal or failure returns with the entry still in the
  // list. Ticking only the entry skips the question.
  if ((*what & kDeleteFile) && !entry.IsComment() && !entry.IsMissing()) {
    if (MessageBox(FormatText(208, {name}), MessageKind::kConfirmation, kButtonYes | kButtonNo | kButtonCancel) !=
        MessageResult::kYes)
      return;
    const std::optional<std::string> path = LocateEntry(area_, entry);
    if (!path) {
      ReportError(GetText(206));
      return;
    }
    if (!platform::DeleteFileForced(*path)) {
      ReportError(FormatText(1266, {*path, platform::LastErrorText()}));
      return;
    }
    modified_ = true;
    // The entry now stands for a file that is gone.
    entry.Time = 0;
  }
  if (*what & kRemoveEntry) {
    modified_ = true;
    // Cleared before the entry is taken out, so that a Commit during the refresh returns at once.
    shown_ = nullptr;
    area_.Entries.Take(static_cast<std::size_t>(index));
    list_->Refresh(index);
  }
  ShowFocused();
}

void AreaBrowserDialog::InsertComment() {
  Commit();
  const auto size = static_cast<int>(area_.Entries.Size());
  // An empty list has no focus, yet a first comment may go in at 0.
  const int index = size == 0 ? 0 : FocusedIndex();
  if (index < 0) return;
  // The block goes before the focused entry, so its neighbours are index and index - 1. With a
  // comment at 1, inserting is refused at 1 and at 2.
  const bool on_comment = index < size && area_.Entries.At(static_cast<std::size_t>(index)).IsComment();
  const bool after_comment = index > 0 && area_.Entries.At(static_cast<std::size_t>(index - 1)).IsComment();
  if (on_comment || after_comment) {
    ReportError(GetText(210));
    return;
  }
  auto comment = std::make_unique<FileEntry>();
  comment->Lines.push_back(" \xFE");
  area_.Entries.Insert(static_cast<std::size_t>(index), std::move(comment));
  modified_ = true;
  list_->Refresh(index);
  ShowFocused();
}

bool AreaBrowserDialog::Valid(tui::Command command) {
  if (command != tui::kCmOk && command != tui::kCmCancel && command != tui::kCmClose)
    return tui::Dialog::Valid(command);
  Commit();
  // Reordering is tracked by the list alone and does not set modified_.
  if (!modified_ && !(list_ && list_->OrderChanged())) return true;
  return SaveOnClose();
}

bool AreaBrowserDialog::SaveOnClose() {
  const auto forget = [&] {
    try {
      RereadList(base_, area_);
    } catch (const ListQuoteError&) {
      // Logged by the reader; the list stays unwritable.
    } catch (const Error& e) {
      ReportError(e.Text());
    }
  };
  // Checked before the question, since no answer could lead to a write.
  if (const auto& fault = area_.Entries.Fault()) {
    ReportError(FormatText(1262, {area_.Name, static_cast<std::int64_t>(fault->LineNumber)}));
    forget();
    return true;
  }
  switch (MessageBox(GetText(214), MessageKind::kConfirmation, kButtonYes | kButtonNo | kButtonCancel)) {
    case MessageResult::kYes:
      break;
    case MessageResult::kNo:
      forget();
      return true;
    default:
      // False keeps the browser open with its edits.
      return false;
  }
  if (config_.ReadOnly) {
    MessageBox(GetText(1267), MessageKind::kWarning, kButtonOk);
    return true;
  }
  if (area_.FileList.empty()) {
    ReportError(FormatText(801, {area_.Name}));
    return true;
  }
  // The edits stay in the browser: the sysop may try again or say No.
  return TryReporting([&] { WriteList(area_); });
}

void BrowseArea(tui::Program& program, Config& config, AreaBase& base, FileArea* area) {
  if (!area) return;
  try {
    ReadList(*area);
  } catch (const ListQuoteError& e) {
    // The entries before the bad line are shown; the list is never written.
    ReportError(e.Text());
  }
  // Has to precede the dialog, as Attach shows at once whether the first file is missing.
  LocateFiles(*area);
  auto dialog = AdoptDialog(std::make_unique<AreaBrowserDialog>(program, config, base, *area),
                            LoadDialog("AREA_PANE", kHelpAreaBrowser));
  dialog->Attach();
  dialog->SetTitle(area->Name);
  // ShowFocused does not switch this command, so it is set once here.
  if (EffectiveUseAloneCmt(*area))
    program.EnableCommand(kCmInsertComment);
  else
    program.DisableCommand(kCmInsertComment);
  ExecuteDialog(program, std::move(dialog));
  // Other dialogs use the same numbers for their own buttons.
  for (tui::Command command = kCmViewFile; command <= kCmEditViewers; ++command) program.EnableCommand(command);
}

}  // namespace arbolet::ui
