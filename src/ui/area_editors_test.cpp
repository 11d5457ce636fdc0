// The area editors on the built resource: the list of areas and the area
// dialog, driven by keys and commands on an in-memory screen.
#include <gtest/gtest.h>

#include "config/area_base.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "tui/commands.h"
#include "tui/input_line.h"
#include "ui/area_dialog.h"
#include "ui/area_list_dialog.h"
#include "ui/editor_test_support.h"
#include "ui/list_commands.h"

namespace arbolet::ui {
namespace {

// Tests queue keys, commands and callbacks first; nothing happens until RunList opens the list and
// plays them. Callbacks fill local variables by reference, so those must live until RunList
// returns. The base starts with Soft, then Docs, and the list opens with Soft focused.
class AreaEditors : public testing_support::EditorFixture<AreaDialog> {
 protected:
  AreaEditors() {
    soft = &AddArea("Soft", "soft");
    docs = &AddArea("Docs", "docs");
    soft->Group = "SOFT";
    soft->Sorted = TriState::kYes;
    soft->DL_Security = 20;
    // Cleared last, after the areas have been set up, so that a test sees only what the editors do
    // to the flag.
    base.Modified = false;
  }

  // A directory under files/, made; with the separator.
  std::string Directory(const std::string& name) {
    // The directory is really created, because Check refuses a new directory that does not exist.
    const std::string path = dir.Path() + "/files/" + name;
    platform::CreateDirectories(path);
    return path + "/";
  }
  FileArea& AddArea(const std::string& name, const std::string& directory) {
    auto area = std::make_unique<FileArea>(name);
    area->DLPath.insert(Directory(directory));
    area->FileList = Directory(directory) + "files.bbs";
    // Cuts the nine characters of "files.bbs", leaving the directory with its separator:
    // ".../soft/files.bbs" becomes ".../soft/".
    area->ULPath = area->FileList.substr(0, area->FileList.size() - 9);
    return base.AddArea(std::move(area));
  }

