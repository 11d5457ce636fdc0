/*
 * Collects the data of one hatch in a dialog and passes it on. HatchFromDialog loads the dialog,
 * calls Attach to put the real controls in, and runs it on a HatchDialogRecord; SetData and
 * GetData move the texts between record and controls. On OK, Valid checks the echo and the file,
 * and ToHatchRecord then converts the record for Hatch. The description is not stored in the
 * record but in a string that the record points to.
 */
#include "ui/hatch_dialog.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "filebase/describe.h"
#include "filebase/file_entry_operations.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/user_interface.h"
#include "tic/hatch.h"
#include "tic/tic_names.h"
#include "tui/commands.h"
#include "tui/editor.h"
#include "tui/file_dialog.h"
#include "tui/input_line.h"
#include "tui/scroll_bar.h"
#include "ui/dialog_loading.h"
#include "ui/echo_picker.h"
#include "ui/entry_description.h"

namespace arbolet::ui {

namespace {

constexpr std::uint16_t kHelpHatch = 1015;
constexpr std::uint16_t kFileHistory = 100;
constexpr int kTextLength = 255;

// Splits the editor's text into lines, drops trailing blanks and removes empty lines at the end,
// but keeps those in between: "a  \r\n\r\nb\n\n" gives "a", "" and "b".
std::vector<std::string> DescriptionLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    // A line longer than 255 characters is cut, not wrapped; the rest up to the next line break is
    // dropped.
    std::string line(text.substr(start, std::min<std::size_t>(stop - start, kTextLength)));
    // For a line of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the whole line
    // is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(std::move(line));
    if (end == std::string_view::npos) break;
    // CR LF is skipped as one break, a lone CR or LF as one too. Without the step of 2, each CR LF
    // would add an empty line.
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The rectangle is empty because the control takes its place from the placeholder it replaces.
std::unique_ptr<tui::InputLine> TextField() {
  return std::make_unique<tui::InputLine>(tui::Rect(), kTextLength);
}

}  // namespace

// The first byte holds the length and the text follows it: 3, 'A', 'B', 'C' reads as "ABC".
std::string RecordText(const std::uint8_t (&field)[HatchDialogRecord::kTextSize]) {
  return std::string(reinterpret_cast<const char*>(field + 1), field[0]);
}

void SetRecordText(std::uint8_t (&field)[HatchDialogRecord::kTextSize], std::string_view text) {
  // A text that does not fit is cut to the room behind the length byte.
  const std::size_t length = std::min(text.size(), HatchDialogRecord::kTextSize - 1);
  field[0] = static_cast<std::uint8_t>(length);
  std::memcpy(field + 1, text.data(), length);
  // The rest of the field is zeroed, so nothing of a longer earlier text stays in the record.
  std::memset(field + 1 + length, 0, HatchDialogRecord::kTextSize - 1 - length);
}

HatchRecord ToHatchRecord(const HatchDialogRecord& record) {
  HatchRecord hatch;
  hatch.Path = RecordText(record.File);
  hatch.Tag = RecordText(record.Tag);
  hatch.Replaces = RecordText(record.Replaces);
  hatch.Magic = RecordText(record.Magic);
  if (record.Description) hatch.Description = DescriptionLines(*record.Description);
  return hatch;
}

HatchDialog::HatchDialog(tui::Program& program, const AreaBase& base)
    : tui::Dialog(tui::Rect(), ""), program_(program), base_(base) {}

// Must run once the dialog has been loaded and before data is exchanged. No call names its
// placeholder, so the order of the calls decides which control stands where: from the editor back
// to the file name. A control that was not placed stays null, which the other methods test for.
void HatchDialog::Attach() {
  editor_ = ReplacePlaceholder(std::make_unique<tui::Editor>(tui::Rect(), nullptr, nullptr, nullptr), *this);
  magic_ = ReplacePlaceholder(TextField(), *this);
  replaces_ = ReplacePlaceholder(TextField(), *this);
  echo_ = ReplacePlaceholder(TextField(), *this);
  file_ = ReplacePlaceholder(TextField(), *this);
  if (editor_) {
    const tui::Rect r = editor_->Bounds();
    // The bar takes the column just right of the editor, from r.b.x to r.b.x + 1, over its full
    // height.
    tui::ScrollBar* bar = Insert(std::make_unique<tui::ScrollBar>(tui::Rect(r.b.x, r.a.y, r.b.x + 1, r.b.y)));
    editor_->SetScrollBars(nullptr, bar);
  }
}

void HatchDialog::GetData(tui::Record record) const {
  if (record.size() < sizeof(HatchDialogRecord)) return;
  HatchDialogRecord data;
  // The record is copied in first to get the Description pointer that the caller set; without it
  // the editor's text would have nowhere to go. Copying also avoids reading a structure through a
  // plain byte buffer.
  std::memcpy(&data, record.data(), sizeof data);
  SetRecordText(data.File, file_ ? file_->Text() : std::string());
  SetRecordText(data.Tag, echo_ ? echo_->Text() : std::string());
  SetRecordText(data.Replaces, replaces_ ? replaces_->Text() : std::string());
  SetRecordText(data.Magic, magic_ ? magic_->Text() : std::string());
  if (data.Description) *data.Description = editor_ ? editor_->Text() : std::string();
  std::memcpy(record.data(), &data, sizeof data);
}

void HatchDialog::SetData(tui::ConstRecord record) {
  if (record.size() < sizeof(HatchDialogRecord)) return;
  HatchDialogRecord data;
  std::memcpy(&data, record.data(), sizeof data);
  if (file_) file_->SetText(RecordText(data.File));
  if (echo_) echo_->SetText(RecordText(data.Tag));
  if (replaces_) replaces_->SetText(RecordText(data.Replaces));
  if (magic_) magic_->SetText(RecordText(data.Magic));
  // A null Description empties the editor.
  if (editor_) editor_->SetText(data.Description ? *data.Description : std::string());
}

void HatchDialog::HandleEvent(tui::Event& event) {
  tui::Dialog::HandleEvent(event);
  // The base class has had the event first. A command not listed below returns without ClearEvent,
  // so it stays available to others.
  if (event.what != tui::kEventCommand) return;
  switch (event.message.command) {
    case kCmChooseHatchFile: ChooseFile(); break;
    case kCmChooseHatchEcho: ChooseEcho(); break;
    case kCmReadHatchDescription: ReadDescription(); break;
    default: return;
  }
  ClearEvent(event);
}

void HatchDialog::ChooseFile() {
  if (!file_) return;
  auto chooser = std::make_unique<tui::FileDialog>("*", GetText(400), GetText(401), tui::kFileOpenButton, kFileHistory,
                                                   program_.Texts());
  const tui::Command result = program_.ExecuteDialog(chooser);
  if (result != tui::kCmFileOpen && result != tui::kCmOk) return;
  const std::string name = chooser->FileName();
  // The field changes only if the chosen file exists; otherwise the name typed before stays.
  if (platform::FileExists(name))
    file_->SetText(name);
  else
    ReportError(FormatText(402, {name}));
}

void HatchDialog::ChooseEcho() {
  if (!echo_) return;
  // The echo already typed is passed as the starting point. A null result leaves the field alone.
  if (const FileEcho* echo = PickEcho(program_, base_, base_.FindEcho(echo_->Text()))) echo_->SetText(echo->EchoTag);
}

void HatchDialog::ReadDescription() {
  if (!file_ || !editor_) return;
  const std::string path = file_->Text();
  if (!platform::FileExists(path)) {
    ReportError(FormatText(402, {path}));
    return;
  }
  // The description is gathered in a temporary entry, so the editor keeps its text when nothing is
  // found.
  std::unique_ptr<FileEntry> entry = NewEntry(FileNameOf(path));
  Describe(DirectoryOf(path), *entry);
  if (HasNoDescription(*entry)) {
    MessageBox(GetText(409), MessageKind::kInformation, kButtonOk);
    return;
  }
  editor_->SetText(DescriptionText(*entry));
  editor_->SetModified(true);
}

bool HatchDialog::Valid(tui::Command command) {
  // The checks below apply to OK alone, so the dialog can be cancelled with empty or wrong fields.
  if (command != tui::kCmOk) return tui::Dialog::Valid(command);
  if (!tui::Dialog::Valid(command)) return false;
  const std::string tag = echo_ ? echo_->Text() : std::string();
  const std::string path = file_ ? file_->Text() : std::string();
  const auto refuse = [](const std::string& text) {
    ReportError(text);
    return false;
  };
  if (tag.find_first_not_of(' ') == std::string::npos) return refuse(GetText(1260));
  if (!base_.FindEcho(tag)) return refuse(FormatText(1132, {tag}));
  if (!platform::FileExists(path)) {
    // Something of that name exists but is not a file, a directory for example: that gets text
    // 1261, while an empty or unknown path gets 402.
    if (!path.empty() && platform::GetFileInfo(path)) return refuse(FormatText(1261, {path}));
    return refuse(FormatText(402, {path}));
  }
  return true;
}

void HatchFromDialog(tui::Program& program, const Config& config, const AreaBase& base, const std::string& mark,
                     const TicNameRandom& random) {
  std::string description;
  HatchDialogRecord record;
  // GetData writes the editor's text through this pointer, so the string must live until
  // ToHatchRecord has read it.
  record.Description = &description;
  auto dialog = AdoptDialog(std::make_unique<HatchDialog>(program, base), LoadDialog("HATCH", kHelpHatch));
  dialog->Attach();
  if (ExecuteDialog(program, std::move(dialog), tui::Record(reinterpret_cast<std::uint8_t*>(&record), sizeof record)) !=
      tui::kCmOk)
    return;
  // Runs only after OK and before the new hatch, with the same mark that Hatch is then given.
  UndoInterruptedHatch(config, mark);
  Hatch(config, base, ToHatchRecord(record), random, mark);
}

}  // namespace arbolet::ui
