/*
 * Moves one file area between the area base and its dialog. AreaRecordOf turns the area into the
 * fixed-size record that the controls exchange, Check turns a record back into AreaSettings or a
 * reason for refusal, and Store writes those settings into the area. The dialog works on its own
 * copy of the directory set, so the area stays as it was until EditArea or EditNewArea calls Store
 * after OK. Check runs twice on OK: in Valid to decide whether the dialog may close, then in
 * RunAreaDialog to produce the values, on the same dialog because the edited directories live
 * there and not in the record.
 */
#include "ui/area_dialog.h"

#include <algorithm>

#include "config/stored_text.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/path_helpers.h"
#include "shell/text_helpers.h"
#include "text/case_table.h"
#include "text/error.h"
#include "tui/change_dir_dialog.h"
#include "tui/commands.h"
#include "tui/input_line.h"
#include "tui/message_box.h"
#include "ui/app_commands.h"
#include "ui/dialog_loading.h"
#include "ui/string_list_dialog.h"

namespace arbolet::ui {

namespace {

constexpr std::uint16_t kHelpArea = 1005;
constexpr std::uint16_t kDirectoryHistory = 100;
constexpr std::uint32_t kScanNewFilesFlag = 1;
constexpr std::uint32_t kCopyLocalFlag = 2;

std::string Trimmed(const TextField& field) { return std::string(TrimControls(FieldText(field))); }

// A blank field stays empty instead of becoming a lone separator; Check reads an empty main
// directory as "none given".
std::string DirectoryOf(const TextField& field) {
  const std::string text = Trimmed(field);
  return text.empty() ? text : AddSeparator(text);
}

// kNo (0) becomes button 2, kYes (1) button 1 and kDefault (2) button 0. TriStateOf undoes it with
// the same subtraction.
std::uint32_t ButtonOf(TriState value) { return 2 - static_cast<std::uint32_t>(value); }

TriState TriStateOf(const ValueField& field, TriState old) {
  const std::uint32_t button = FieldValue(field);
  // An index above 2 names no state and would wrap the unsigned subtraction, so the old value is
  // kept.
  return button <= 2 ? static_cast<TriState>(2 - button) : old;
}

// The directory part of a description list's path, as the loader checks it.
std::string ListDirectory(std::string_view list) {
  const std::string full = platform::FullPath(list);
  // "/bbs/list/files.bbs" gives "/bbs/list/". With no slash, npos + 1 wraps to 0 and the result is
  // empty.
  return full.substr(0, full.rfind('/') + 1);
}

// The first problem found, as the sysop reads it: the field's key and why.
class Problems {
 public:
  bool Any() const { return !text_.empty(); }
  const std::string& Text() const { return text_; }
  void Field(std::string_view key, const std::optional<std::string>& problem) {
    // Later problems are dropped, so the order of the checks in Check decides which one the sysop
    // sees.
    if (problem && !Any()) text_ = FormatText(1246, {key, *problem});
  }
  void Plain(std::string text) {
    if (!Any()) text_ = std::move(text);
  }