  // Returns once the list has closed, so each script must end with a key that closes it. The
  // ScriptDone check catches steps left unplayed, for instance when a dialog closed earlier than
  // expected.
  void RunList(FilesAction browse = {}, ImportAction import = {}) {
    EditAreas(program, base, std::move(browse), std::move(import));
    EXPECT_TRUE(terminal.ScriptDone());
  }
  // In the order of the base, so that moves and insertions show as well as additions.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& area : base.Areas()) names.push_back(area->Name);
    return names;
  }
};

TEST_F(AreaEditors, ANewAreaGoesBeforeTheFocusedOneSetUpLikeIt) {
  std::string shown_name;
  // Soft is already the first row, so Up leaves the focus there and the new area lands at index 0.
  terminal.Key(tui::kKeyUp);
  Command(kCmInsertItem);
  // Read while the area dialog is still on top, that is before the OK queued next closes it.
  terminal.Then([&] { shown_name = FieldText(Top<AreaDialog>()->CurrentRecord().Name); });
  Command(tui::kCmOk);
  int focused = -1;
  terminal.Then([&] { focused = Top<AreaListDialog>()->List()->Focused(); }).Key(tui::kKeyEscape);
  RunList();
  EXPECT_EQ(shown_name, GetText(217));
  EXPECT_EQ(Names(), (std::vector<std::string>{GetText(217), "Soft", "Docs"}));
  // The focus is on the new area, not on Soft, which has moved to row 1.
  EXPECT_EQ(focused, 0);
  const FileArea& area = *base.Areas()[0];
  const std::string files = dir.Path() + "/files/";
  // Paths are not copied from Soft: the new area gets files/, the parent of Soft's files/soft/.
  // Group, sorting and security below are Soft's own values.
  EXPECT_EQ(area.DLPath, (DirectorySet{files}));
  EXPECT_EQ(area.ULPath, files);
  EXPECT_EQ(area.FileList, files + "files.bbs");
  EXPECT_EQ(area.Group, "SOFT");
  EXPECT_EQ(area.Sorted, TriState::kYes);
  EXPECT_EQ(area.DL_Security, 20);
  EXPECT_TRUE(base.Modified);
}

TEST_F(AreaEditors, ANewAreaCancelledLeavesNoAreaBehind) {
  Command(kCmInsertItem);
  // The first Escape cancels the area dialog, the second closes the list.
  terminal.Key(tui::kKeyEscape).Key(tui::kKeyEscape);
  RunList();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Soft", "Docs"}));
  EXPECT_FALSE(base.Modified);
}

TEST_F(AreaEditors, ANewAreasPlaceholderListThatAnotherAreaUsesIsRefused) {
  // "Top" keeps its list where a new area set up like Soft would put its own.
  FileArea& top = AddArea("Top", "top");
  // Only the list file clashes: Top's directory is files/top/, so files/ itself is still free for
  // the new area.
  top.FileList = dir.Path() + "/files/files.bbs";
  base.Modified = false;
  std::string box;
  Command(kCmInsertItem);
  // OK without any edit is still refused, because for a new area every value counts as fresh,
  // including those it was set up with.
  Command(tui::kCmOk);
  terminal.Then([&] { box = BoxText(); }).Key(tui::kKeyEnter);
  // The box is gone and the same dialog still open, so this edits the refused record and the next
  // OK can succeed.
  ChangeRecord([&](AreaRecord& r) { SetFieldText(r.FileList, dir.Path() + "/files/new.bbs"); });
  Command(tui::kCmOk);
  terminal.Key(tui::kKeyEscape);
  RunList();
  EXPECT_EQ(box, FormatText(1246, {"FileList", FormatText(1248, {"Top"})}));
  // Soft, Docs and Top plus the new area: the refused OK did not insert one of its own.
  ASSERT_EQ(base.Areas().size(), 4u);
  EXPECT_EQ(base.Areas()[0]->FileList, dir.Path() + "/files/new.bbs");
}

// Each value that cannot be stored is refused with its reason; the dialog
// stays open with the edits (the group changed along with it is shown
// still), and nothing of the area changes.
TEST_F(AreaEditors, AValueThatCannotBeStoredKeepsTheDialogOpenAndStoresNothing) {
  const std::string files = dir.Path() + "/files/";
  // Each case spoils one field and names the exact text expected in the box. "DOCS" clashes with
  // "Docs", so names are compared without regard to case, and the directories typed without a
  // separator are reported with one.
  const struct {
    const char* what;
    std::function<void(AreaRecord&)> change;
    std::string reason;
  } cases[] = {
      {"empty name", [](AreaRecord& r) { SetFieldText(r.Name, " "); }, FormatText(1246, {"Name", GetText(1240)})},
      {"name of another area", [](AreaRecord& r) { SetFieldText(r.Name, "DOCS"); }, GetText(216)},
      {"; in the name", [](AreaRecord& r) { SetFieldText(r.Name, "Soft;ware"); },
       FormatText(1246, {"Name", GetText(1242)})},
      {"list in a missing directory", [&](AreaRecord& r) { SetFieldText(r.FileList, files + "none/files.bbs"); },
       FormatText(1246, {"FileList", FormatText(1247, {files + "none/"})})},
      {"list of another area", [&](AreaRecord& r) { SetFieldText(r.FileList, files + "docs/files.bbs"); },
       FormatText(1246, {"FileList", FormatText(1248, {"Docs"})})},
      {"directory of another area", [&](AreaRecord& r) { SetFieldText(r.DLPath, files + "docs"); },
       FormatText(1246, {"DLPath", FormatText(1249, {files + "docs/", "Docs"})})},
      {"missing directory", [&](AreaRecord& r) { SetFieldText(r.DLPath, files + "nowhere"); },
       FormatText(1246, {"DLPath", FormatText(1247, {files + "nowhere/"})})},
      {"; in the upload directory", [](AreaRecord& r) { SetFieldText(r.ULPath, "/up;load"); },
       FormatText(1246, {"ULPath", GetText(1242)})},
      {"quote in the group", [](AreaRecord& r) { SetFieldText(r.Group, "G'Q"); },
       FormatText(1246, {"Group", GetText(1243)})},
      {"security no number", [](AreaRecord& r) { SetFieldText(r.DL_Security, "abc"); },
       FormatText(1246, {"DL_Security", FormatText(1250, {"abc"})})},
  };
  // All cases edit the same Soft one after another, so each also depends on the one before having
  // stored nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string box, group_kept;
    Command(kCmEditArea);
    ChangeRecord([&](AreaRecord& r) {
      // Done before the case's own change, so that the case with a quote in the group can still
      // overwrite it. "CHANGED" is acceptable text and never the reason for the refusal.
      if (FieldText(r.Group) == "SOFT") SetFieldText(r.Group, "CHANGED");
      c.change(r);
    });
    Command(tui::kCmOk);
    // Enter closes the box. If the area dialog were closed too, Top would give null and group_kept
    // would stay empty. The two Escapes then leave the dialog and the list.
    terminal.Then([&] { box = BoxText(); })
        .Key(tui::kKeyEnter)
        .Then([&] { group_kept = Top<AreaDialog>() ? FieldText(Top<AreaDialog>()->CurrentRecord().Group) : ""; })
        .Key(tui::kKeyEscape)
        .Key(tui::kKeyEscape);
    RunList();
    EXPECT_EQ(box, c.reason);
    // Not empty means that the area dialog was still on top after the box.
    EXPECT_FALSE(group_kept.empty());
    EXPECT_EQ(soft->Name, "Soft");
    EXPECT_EQ(soft->Group, "SOFT");
    EXPECT_EQ(soft->DLPath, (DirectorySet{files + "soft/"}));
    EXPECT_EQ(soft->FileList, files + "soft/files.bbs");
    EXPECT_FALSE(base.Modified);
  }
}

