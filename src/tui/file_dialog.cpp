/*
 * Lets the user pick a file name by typing it or from a list of the directory. The dialog holds
 * the current directory and the wildcard and hands both to the list, which reads, sorts and shows
 * the entries. The list reports a focused or chosen entry to its owner by broadcast, and the
 * dialog copies the entry into the name field or enters the directory. Valid decides on accepting:
 * a wildcard or a directory in the name field changes the listing and keeps the dialog open.
 */
#include "tui/file_dialog.h"

#include <algorithm>
#include <cstdio>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "text/case_table.h"
#include "text/error.h"
#include "tui/button.h"
#include "tui/commands.h"
#include "tui/history_view.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/scroll_bar.h"
#include "tui/static_text.h"
#include "tui/toolkit_texts.h"

namespace arbolet::tui {

namespace {

// Sent by the file list to its dialog.
constexpr Command kCmFileFocused = 850;
constexpr Command kCmFileChosen = 851;

bool HasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

// An absolute name replaces the directory; the test for a final slash keeps "/" from giving
// "//name".
std::string JoinPath(const std::string& directory, std::string_view name) {
  if (platform::IsAbsolutePath(name)) return std::string(name);
  std::string path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  return path + std::string(name);
}

std::string DateText(std::uint32_t dos_time) {
  const platform::LocalTime t = platform::UnpackDosTime(dos_time);
  char text[32];
  std::snprintf(text, sizeof(text), "%02d.%02d.%04d %02d:%02d", t.Day, t.Month, t.Year, t.Hour, t.Minute);
  return text;
}

}  // namespace

// Matches from left to right, ignoring case, and remembers only the last '*'. On a mismatch that
// '*' takes one character more and matching resumes behind it. "*.txt" on "a.b.txt" fails at 'b',
// and the '*' grows until the second dot fits.
bool MatchesFileWildcard(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || UpperChar(pattern[p]) == UpperChar(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // "*.*" matches names without a dot too, as on the systems it comes from.
  if (p + 2 == pattern.size() && pattern.substr(p) == ".*") return true;
  // Reached with the name used up, so what remains of the pattern must be empty; "*.txt" on "a"
  // still has ".txt" left and fails.
  return p == pattern.size();
}

FileList::FileList(const Rect& bounds, ScrollBar* horizontal) : ListViewer(bounds, 2, horizontal, nullptr) {}

void FileList::ReadDirectory(const std::string& directory, const std::string& wildcard) {
  entries_.clear();
  std::vector<FileListEntry> directories, files;
  try {
    for (const platform::FileInfo& info : platform::ListDirectory(directory, platform::Entries::kFilesAndDirectories)) {
      // Leaves out names that start with a dot, "." and ".." among them, as the way up is added
      // below.
      if (!info.Name.empty() && info.Name.front() == '.') continue;
      FileListEntry entry{info.Name, info.IsDirectory(), info.Size, info.Time};
      // The wildcard applies to files; directories are listed whatever it says, so that the user
      // can enter them.
      if (entry.directory)
        directories.push_back(entry);
      else if (MatchesFileWildcard(wildcard, info.Name))
        files.push_back(entry);
    }
  } catch (const Error&) {
    // An unreadable directory shows empty; ".." still leads out of it.
  }
  const auto by_name = [](const FileListEntry& a, const FileListEntry& b) { return CompareNoCase(a.name, b.name) < 0; };
  std::sort(directories.begin(), directories.end(), by_name);
  std::sort(files.begin(), files.end(), by_name);
  // Goes in ahead of the sorted names; the root has no parent to lead to.
  if (directory != "/") entries_.push_back({"..", true, 0, 0});
  entries_.insert(entries_.end(), directories.begin(), directories.end());
  entries_.insert(entries_.end(), files.begin(), files.end());
  SetTopItem(0);
  SetRange(static_cast<int>(entries_.size()));
  // The base version is called on purpose: FileList::FocusItem would send kCmFileFocused to the
  // dialog, while ChangeDirectory refreshes the dialog itself once reading is done.
  if (!entries_.empty()) ListViewer::FocusItem(0);
  DrawView();
}

const FileListEntry* FileList::FocusedEntry() const {
  // Null when the list is empty or the focus lies outside it; the pointer holds until the next
  // ReadDirectory.
  if (Focused() < 0 || Focused() >= static_cast<int>(entries_.size())) return nullptr;
  return &entries_[static_cast<std::size_t>(Focused())];
}

std::string FileList::GetText(int item, int max_length) const {
  if (item < 0 || item >= static_cast<int>(entries_.size())) return std::string();
  const FileListEntry& entry = entries_[static_cast<std::size_t>(item)];
  std::string text = entry.directory ? entry.name + "/" : entry.name;
  return text.substr(0, static_cast<std::size_t>(std::max(0, max_length)));
}

void FileList::FocusItem(int item) {
  ListViewer::FocusItem(item);
  if (Owner()) Message(Owner(), kEventBroadcast, kCmFileFocused, this);
}

void FileList::SelectItem(int) {
  if (Owner()) Message(Owner(), kEventBroadcast, kCmFileChosen, this);
}

FileDialog::FileDialog(std::string wildcard, std::string title, std::string input_label, unsigned options,
                       std::uint16_t history_id, const ToolkitTexts& texts)
    : Dialog(Rect(0, 0, 62, 21), std::move(title)), directory_(platform::CurrentDirectory()),
      wildcard_(std::move(wildcard)) {
  SetOptions(Options() | kOptionCentered);
  name_ = Insert(std::make_unique<InputLine>(Rect(3, 3, 45, 4), 128));
  name_->SetText(wildcard_);
  Insert(std::make_unique<Label>(Rect(2, 2, 45, 3), input_label, name_));
  Insert(std::make_unique<HistoryView>(Rect(45, 3, 48, 4), name_, history_id));
  ScrollBar* bar = Insert(std::make_unique<ScrollBar>(Rect(3, 15, 48, 16)));
  files_ = Insert(std::make_unique<FileList>(Rect(3, 6, 48, 15), bar));
  Insert(std::make_unique<Label>(Rect(2, 5, 48, 6), texts.files, files_));

  struct ButtonLayout {
    unsigned option;
    const std::string* title;
    Command command;
  };
  const ButtonLayout layouts[] = {{kFileOpenButton, &texts.open, kCmFileOpen},
                              {kFileOkButton, &texts.ok, kCmOk},
                              {kFileReplaceButton, &texts.replace, kCmFileReplace},
                              {kFileClearButton, &texts.clear, kCmFileClear}};
  int y = 3;
  bool first = true;
  for (const ButtonLayout& layout : layouts) {
    if (!(options & layout.option)) continue;
    // The first button asked for becomes the default one, and Cancel never does. Buttons are two
    // rows high with a blank row between: y is 3, then 6.
    Insert(std::make_unique<Button>(Rect(49, y, 60, y + 2), *layout.title, layout.command,
                                    first ? kButtonIsDefault : kButtonNormal));
    first = false;
    y += 3;
  }
  Insert(std::make_unique<Button>(Rect(49, y, 60, y + 2), texts.cancel, kCmCancel, kButtonNormal));
  info_ = Insert(std::make_unique<ParamText>(Rect(3, 17, 59, 19), "%s\n%s", 2));
  // The name field comes first in the Tab order; the list was inserted
  // later, so the field keeps the focus it took first.
  files_->ReadDirectory(directory_, wildcard_);
  name_->SetText(wildcard_);
  SetCurrent(name_, SelectMode::kNormal);
  ShowFocused();
}

std::string FileDialog::FileName() const { return platform::FullPath(JoinPath(directory_, name_->Text())); }

// wildcard_ must be set beforehand, as it filters the listing and goes back into the name field.
void FileDialog::ChangeDirectory(const std::string& directory) {
  directory_ = platform::FullPath(directory);
  files_->ReadDirectory(directory_, wildcard_);
  name_->SetText(wildcard_);
  ShowFocused();
}

void FileDialog::ShowFocused() {
  std::string where = JoinPath(directory_, wildcard_);
  std::string what;
  // Directories and an empty list leave the second line blank.
  if (const FileListEntry* entry = files_->FocusedEntry(); entry && !entry->directory)
    what = entry->name + "  " + std::to_string(entry->size) + "  " + DateText(entry->time);
  info_->SetParams({where, what});
}

void FileDialog::HandleEvent(Event& event) {
  Dialog::HandleEvent(event);
  if (event.what == kEventCommand) {
    const Command command = event.message.command;
    if (command == kCmFileOpen || command == kCmFileReplace || command == kCmFileClear) {
      // The command itself is passed on as the dialog's result, so the caller can tell which
      // button was used.
      EndModal(command);
      ClearEvent(event);
    }
    return;
  }
  if (event.what != kEventBroadcast) return;
  if (event.message.command == kCmFileFocused && event.message.info == files_) {
    if (const FileListEntry* entry = files_->FocusedEntry()) {
      if (!name_->GetState(kStateFocused)) name_->SetText(entry->directory ? entry->name + "/" + wildcard_ : entry->name);
    }
    ShowFocused();
  } else if (event.message.command == kCmFileChosen && event.message.info == files_) {
    if (const FileListEntry* entry = files_->FocusedEntry()) {
      if (entry->directory) {
        ChangeDirectory(JoinPath(directory_, entry->name));
      } else {
        name_->SetText(entry->name);
        PutEvent(Event::Message(kEventBroadcast, kCmDefault));
      }
    }
  }
}

bool FileDialog::Valid(Command command) {
  // These commands do not accept a name, so the field's content must not hold them up.
  if (command == kCmCancel || command == kCmValid || command == kCmReleasedFocus) return Dialog::Valid(command);
  if (!Dialog::Valid(command)) return false;
  const std::string text = name_->Text();
  const std::string path = platform::FullPath(JoinPath(directory_, text));
  if (HasWildcard(text)) {
    // "dir/*.txt": enter the directory, take the wildcard.
    const std::size_t slash = path.rfind('/');
    wildcard_ = path.substr(slash + 1);
    // A slash at 0 means the root, where substr would give an empty path.
    ChangeDirectory(slash == 0 ? "/" : path.substr(0, slash));
    return false;
  }
  if (text.empty()) return false;
  if (platform::DirectoryExists(path)) {
    // The false that follows keeps the dialog open, now showing that directory.
    ChangeDirectory(path);
    return false;
  }
  return true;
}

}  // namespace arbolet::tui
