/*
 * Turns a directory into a flat list of indented entries and keeps that list and the name field in
 * step. The list tells its owner about a focus or a choice through broadcasts that carry the list
 * itself, and the dialog answers by copying the focused path into the field or by rebuilding the
 * list through MoveTo. Browsing changes only these two views; the process's current directory
 * changes in Valid, when OK is accepted.
 */
#include "tui/change_dir_dialog.h"

#include <algorithm>

#include "platform/file_system.h"
#include "text/case_table.h"
#include "text/error.h"
#include "text/format.h"
#include "tui/button.h"
#include "tui/commands.h"
#include "tui/history_view.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/message_box.h"
#include "tui/program.h"
#include "tui/scroll_bar.h"
#include "tui/toolkit_texts.h"

namespace arbolet::tui {

namespace {

constexpr Command kCmDirectoryFocused = 852;
constexpr Command kCmDirectoryChosen = 853;

// Splits at each slash and drops empty pieces: "/usr//lib/" gives "usr" and "lib", and "/" gives
// nothing.
std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at < path.size()) {
    const std::size_t slash = path.find('/', at);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    if (end > at) parts.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

}  // namespace

DirectoryList::DirectoryList(const Rect& bounds, ScrollBar* vertical) : ListViewer(bounds, 1, nullptr, vertical) {}

void DirectoryList::ShowDirectory(std::string directory) {
  entries_.clear();
  // The root is added even when there are no components, so the list is not empty once it has been
  // shown.
  entries_.push_back({"/", "/"});
  const std::vector<std::string> parts = Components(directory);
  std::string path;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    path += "/" + parts[i];
    // Depth sets the indent, two spaces a level. For "/usr/lib", "usr" has no indent and "lib" has
    // two, with "/usr" and "/usr/lib" as their paths.
    entries_.push_back({std::string(2 * i, ' ') + "\xC0\xC4\xC2" + parts[i], path});
  }
  // Taken before the subdirectories are added, so it is the index of the directory itself: 2 for
  // "/usr/lib".
  const int current = static_cast<int>(entries_.size()) - 1;
  std::vector<std::string> subdirectories;
  try {
    // Names that start with a dot are left out, which also drops "." and ".." if they are listed.
    for (const platform::FileInfo& info : platform::ListDirectory(directory, platform::Entries::kFilesAndDirectories))
      if (info.IsDirectory() && !info.Name.empty() && info.Name.front() != '.') subdirectories.push_back(info.Name);
  } catch (const Error&) {
    // An unreadable directory has no subdirectories to show.
  }
  std::sort(subdirectories.begin(), subdirectories.end(),
            [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
  const std::string indent(2 * parts.size(), ' ');
  // The root contributes an empty base, so its children become "/bin" and not "//bin".
  const std::string base = directory == "/" ? "" : directory;
  for (std::size_t i = 0; i < subdirectories.size(); ++i) {
    const bool last = i + 1 == subdirectories.size();
    entries_.push_back({indent + (last ? "\xC0\xC4\xC4" : "\xC3\xC4\xC4") + subdirectories[i], base + "/" + subdirectories[i]});
  }
  SetTopItem(0);
  SetRange(static_cast<int>(entries_.size()));
  // Focusing comes last because its broadcast makes the dialog read PathOf for the focused item,
  // which needs the new entries and range in place.
  FocusItem(current);
}

std::string DirectoryList::GetText(int item, int max_length) const {
  if (item < 0 || item >= Count()) return std::string();
  return entries_[static_cast<std::size_t>(item)].text.substr(0, static_cast<std::size_t>(std::max(0, max_length)));
}

void DirectoryList::FocusItem(int item) {
  // The base class moves the focus first, so the owner finds the new item when it asks for
  // Focused() during the broadcast.
  ListViewer::FocusItem(item);
  if (Owner()) Message(Owner(), kEventBroadcast, kCmDirectoryFocused, this);
}

void DirectoryList::SelectItem(int) {
  if (Owner()) Message(Owner(), kEventBroadcast, kCmDirectoryChosen, this);
}

ChangeDirDialog::ChangeDirDialog(std::uint16_t history_id, const ToolkitTexts& texts)
    : Dialog(Rect(0, 0, 54, 19), texts.change_directory_title), start_(platform::CurrentDirectory()),
      invalid_text_(texts.invalid_directory) {
  SetOptions(Options() | kOptionCentered);
  // Insert takes ownership; name_ and tree_ are only borrowed pointers. The field must exist
  // before its label and history view, which are given the pointer, and both must be set before
  // MoveTo.
  name_ = Insert(std::make_unique<InputLine>(Rect(3, 3, 47, 4), 128));
  Insert(std::make_unique<Label>(Rect(2, 2, 30, 3), texts.directory_name, name_));
  Insert(std::make_unique<HistoryView>(Rect(47, 3, 50, 4), name_, history_id));
  ScrollBar* bar = Insert(std::make_unique<ScrollBar>(Rect(35, 6, 36, 17)));
  tree_ = Insert(std::make_unique<DirectoryList>(Rect(3, 6, 35, 17), bar));
  Insert(std::make_unique<Label>(Rect(2, 5, 30, 6), texts.directory_tree, tree_));
  Insert(std::make_unique<Button>(Rect(38, 6, 50, 8), texts.ok, kCmOk, kButtonIsDefault));
  Insert(std::make_unique<Button>(Rect(38, 9, 50, 11), texts.change_directory, kCmChangeDirectory, kButtonNormal));
  Insert(std::make_unique<Button>(Rect(38, 12, 50, 14), texts.revert, kCmRevert, kButtonNormal));
  Insert(std::make_unique<Button>(Rect(38, 15, 50, 17), texts.cancel, kCmCancel, kButtonNormal));
  MoveTo(start_);
  SetCurrent(name_, SelectMode::kNormal);
}

// Taken by value because PathOf returns a reference into the entries that ShowDirectory clears.
// The field is set directly as well, since the broadcast handler leaves it alone while it has the
// focus.
void ChangeDirDialog::MoveTo(std::string directory) {
  tree_->ShowDirectory(directory);
  name_->SetText(directory);
}

void ChangeDirDialog::HandleEvent(Event& event) {
  Dialog::HandleEvent(event);
  if (event.what == kEventCommand) {
    if (event.message.command == kCmChangeDirectory) {
      const std::string path = tree_->Count() ? tree_->PathOf(tree_->Focused()) : start_;
      MoveTo(path);
      ClearEvent(event);
    } else if (event.message.command == kCmRevert) {
      MoveTo(start_);
      ClearEvent(event);
    }
    return;
  }
  // Comparing the sender with tree_ keeps out broadcasts from other views.
  if (event.what != kEventBroadcast || event.message.info != tree_) return;
  // While the user is in the name field, a focus change in the tree must not overwrite the typed
  // text.
  if (event.message.command == kCmDirectoryFocused && tree_->Count() && !name_->GetState(kStateFocused))
    name_->SetText(tree_->PathOf(tree_->Focused()));
  else if (event.message.command == kCmDirectoryChosen && tree_->Count())
    MoveTo(tree_->PathOf(tree_->Focused()));
}

bool ChangeDirDialog::Valid(Command command) {
  if (command != kCmOk) return Dialog::Valid(command);
  // An empty field stands for the directory the dialog started in.
  const std::string path = platform::FullPath(name_->Text().empty() ? start_ : name_->Text());
  // The change of directory happens during validation, so a true result means it has already been
  // made.
  if (platform::DirectoryExists(path) && platform::SetCurrentDirectory(path)) return true;
  if (Program* program = Root()) {
    std::string text;
    try {
      text = Format(invalid_text_, {path});
    } catch (const FormatError&) {
      text = invalid_text_;
    }
    MessageBox(*program, text, MessageBoxKind::kError, kMessageOk);
  }
  return false;
}

}  // namespace arbolet::tui