TEST_F(AreaEditors, OkStoresEveryFieldOfTheRecord) {
  const std::string files = dir.Path() + "/files/";
  Command(kCmEditArea);
  ChangeRecord([&](AreaRecord& r) {
    SetFieldText(r.Name, " Software ");
    SetFieldText(r.FileList, files + "soft/list.bbs");
    SetFieldText(r.Group, "");
    // Replaces the only directory, files/soft/, so no other entry can come before abc/ and the
    // order check passes.
    SetFieldText(r.DLPath, Directory("abc"));
    // Accepted although nothing creates it, since upload directories are checked as text only; the
    // separator is added on the way, giving "/upload/".
    SetFieldText(r.ULPath, "/upload");
    SetFieldValue(r.Format, 1);
    // Both switches at once: 1 for Scan_NewFiles plus 2 for Copy_Local.
    SetFieldValue(r.Flags, 3);
    SetFieldValue(r.AloneCmt, 1);  // yes
    SetFieldValue(r.Sorted, 0);    // not set
    SetFieldValue(r.Scan, 2);      // no
    // Spaces around a number are trimmed before it is parsed. The next fields cover a negative
    // value and the largest 32-bit one.
    SetFieldText(r.DL_Security, " 5 ");
    SetFieldText(r.UL_Security, "-3");
    SetFieldText(r.List_Security, "2147483647");
    SetFieldText(r.Show_Security, "0");
  });
  Command(tui::kCmOk);
  terminal.Key(tui::kKeyEscape);
  RunList();
  EXPECT_EQ(soft->Name, "Software");
  EXPECT_EQ(soft->FileList, files + "soft/list.bbs");
  EXPECT_EQ(soft->Group, "");
  EXPECT_EQ(soft->DLPath, (DirectorySet{files + "abc/"}));
  EXPECT_EQ(soft->ULPath, "/upload/");
  EXPECT_EQ(soft->FList_Format, ListFormat::kCdList);
  EXPECT_TRUE(soft->Scan_NewFiles);
  EXPECT_TRUE(soft->Copy_Local);
  // Button 1 gives 2 - 1 = 1 (kYes), button 0 gives 2 (kDefault) and button 2 gives 0 (kNo).
  EXPECT_EQ(soft->AloneCmt, TriState::kYes);
  EXPECT_EQ(soft->Sorted, TriState::kDefault);
  EXPECT_EQ(soft->Scan, TriState::kNo);
  EXPECT_EQ(soft->DL_Security, 5);
  EXPECT_EQ(soft->UL_Security, -3);
  EXPECT_EQ(soft->List_Security, 2147483647);
  EXPECT_EQ(soft->Show_Security, 0);
  EXPECT_TRUE(base.Modified);
}

