#pragma once
// The editor of one file area (resource "SETUP_AREA"): its name, its
// description list, group, main directory and upload directory, the kind
// of its list, its switches and security levels; behind buttons the list
// of its directories (200) and browsing for a directory (201).
//
// The main directory is the area's first directory: the one that arriving
// files are put in and that the field shows. Editing the field replaces
// that first directory; since the directories are kept in name order, a new
// main directory that would not come first is refused with the directory
// that would (change the list of directories then). An empty field with
// directories left removes the first one, and the next becomes the main
// one; no empty directory is ever stored.
//
// Nothing is changed before OK: the directory list and browsing edit what
// the dialog holds. OK checks every field first (texts that the area
// control file would not read back, a name that is empty or that another
// area has, a description list or directory that another area uses,
// directories that do not exist, security levels that are no numbers),
// says why and stays open with the edits; only then does it store all of
// it and mark the area base modified. A value that the area already holds
// passes unchecked, so an area read from the file can always be saved
// again as it was. Cancel keeps nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/area_base.h"
#include "tui/program.h"
#include "tui/window.h"
#include "ui/record_fields.h"

namespace arbolet::tui {
class InputLine;
}

namespace arbolet::ui {

// The data record, as the controls follow one another. The three switches
// of three states have their buttons in the order "not set", "yes", "no":
// the button's index is 2 minus the stored value.
struct AreaRecord {
  TextField Name{};
  TextField FileList{};
  TextField Group{};
  TextField DLPath{};  // the main directory; empty when there is none
  TextField ULPath{};
  ValueField Format{};  // 0 FilesBBS, 1 CD-List
  ValueField Flags{};   // 1 Scan_NewFiles, 2 Copy_Local
  ValueField AloneCmt{};
  ValueField Sorted{};
  ValueField Scan{};
  NumberField DL_Security{};
  NumberField UL_Security{};
  NumberField List_Security{};
  NumberField Show_Security{};
};
static_assert(sizeof(AreaRecord) == 5 * 256 + 5 * 4 + 4 * 21);

// The values OK stores.
struct AreaSettings {
  std::string Name;
  std::string FileList;
  std::string Group;
  DirectorySet DLPath;
  std::string ULPath;
  ListFormat FList_Format = ListFormat::kFilesBbs;
  bool Scan_NewFiles = false;
  bool Copy_Local = false;
  TriState AloneCmt = TriState::kDefault;
  TriState Sorted = TriState::kDefault;
  TriState Scan = TriState::kDefault;
  std::int32_t DL_Security = 0;
  std::int32_t UL_Security = 0;
  std::int32_t List_Security = 0;
  std::int32_t Show_Security = 0;
};

inline constexpr tui::Command kCmEditDirectories = 200;
inline constexpr tui::Command kCmBrowseDirectory = 201;

class AreaDialog : public tui::Dialog {
 public:
  // `area` is the area edited: one of `base`, or (`is_new`) one not yet in
  // it, whose every value is checked.
  AreaDialog(const AreaBase& base, const FileArea& area, bool is_new);

  // Replaces the placeholder of the adopted dialog with the main
  // directory's field.
  void Attach();
  tui::InputLine* DirectoryLine() const { return directory_; }
  // The directories as the dialog holds them now.
  const DirectorySet& Directories() const { return directories_; }

  AreaRecord CurrentRecord() const;
  // What OK would store from the record, or the reason why it cannot.
  struct Checked {
    std::optional<AreaSettings> settings;
    std::string problem;
  };
  Checked Check(const AreaRecord& record) const;

  void HandleEvent(tui::Event& event) override;
  bool Valid(tui::Command command) override;

 private:
  void EditDirectories();
  void BrowseDirectory();

  const AreaBase& base_;
  const FileArea& area_;
  bool is_new_;
  DirectorySet directories_;
  tui::InputLine* directory_ = nullptr;
};

// The record of an area as the dialog shows it.
AreaRecord AreaRecordOf(const FileArea& area);
void Store(FileArea& area, AreaSettings settings);

// Edits an area of `base` in "SETUP_AREA"; on OK stores it, marks the base
// modified and gives true; on Cancel nothing changes.
bool EditArea(tui::Program& program, AreaBase& base, FileArea& area);

// Edits a new area; on OK it joins the areas of `base` at `index` (marked
// modified) and is returned; on Cancel it is destroyed and the result is
// null.
FileArea* EditNewArea(tui::Program& program, AreaBase& base, std::unique_ptr<FileArea> area, std::size_t index);

}  // namespace arbolet::ui