 private:
  std::string text_;
};

const FileArea* OtherAreaWithList(const AreaBase& base, const FileArea& self, std::string_view list) {
  // Both sides are made full paths, so a relative and an absolute spelling of one list still
  // clash.
  const std::string full = platform::FullPath(list);
  for (const auto& area : base.Areas())
    if (area.get() != &self && !area->FileList.empty() && SameText(platform::FullPath(area->FileList), full))
      return area.get();
  return nullptr;
}

// Compares the directories as written, without resolving them, so `directory` must already end in
// its separator as the stored ones do.
const FileArea* OtherAreaWithDirectory(const AreaBase& base, const FileArea& self, std::string_view directory) {
  for (const auto& area : base.Areas()) {
    if (area.get() == &self) continue;
    for (const std::string& held : area->DLPath)
      if (SameText(held, directory)) return area.get();
  }
  return nullptr;
}

std::int32_t SecurityOf(const NumberField& field, std::string_view key, Problems& problems) {
  const std::string text = std::string(TrimControls(FieldText(field)));
  try {
    return ParseInteger(text);
  } catch (const Error&) {
    problems.Field(key, FormatText(1250, {text}));
    // Only fills the return value: the recorded problem makes Check give no settings, so this 0 is
    // never stored.
    return 0;
  }
}

// Blank entries are dropped before AddSeparator could turn them into a directory.
DirectorySet DirectoriesOf(const std::vector<std::string>& texts) {
  DirectorySet directories;
  for (const std::string& text : texts) {
    const std::string_view trimmed = TrimControls(text);
    if (!trimmed.empty()) AddDirectory(directories, AddSeparator(trimmed));
  }
  return directories;
}

}  // namespace

AreaRecord AreaRecordOf(const FileArea& area) {
  AreaRecord record;
  SetFieldText(record.Name, area.Name);
  SetFieldText(record.FileList, area.FileList);
  SetFieldText(record.Group, area.Group);
  SetFieldText(record.DLPath, area.DLPath.empty() ? std::string() : *area.DLPath.begin());
  SetFieldText(record.ULPath, area.ULPath);
  SetFieldValue(record.Format, static_cast<std::uint32_t>(area.FList_Format) <= 1
                                   ? static_cast<std::uint32_t>(area.FList_Format)
                                   : 0);
  SetFieldValue(record.Flags, (area.Scan_NewFiles ? kScanNewFilesFlag : 0) | (area.Copy_Local ? kCopyLocalFlag : 0));
  SetFieldValue(record.AloneCmt, ButtonOf(area.AloneCmt));
  SetFieldValue(record.Sorted, ButtonOf(area.Sorted));
  SetFieldValue(record.Scan, ButtonOf(area.Scan));
  SetFieldText(record.DL_Security, std::to_string(area.DL_Security));
  SetFieldText(record.UL_Security, std::to_string(area.UL_Security));
  SetFieldText(record.List_Security, std::to_string(area.List_Security));
  SetFieldText(record.Show_Security, std::to_string(area.Show_Security));
  return record;
}

// Touches just the fields in AreaSettings and leaves the base's Modified flag to the callers.
void Store(FileArea& area, AreaSettings settings) {
  area.Name = std::move(settings.Name);
  area.FileList = std::move(settings.FileList);
  area.Group = std::move(settings.Group);
  area.DLPath = std::move(settings.DLPath);
  area.ULPath = std::move(settings.ULPath);
  area.FList_Format = settings.FList_Format;
  area.Scan_NewFiles = settings.Scan_NewFiles;
  area.Copy_Local = settings.Copy_Local;
  area.AloneCmt = settings.AloneCmt;
  area.Sorted = settings.Sorted;
  area.Scan = settings.Scan;
  area.DL_Security = settings.DL_Security;
  area.UL_Security = settings.UL_Security;
  area.List_Security = settings.List_Security;
  area.Show_Security = settings.Show_Security;
}

// Keeps references to the base and the area, which must outlive the dialog; the directory set is
// copied so that edits can be thrown away.
AreaDialog::AreaDialog(const AreaBase& base, const FileArea& area, bool is_new)
    : tui::Dialog(tui::Rect(), ""), base_(base), area_(area), is_new_(is_new), directories_(area.DLPath) {}

void AreaDialog::Attach() {
  directory_ = ReplacePlaceholder(std::make_unique<tui::InputLine>(tui::Rect(), 255), *this);
}

AreaRecord AreaDialog::CurrentRecord() const {
  AreaRecord record;
  GetData(RecordOf(record));
  return record;
}

// Changes neither the dialog nor the area, so it can be repeated after a refusal. All fields are
// read even after a problem, but settings come back only if there was none.
AreaDialog::Checked AreaDialog::Check(const AreaRecord& record) const {
  Problems problems;
  AreaSettings s;
  // A value the area holds passes; a new area has none.
  const auto fresh = [&](const auto& value, const auto& held) { return is_new_ || value != held; };

  s.Name = Trimmed(record.Name);
  if (fresh(s.Name, area_.Name)) problems.Field("Name", StoredTextProblem(s.Name, {.Required = true}));
  // FindArea may return the edited area itself under its own name, which is no clash.
  if (const FileArea* other = base_.FindArea(s.Name); other && other != &area_) problems.Plain(GetText(216));

  s.FileList = Trimmed(record.FileList);
  if (!s.FileList.empty() && fresh(s.FileList, area_.FileList)) {
    std::optional<std::string> problem = StoredTextProblem(s.FileList);
    // The directory is looked up only once the text itself is acceptable. An empty list path skips
    // this whole block and is allowed.
    if (!problem) problem = ExistingDirectoryProblem(ListDirectory(s.FileList));
    problems.Field("FileList", problem);
    if (const FileArea* other = OtherAreaWithList(base_, area_, s.FileList))
      problems.Field("FileList", FormatText(1248, {other->Name}));
  }

  s.Group = Trimmed(record.Group);
  if (fresh(s.Group, area_.Group)) problems.Field("Group", StoredTextProblem(s.Group));

  // The field is the first directory: a changed field replaces it.
  s.DLPath = directories_;
  const std::string main = DirectoryOf(record.DLPath);
  const std::string old_main = s.DLPath.empty() ? std::string() : *s.DLPath.begin();
  // With {b/, m/} held, typing a/ gives {a/, m/}, and a blank field gives {m/}. An unchanged field
  // leaves the set alone.
  if (main != old_main) {
    if (!old_main.empty()) s.DLPath.erase(s.DLPath.begin());
    if (!main.empty()) AddDirectory(s.DLPath, main);
  }
  for (const std::string& directory : s.DLPath) {
    // Compares with the area and not with directories_, so directories added through the list or
    // by browsing are checked as well.
    if (!is_new_ && area_.DLPath.contains(directory)) continue;
    problems.Field("DLPath", ExistingDirectoryProblem(directory));
    if (const FileArea* other = OtherAreaWithDirectory(base_, area_, directory))
      problems.Field("DLPath", FormatText(1249, {directory, other->Name}));
  }
  // With {b/, m/} held, typing z/ gives {m/, z/}: m/ would become the main directory instead of
  // z/, so the edit is refused.
  if (!main.empty() && !s.DLPath.empty() && !SameText(*s.DLPath.begin(), main))
    problems.Plain(FormatText(1251, {*s.DLPath.begin(), main}));

  s.ULPath = DirectoryOf(record.ULPath);
  // Only the text is checked here; the upload directory need not exist.
  if (fresh(s.ULPath, area_.ULPath)) problems.Field("ULPath", StoredTextProblem(s.ULPath));

  const std::uint32_t format = FieldValue(record.Format);
  s.FList_Format = format <= 1 ? static_cast<ListFormat>(format) : area_.FList_Format;
  s.Scan_NewFiles = (FieldValue(record.Flags) & kScanNewFilesFlag) != 0;
  s.Copy_Local = (FieldValue(record.Flags) & kCopyLocalFlag) != 0;
  s.AloneCmt = TriStateOf(record.AloneCmt, area_.AloneCmt);
  s.Sorted = TriStateOf(record.Sorted, area_.Sorted);
  s.Scan = TriStateOf(record.Scan, area_.Scan);
  s.DL_Security = SecurityOf(record.DL_Security, "DL_Security", problems);
  s.UL_Security = SecurityOf(record.UL_Security, "UL_Security", problems);
  s.List_Security = SecurityOf(record.List_Security, "List_Security", problems);
  s.Show_Security = SecurityOf(record.Show_Security, "Show_Security", problems);

  if (problems.Any()) return {std::nullopt, problems.Text()};
  return {std::move(s), std::string()};
}

void AreaDialog::EditDirectories() {
  tui::Program* program = Root();
  if (!program) return;
  std::vector<std::string> texts(directories_.begin(), directories_.end());
  EditStringList(*program, kHelpAreaDirectories, texts, GetText(215));
  // The edited texts are normalized into the set first, and the field then shows its first entry,
  // so that Check finds field and set in agreement.
  directories_ = DirectoriesOf(texts);
  if (directory_) directory_->SetText(directories_.empty() ? std::string() : *directories_.begin());
  DrawView();
}

void AreaDialog::BrowseDirectory() {
  tui::Program* program = Root();
  if (!program) return;
  // Read before browsing so that SetData below puts back the edits in the other fields along with
  // the new paths.
  AreaRecord record = CurrentRecord();
  const std::string remembered = platform::CurrentDirectory();
  // The browser hands over its choice as the process's current directory. The destructor restores
  // the old one on every return, cancel included; it holds a reference, so `remembered` has to be
  // declared before it.
  struct Back {
    const std::string& directory;
    ~Back() { platform::SetCurrentDirectory(directory); }
  } back{remembered};
  const std::string shown = Trimmed(record.DLPath);
  if (!shown.empty()) platform::SetCurrentDirectory(shown);
  auto dialog = std::make_unique<tui::ChangeDirDialog>(kDirectoryHistory, program->Texts());
  if (program->ExecuteDialog(dialog) != tui::kCmOk) return;
  const std::string chosen = AddSeparator(platform::CurrentDirectory());
  // The chosen directory replaces the whole set, not just its first entry, and the list and upload
  // paths follow it.
  directories_.clear();
  directories_.insert(chosen);
  SetFieldText(record.FileList, JoinPath(chosen, "files.bbs"));
  SetFieldText(record.DLPath, chosen);
  SetFieldText(record.ULPath, chosen);
  SetData(RecordOf(record));
  DrawView();
}

void AreaDialog::HandleEvent(tui::Event& event) {
  // The base class goes first, so the controls see the event before the two button commands are
  // looked at here.
  tui::Dialog::HandleEvent(event);
  if (event.what != tui::kEventCommand) return;
  switch (event.message.command) {
    case kCmEditDirectories: EditDirectories(); break;
    case kCmBrowseDirectory: BrowseDirectory(); break;
    default: return;
  }
  // Reached only for the two commands handled above; others return from the switch with the event
  // untouched.
  ClearEvent(event);
}

bool AreaDialog::Valid(tui::Command command) {
  if (command != tui::kCmOk) return tui::Dialog::Valid(command);
  const Checked checked = Check(CurrentRecord());
  if (!checked.settings) {
    if (tui::Program* program = Root())
      tui::MessageBox(*program, checked.problem, tui::MessageBoxKind::kError, tui::kMessageOk);
    // Returning false keeps the dialog open with its edits. Commands other than OK skip the check,
    // so Cancel works with invalid fields.
    return false;
  }
  return tui::Dialog::Valid(command);
}

namespace {

// Runs the dialog; on OK gives what it stores.
std::optional<AreaSettings> RunAreaDialog(tui::Program& program, AreaBase& base, const FileArea& area, bool is_new) {
  auto dialog = AdoptDialog(std::make_unique<AreaDialog>(base, area, is_new), LoadDialog("SETUP_AREA", kHelpArea));
  // The placeholder exists only after AdoptDialog has moved the loaded controls in, and the field
  // must be in place before the record is sized and exchanged.
  dialog->Attach();
  AreaRecord record = AreaRecordOf(area);
  RequireRecordSize(*dialog, sizeof record, "SETUP_AREA");
  if (program.ExecuteDialog(dialog, RecordOf(record)) != tui::kCmOk) return std::nullopt;
  return dialog->Check(record).settings;
}

}  // namespace

bool EditArea(tui::Program& program, AreaBase& base, FileArea& area) {
  std::optional<AreaSettings> settings = RunAreaDialog(program, base, area, false);
  if (!settings) return false;
  Store(area, std::move(*settings));
  // Set on every OK, even when no value differs.
  base.Modified = true;
  return true;
}

FileArea* EditNewArea(tui::Program& program, AreaBase& base, std::unique_ptr<FileArea> area, std::size_t index) {
  std::optional<AreaSettings> settings = RunAreaDialog(program, base, *area, true);
  if (!settings) return nullptr;
  Store(*area, std::move(*settings));
  auto& areas = base.Areas();
  FileArea* stored = area.get();
  // An index past the end appends: 9 with three areas inserts at 3. `stored` is taken beforehand
  // because the move empties `area`; the object itself stays where it is.
  areas.insert(areas.begin() + static_cast<std::ptrdiff_t>(std::min(index, areas.size())), std::move(area));
  base.Modified = true;
  return stored;
}

}  // namespace arbolet::ui