// Calls AreaRecordOf directly, with no dialog or script, to pin down the direction from area to
// record.
TEST_F(AreaEditors, TheRecordShowsTheAreaWithTheTriStatesAsButtonIndexes) {
  soft->AloneCmt = TriState::kNo;
  soft->Scan = TriState::kDefault;
  soft->Copy_Local = true;
  const AreaRecord record = AreaRecordOf(*soft);
  EXPECT_EQ(FieldText(record.Name), "Soft");
  EXPECT_EQ(FieldText(record.DLPath), dir.Path() + "/files/soft/");
  EXPECT_EQ(FieldValue(record.AloneCmt), 2u);
  // kYes comes from the fixture: 2 - 1 = 1.
  EXPECT_EQ(FieldValue(record.Sorted), 1u);
  EXPECT_EQ(FieldValue(record.Scan), 0u);
  // Only Copy_Local is set, so the value is 2 and bit 1 for Scan_NewFiles stays clear.
  EXPECT_EQ(FieldValue(record.Flags), 2u);
  EXPECT_EQ(FieldText(record.DL_Security), "20");
}

TEST_F(AreaEditors, AValueTheAreaAlreadyHoldsPassesUnchecked) {
  // Read from a file that this program could have written: a quote in the
  // name. Saving the area unchanged must not be refused.
  soft->Name = "Bob's";
  Command(kCmEditArea);
  Command(tui::kCmOk);
  terminal.Key(tui::kKeyEscape);
  RunList();
  EXPECT_EQ(soft->Name, "Bob's");
  EXPECT_TRUE(base.Modified);  // OK sets the flag
}

// The field is the first directory: replacing it keeps the others; a new
// main directory that would not come first is refused; an empty field
// removes the first and stores no empty directory.
TEST_F(AreaEditors, TheMainDirectoryFieldIsTheFirstDirectory) {
  // All four exist on disk because Check looks for missing directories before it compares the
  // order; otherwise the box would give the wrong reason.
  const std::string b = Directory("b"), m = Directory("m"), z = Directory("z"), a = Directory("a");
  soft->DLPath = {b, m};
  std::string box;
  Command(kCmEditArea);
  // Drops b and adds z, giving {m, z}; m comes first, so the box names m and z.
  ChangeRecord([&](AreaRecord& r) { SetFieldText(r.DLPath, z); });
  Command(tui::kCmOk);
  terminal.Then([&] { box = BoxText(); }).Key(tui::kKeyEnter);
  // Typed without its separator, which Check adds. The refused attempt left the dialog's set at
  // {b, m}, so this one gives {a, m} and not a mix with z.
  ChangeRecord([&](AreaRecord& r) { SetFieldText(r.DLPath, a.substr(0, a.size() - 1)); });
  Command(tui::kCmOk);
  terminal.Key(tui::kKeyEscape);
  RunList();
  EXPECT_EQ(box, FormatText(1251, {m, z}));
  EXPECT_EQ(soft->DLPath, (DirectorySet{a, m}));

  Command(kCmEditArea);
  // Spaces only count as empty: a is removed and m moves up to be the main directory.
  ChangeRecord([&](AreaRecord& r) { SetFieldText(r.DLPath, "  "); });
  Command(tui::kCmOk);
  terminal.Key(tui::kKeyEscape);
  RunList();
  EXPECT_EQ(soft->DLPath, (DirectorySet{m}));
}

