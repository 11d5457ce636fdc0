#pragma once
// The file-open dialog: a name field with its history, the files of the
// current directory that match the wildcard (two columns, directories
// first, ".." to go up), an information pane with the directory and the
// focused file's size and date, and buttons. Focusing a file puts its name
// in the field; Enter or a double click on a directory enters it. A name
// with "*" or "?" becomes the new wildcard, a directory name is entered;
// only a file name ends the dialog (with the command of the button:
// kCmFileOpen, kCmOk, kCmFileReplace or kCmFileClear).
//
// Names are CP866, as the platform's listings give them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tui/list_viewer.h"
#include "tui/window.h"

namespace arbolet::tui {

class InputLine;
class ParamText;
struct ToolkitTexts;

enum FileDialogOption : unsigned {
  kFileOpenButton = 0x01,
  kFileOkButton = 0x02,
  kFileReplaceButton = 0x04,
  kFileClearButton = 0x08,
};

// True when the name matches the pattern ("*" any run, "?" one character,
// letters compared through the CP866 case table).
bool MatchesFileWildcard(std::string_view pattern, std::string_view name);

struct FileListEntry {
  std::string name;
  bool directory = false;
  std::uint64_t size = 0;
  std::uint32_t time = 0;  // DOS packed
};

class FileList : public ListViewer {
 public:
  FileList(const Rect& bounds, ScrollBar* horizontal);

  // Lists `directory` (absolute): "..", subdirectories, then the files that
  // match the wildcard, each group by name. An unreadable directory lists
  // nothing but "..".
  void ReadDirectory(const std::string& directory, const std::string& wildcard);
  const std::vector<FileListEntry>& Entries() const { return entries_; }
  const FileListEntry* FocusedEntry() const;

  std::string GetText(int item, int max_length) const override;
  void FocusItem(int item) override;
  void SelectItem(int item) override;

 private:
  std::vector<FileListEntry> entries_;
};

class FileDialog : public Dialog {
 public:
  // `wildcard` is the first wildcard and the field's first text.
  FileDialog(std::string wildcard, std::string title, std::string input_label, unsigned options,
             std::uint16_t history_id, const ToolkitTexts& texts);

  // The full path of the name in the field.
  std::string FileName() const;
  const std::string& Directory() const { return directory_; }
  const std::string& Wildcard() const { return wildcard_; }
  // Lists another directory (absolute).
  void ChangeDirectory(const std::string& directory);

  void HandleEvent(Event& event) override;
  bool Valid(Command command) override;

 private:
  void ShowFocused();

  std::string directory_;
  std::string wildcard_;
  InputLine* name_;
  FileList* files_;
  ParamText* info_;
};

}  // namespace arbolet::tui