TEST_F(AreaEditors, TheDirectoryListIsHeldUntilOkAndStoresNoEmptyEntry) {
  const std::string files = dir.Path() + "/files/";
  const std::string b = Directory("b");
  // Cancel runs first because it must leave Soft and the flag untouched for the OK round that
  // shares them.
  for (const tui::Command end : {tui::kCmCancel, tui::kCmOk}) {
    SCOPED_TRACE(end);
    std::string field;
    Command(kCmEditArea);
    Command(kCmEditDirectories);
    // Moves to the input line, clears it and types the path with spaces around it and no
    // separator; it must still be stored as files/b/.
    terminal.Key(tui::kKeyTab).Key(tui::kKeyCtrl | 'Y').Type(" " + files + "b ");
    Command(kCmAppendItem);
    terminal.Key(tui::kKeyCtrl | 'Y');
    // Appends a blank entry, which has to be gone from the stored set.
    Command(kCmAppendItem);
    Command(tui::kCmOk);
    // The list dialog has closed but the area dialog has not, so this shows the field following
    // the edited list: files/b/ sorts before files/soft/.
    terminal.Then([&] { field = Top<AreaDialog>()->DirectoryLine()->Text(); });
    Command(end);
    terminal.Key(tui::kKeyEscape);
    RunList();
    EXPECT_EQ(field, b);
    if (end == tui::kCmCancel) {
      EXPECT_EQ(soft->DLPath, (DirectorySet{files + "soft/"}));
      EXPECT_FALSE(base.Modified);
    } else {
      EXPECT_EQ(soft->DLPath, (DirectorySet{b, files + "soft/"}));
      EXPECT_TRUE(base.Modified);
    }
  }
}

TEST_F(AreaEditors, BrowsingForADirectorySetsTheFieldsAndOnlyOkStoresThem) {
  const std::string chosen = Directory("chosen");
  const std::string start = platform::CurrentDirectory();
  // Cancel first again: the second round expects the browser to start at files/soft, which holds
  // only if the first one stored nothing.
  for (const tui::Command end : {tui::kCmCancel, tui::kCmOk}) {
    SCOPED_TRACE(end);
    AreaRecord shown;
    std::string cwd_inside;
    Command(kCmEditArea);
    Command(kCmBrowseDirectory);
    terminal.Then([&] { cwd_inside = platform::CurrentDirectory(); })
        .Key(tui::kKeyCtrl | 'Y')
        .Type(chosen);
    // Ends the browser; `end` below is what closes the area dialog.
    Command(tui::kCmOk);
    terminal.Then([&] { shown = Top<AreaDialog>()->CurrentRecord(); });
    Command(end);
    terminal.Key(tui::kKeyEscape);
    RunList();
    EXPECT_EQ(cwd_inside, dir.Path() + "/files/soft");  // the browser starts at the main directory
    // The browser changed the process's directory, so this proves that it is restored after the
    // choice.
    EXPECT_EQ(platform::CurrentDirectory(), start);
    EXPECT_EQ(FieldText(shown.DLPath), chosen);
    EXPECT_EQ(FieldText(shown.ULPath), chosen);
    EXPECT_EQ(FieldText(shown.FileList), chosen + "files.bbs");
    if (end == tui::kCmCancel) {
      EXPECT_EQ(soft->DLPath, (DirectorySet{dir.Path() + "/files/soft/"}));
      EXPECT_FALSE(base.Modified);
    } else {
      // files/soft/ is gone, since browsing replaces the whole set.
      EXPECT_EQ(soft->DLPath, (DirectorySet{chosen}));
      EXPECT_EQ(soft->ULPath, chosen);
      EXPECT_EQ(soft->FileList, chosen + "files.bbs");
    }
  }
}

TEST_F(AreaEditors, ShiftDownMovesTheAreaAndClosingTheListMarksTheBaseModified) {
  bool modified_before_closing = true;
  // The area moves at once, but the flag is still clear while the list is open; closing the list
  // sets it.
  terminal.Key(tui::kKeyShift | tui::kKeyDown).Then([&] { modified_before_closing = base.Modified; });
  terminal.Key(tui::kKeyEscape);
  RunList();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Docs", "Soft"}));
  EXPECT_FALSE(modified_before_closing);
  EXPECT_TRUE(base.Modified);
}

TEST_F(AreaEditors, AnAreaThatHostsAnEchoIsNotDeletedAndOthersOnlyOnYes) {
  auto echo = std::make_unique<FileEcho>("SOFTECHO");
  // This link from the echo is what blocks the deletion of Soft.
  echo->Area = soft;
  base.AddEcho(std::move(echo));
  // Cleared again after the echo is added, so that the final check sees only the deletion.
  base.Modified = false;
  std::string refusal, question;
  std::vector<std::string> after_refusal, after_no;
  // No question is asked for Soft: the box is a plain refusal naming the echo, and Enter dismisses
  // it.
  terminal.Key(tui::kKeyDelete).Then([&] { refusal = BoxText(); }).Key(tui::kKeyEnter);
  terminal.Then([&] { after_refusal = Names(); });
  terminal.Key(tui::kKeyDown).Key(tui::kKeyDelete);
  Command(tui::kCmNo);
  terminal.Then([&] { after_no = Names(); });
  // The second Delete again asks about Docs, so answering No left both the area and the focus in
  // place.
  terminal.Key(tui::kKeyDelete).Then([&] { question = BoxText(); });
  Command(tui::kCmYes);
  terminal.Key(tui::kKeyEscape);
  RunList();
  EXPECT_EQ(refusal, FormatText(218, {"SOFTECHO"}));
  EXPECT_EQ(after_refusal, (std::vector<std::string>{"Soft", "Docs"}));
  EXPECT_EQ(after_no, (std::vector<std::string>{"Soft", "Docs"}));
  EXPECT_EQ(question, FormatText(219, {"Docs"}));
  EXPECT_EQ(Names(), std::vector<std::string>{"Soft"});
  EXPECT_TRUE(base.Modified);
}

TEST_F(AreaEditors, WithNoAreasDeleteEditAndFilesDoNothingAndInsMakesTheFirst) {
  AreaBase empty;
  bool browsed = false;
  bool box_seen = false;
  // Anything but the list on top means that a box or dialog has opened. The later check ORs into
  // the same variable so that this result is not lost.
  terminal.Key(tui::kKeyDelete).Then([&] { box_seen = Top<AreaListDialog>() == nullptr; });
  terminal.Key(tui::kKeyShift | tui::kKeyDown).Key(tui::kKeyShift | tui::kKeyUp);
  Command(kCmEditArea);
  Command(kCmBrowseArea);
  terminal.Then([&] { box_seen = box_seen || Top<AreaListDialog>() == nullptr; });
  Command(kCmInsertItem);
  Command(tui::kCmOk);
  terminal.Key(tui::kKeyEscape);
  // Called directly because RunList always edits the fixture's base, which has areas.
  EditAreas(program, empty, [&](FileArea&) { browsed = true; }, {});
  EXPECT_TRUE(terminal.ScriptDone());
  EXPECT_FALSE(browsed);
  EXPECT_FALSE(box_seen);
  ASSERT_EQ(empty.Areas().size(), 1u);
  EXPECT_EQ(empty.Areas()[0]->Name, GetText(217));
  // With no focused area to take paths from, the new one has none, and OK accepts that since only
  // the name is required.
  EXPECT_TRUE(empty.Areas()[0]->DLPath.empty());
}

TEST_F(AreaEditors, FilesBrowsesTheFocusedAreaAndImportReloadsTheList) {
  std::vector<FileArea*> browsed;
  int range = -1;
  terminal.Key(tui::kKeyDown);
  Command(kCmBrowseArea);
  Command(kCmImportAreas);
  terminal.Then([&] { range = Top<AreaListDialog>()->List()->Range(); }).Key(tui::kKeyEscape);
  // The pointer is stored rather than a name, to show that the callback gets the base's own area
  // and not a copy.
  RunList([&](FileArea& area) { browsed.push_back(&area); },
          [&] {
            base.AddArea(std::make_unique<FileArea>("Imported"));
            return true;
          });
  EXPECT_EQ(browsed, std::vector<FileArea*>{docs});
  // Soft, Docs and Imported: the open list took up the area added behind its back once the import
  // returned true.
  EXPECT_EQ(range, 3);
}

}  // namespace
}  // namespace arbolet::ui
