// The file-area browser on an in-memory screen, on real lists and files in
// a temporary directory.
#include "ui/area_browser_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "filebase/area_lists.h"
#include "filebase/file_entry_operations.h"
#include "platform/failing_system_calls.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/date_text.h"
#include "shell/size_text.h"
#include "shell/log.h"
#include "shell/test_support.h"
#include "text/cp866_literal.h"
#include "tui/cluster.h"
#include "tui/commands.h"
#include "tui/editor.h"
#include "tui/memory_terminal.h"
#include "tui/scroll_bar.h"
#include "ui/area_test_support.h"
#include "ui/file_entry_list.h"
#include "ui/list_commands.h"
#include "ui/manager_app.h"
#include "ui/screen_test_support.h"
#include "ui/screen_user_interface.h"
#include "ui/string_list_dialog.h"

namespace arbolet::ui {
namespace {

// Runs the browser against a script. The tests first queue keys, commands and looks at the screen,
// then call Browse, which plays them and returns when the browser closes. Locals captured by
// queued steps must therefore live until Browse returns, and checks on files and entries come
// after it.
class Browser : public testing_support::AppScreenTest {
 protected:
  // An area with its own directory and list file holding `list`.
  FileArea& AddArea(const std::string& name, const std::string& list) {
    return testing_support::AddListedArea(base, dir, name, list);
  }
  std::string AddFile(const std::string& area, const std::string& name, const std::string& bytes = "data") {
    return dir.Write(area + "/" + name, bytes);
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir.File(name)); }

  // Null while a message box, the picker or another dialog is on top, so a non-null result also
  // shows that the browser is open and in front.
  AreaBrowserDialog* Dialog() const { return dynamic_cast<AreaBrowserDialog*>(app.TopView()); }
  bool Shows(const std::string& text) const { return Rows().find(text) != std::string::npos; }

  // Script steps.
  void FocusEditor() {
    // The dialog does not exist yet when the step is queued, so it is looked up when the step
    // runs.
    terminal.Then([this] { Dialog()->DescriptionEditor()->Focus(); });
  }
  void FocusList() {
    terminal.Then([this] { Dialog()->List()->Focus(); });
  }
  // Replaces the focused entry's description (of a few lines) by typing
  // the lines of `text`, separated by "\n".
  void TypeDescription(const std::string& text) {
    FocusEditor();
    for (int i = 0; i < 8; ++i) terminal.Key(tui::kKeyCtrl | 'Y');
    std::size_t start = 0;
    for (;;) {
      // "New A\nsecond" finds the break at 5, types "New A" and Enter, and goes on from 6; the
      // last piece has no break and ends the loop without Enter. An empty text types nothing and
      // leaves the editor empty.
      const std::size_t end = text.find('\n', start);
      terminal.Type(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      terminal.Key(tui::kKeyEnter);
      start = end + 1;
    }
    // Later arrow keys are meant for the list, whose focus change is what commits the text.
    FocusList();
  }
  // The start of a text as a message box shows it (it wraps longer ones).
  static std::string Start(const std::string& text) { return text.substr(0, 24); }
  // Ticks the check boxes of the open "DEL_FD" and presses OK.
  void AnswerDelete(std::uint32_t what) {
    // The ticks are captured by value, as this function has returned by the time the step runs.
    // The value 1 ticks the entry, 2 the file, 3 both.
    terminal.Then([this, what] {
      for (const auto& view : dynamic_cast<tui::Group*>(app.TopView())->Subviews())
        if (auto* boxes = dynamic_cast<tui::CheckBoxes*>(view.get())) boxes->SetValue(what);
    });
    Command(tui::kCmOk);
  }
  void Browse(FileArea& area) {
    BrowseArea(app, config, base, &area);
    // Steps left over mean that the browser closed too early, for instance because an expected
    // question never came up.
    EXPECT_TRUE(terminal.ScriptDone());
  }
};

// The Down key makes the list announce that the focus leaves A, which commits the two typed lines;
// Up shows them again from the entry. In the file the second line is lined up under the first, so
// that it reads as a continuation.
TEST_F(Browser, AnEditedDescriptionIsShownOnceWhenTheFocusComesBack) {
  FileArea& area = AddArea("SOFT", "A.ZIP        Old A\r\nB.ZIP        Old B\r\n");
  AddFile("SOFT", "A.ZIP");
  AddFile("SOFT", "B.ZIP");
  std::string on_b, back_on_a;
  TypeDescription("New A\nsecond");
  terminal.Key(tui::kKeyDown).Then([&] { on_b = Dialog()->DescriptionEditor()->Text(); });
  terminal.Key(tui::kKeyUp).Then([&] { back_on_a = Dialog()->DescriptionEditor()->Text(); });
  terminal.Key(tui::kKeyEscape);
  Command(tui::kCmYes);
  Browse(area);
  EXPECT_EQ(on_b, "Old B\r\n");
  EXPECT_EQ(back_on_a, "New A\r\nsecond\r\n");
  EXPECT_EQ(dir.Read("SOFT/files.bbs"), "A.ZIP        New A\r\n             second\r\nB.ZIP        Old B\r\n");
}

// The backup level of 1 makes the write keep the previous list as files.BA1.
TEST_F(Browser, ClosingWithYesWritesTheListAndTurnsTheBackups) {
  config.BAK_Level = 1;
  FileArea& area = AddArea("SOFT", "A.ZIP        Old A\r\n");
  AddFile("SOFT", "A.ZIP");
  TypeDescription("New A");
  std::string question;
  terminal.Key(tui::kKeyEscape);
  Look(question);
  Command(tui::kCmYes);
  Browse(area);
  EXPECT_NE(question.find(GetText(214)), std::string::npos);
  EXPECT_EQ(dir.Read("SOFT/files.bbs"), "A.ZIP        New A\r\n");
  EXPECT_EQ(dir.Read("SOFT/files.BA1"), "A.ZIP        Old A\r\n");
}

// Two kinds of change are made, a new text and a new order through Shift+Down, and No has to undo
// both in memory. The write afterwards would bring to light an entry that still held a refused
// edit.
TEST_F(Browser, NoReadsTheListBackSoThatALaterWriteStoresNothingRefused) {
  FileArea& area = AddArea("SOFT", "A.ZIP        Old A\r\nB.ZIP        Old B\r\n");
  AddFile("SOFT", "A.ZIP");
  TypeDescription("Refused");
  terminal.Key(tui::kKeyShift | tui::kKeyDown);
  terminal.Key(tui::kKeyEscape);
  Command(tui::kCmNo);
  Browse(area);
  ASSERT_EQ(area.Entries.Size(), 2u);
  EXPECT_EQ(area.Entries.At(0).Lines, std::vector<std::string>{"Old A"});
  EXPECT_EQ(area.Entries.At(0).FileName, "A.ZIP");
  // A write of the list (a GEN run, say) finds nothing to change.
  EXPECT_TRUE(WriteList(area));
  EXPECT_EQ(dir.Read("SOFT/files.bbs"), "A.ZIP        Old A\r\nB.ZIP        Old B\r\n");
  // Reading the list back has looked for its files again, so A.ZIP counts as present.
  EXPECT_FALSE(area.Entries.At(0).IsMissing());
}

// No arrow key follows the typing, so it is closing itself that commits the text. Cancel makes
// Valid return false; the change flag stays set, and the second Escape asks again.
TEST_F(Browser, CancelAtTheQuestionKeepsTheBrowserOpen) {
  FileArea& area = AddArea("SOFT", "A.ZIP        A\r\n");
  TypeDescription("Changed");
  bool open_after_cancel = false;
  terminal.Key(tui::kKeyEscape);
  Command(tui::kCmCancel);
  terminal.Then([&] { open_after_cancel = Dialog() != nullptr; });
  terminal.Key(tui::kKeyEscape);
  Command(tui::kCmYes);
  Browse(area);
  EXPECT_TRUE(open_after_cancel);
  EXPECT_EQ(dir.Read("SOFT/files.bbs"), "A.ZIP        Changed\r\n");
}

// A file entry gets the default in place of an emptied text, both in memory and in the file.
TEST_F(Browser, ADescriptionEditedDownToNothingBecomesTheDefaultComment) {
  FileArea& area = AddArea("SOFT", "A.ZIP        Old A\r\nB.ZIP        B\r\n");
  TypeDescription("");
  terminal.Key(tui::kKeyDown).Key(tui::kKeyEscape);
  Command(tui::kCmYes);
  Browse(area);
  EXPECT_EQ(area.Entries.At(0).Lines, std::vector<std::string>{std::string(kDefaultDescription)});
  EXPECT_EQ(dir.Read("SOFT/files.bbs"), "A.ZIP        " + std::string(kDefaultDescription) + "\r\nB.ZIP        B\r\n");
}

// No text is edited, so only the list's order flag can bring up the question.
TEST_F(Browser, ReorderingWithShiftUpAloneAsksWhetherToSave) {
  FileArea& area = AddArea("SOFT", "A.ZIP        A\r\nB.ZIP        B\r\n");
  std::string question;
  terminal.Key(tui::kKeyDown).Key(tui::kKeyShift | tui::kKeyUp).Key(tui::kKeyEscape);
  Look(question);
  Command(tui::kCmYes);
  Browse(area);
  EXPECT_NE(question.find(GetText(214)), std::string::npos);
  EXPECT_EQ(dir.Read("SOFT/files.bbs"), "B.ZIP        B\r\nA.ZIP        A\r\n");
}

TEST_F(Browser, ClosingWithoutChangesAsksNothing) {
  FileArea& area = AddArea("SOFT", "A.ZIP        A\r\n");
  terminal.Key(tui::kKeyDown).Key(tui::kKeyEscape);
  Browse(area);
  EXPECT_EQ(dir.Read("SOFT/files.bbs"), "A.ZIP        A\r\n");
}

TEST_F(Browser, TheInfoLineTellsCommentsMissingFilesAndFiles) {
  config.UseAloneCmt = true;
  config.UseDLC = true;
  FileArea& area = AddArea("SOFT", "A.ZIP        [5] Here\r\n  A comment\r\nB.ZIP        Gone\r\n");
  AddFile("SOFT", "a.zip", "12345");
  std::vector<std::string> infos;
  std::vector<bool> view_enabled, move_enabled;
  const auto look = [&] {
    infos.push_back(Dialog()->InfoText());
    view_enabled.push_back(app.Commands().Has(kCmViewFile));
    move_enabled.push_back(app.Commands().Has(kCmMoveFile));
  };
  terminal.Then(look).Key(tui::kKeyDown).Then(look).Key(tui::kKeyDown).Then(look).Key(tui::kKeyEscape);
  Browse(area);
  ASSERT_EQ(infos.size(), 3u);
  const FileEntry& a = area.Entries.At(0);
  EXPECT_EQ(infos[0], SizeText(a.Size) + "  " + DateText(a.Time) + "  [  5] " + a.DisplayName());
  EXPECT_EQ(infos[1], GetText(200));
  EXPECT_EQ(infos[2], GetText(201));
  EXPECT_EQ(view_enabled, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(move_enabled, (std::vector<bool>{true, false, true}));
  // The commands are the other dialogs' again after the browser.
  EXPECT_TRUE(app.Commands().Has(kCmViewFile));
}

// The rectangles are copied while the dialog is open, because it is gone after Browse. The 16
// repeats the browser's indicator width and has to change along with it.
TEST_F(Browser, TheEditorHasItsScrollBarsAndIndicatorAroundIt) {
  FileArea& area = AddArea("SOFT", "A.ZIP        A\r\n");
  tui::Rect editor, vertical, horizontal, indicator;
  bool first_click = false, framed = false;
  terminal.Then([&] {
    editor = Dialog()->DescriptionEditor()->Bounds();
    vertical = Dialog()->VerticalBar()->Bounds();
    horizontal = Dialog()->HorizontalBar()->Bounds();
    indicator = Dialog()->PositionIndicator()->Bounds();
    first_click = Dialog()->DescriptionEditor()->HasOption(tui::kOptionFirstClick);
    framed = Dialog()->DescriptionEditor()->HasOption(tui::kOptionFramed);
  });
  terminal.Key(tui::kKeyEscape);
  Browse(area);
  EXPECT_EQ(vertical, tui::Rect(editor.b.x, editor.a.y, editor.b.x + 1, editor.b.y));
  EXPECT_EQ(horizontal, tui::Rect(editor.a.x + 16, editor.b.y, editor.b.x - 1, editor.b.y + 1));
  EXPECT_EQ(indicator, tui::Rect(editor.a.x, editor.b.y, editor.a.x + 16, editor.b.y + 1));
  EXPECT_TRUE(first_click);
  EXPECT_TRUE(framed);
}

// The entries are A, a comment at 1, B, and a comment at 3. Typed comment lines get a leading
// blank where they lack one, and too deep an indent is cut back. The comment at 3 is emptied and
// writes nothing, which is why only three entries come back.
TEST_F(Browser, ACommittedCommentStaysACommentAndAnEmptiedOneGetsNoDefault) {
  config.UseAloneCmt = true;
  FileArea& area = AddArea("SOFT", "A.ZIP        A\r\n  Old comment\r\nB.ZIP        B\r\n  Second comment\r\n");
  // Lines without a leading blank, with a ">", with too many blanks.
  terminal.Key(tui::kKeyDown);
  TypeDescription("No blank\n>quoted\n                  deep");
  terminal.Key(tui::kKeyDown).Key(tui::kKeyDown);
  TypeDescription("");
  std::vector<std::string> emptied = {"not committed"};
  terminal.Key(tui::kKeyUp).Then([&] { emptied = area.Entries.At(3).Lines; });
  terminal.Key(tui::kKeyEscape);
  Command(tui::kCmYes);
  Browse(area);
  EXPECT_TRUE(emptied.empty());
  EXPECT_EQ(area.Entries.At(1).Lines, (std::vector<std::string>{" No blank", " >quoted", "            deep"}));
  // Read back, the file holds the same entries: no bogus file entries.
  area.ListRead = false;
  area.Entries = DescriptionList();
  ReadList(area);
  ASSERT_EQ(area.Entries.Size(), 3u);
  EXPECT_EQ(area.Entries.At(0).FileName, "A.ZIP");
  EXPECT_TRUE(area.Entries.At(1).IsComment());
  EXPECT_EQ(area.Entries.At(1).Lines, (std::vector<std::string>{" No blank", " >quoted", "            deep"}));
  EXPECT_EQ(area.Entries.At(2).FileName, "B.ZIP");
  EXPECT_EQ(area.Entries.At(2).Lines, std::vector<std::string>{"B"});
}

// Focus on B at 2 is refused because entry 1 before it is a comment, and focus on 1 because it is
// one itself. Neither attempt changes the list, so the final Escape brings no question.
TEST_F(Browser, InsertingACommentNextToAnotherIsRefusedWithText210) {
  config.UseAloneCmt = true;
  FileArea& area = AddArea("SOFT", "A.ZIP        A\r\n  A comment\r\nB.ZIP        B\r\n");
  std::string after_comment, on_comment;
  terminal.Key(tui::kKeyDown).Key(tui::kKeyDown);
  Command(kCmInsertComment);
  Look(after_comment);
  terminal.Key(tui::kKeyEnter).Key(tui::kKeyUp);
  Command(kCmInsertComment);
  Look(on_comment);
  terminal.Key(tui::kKeyEnter).Key(tui::kKeyEscape);
  Browse(area);
  EXPECT_NE(after_comment.find(Start(GetText(210))), std::string::npos);
  EXPECT_NE(on_comment.find(Start(GetText(210))), std::string::npos);
  EXPECT_EQ(area.Entries.Size(), 3u);
}

// The comment takes index 0, A and B move to 1 and 2, and the focus stays at 0, so the editor
// shows the new block rather than A.
TEST_F(Browser, ACommentGoesBeforeTheFocusedEntryAlsoAtTheTopOfTheList) {
  config.UseAloneCmt = true;
  FileArea& area = AddArea("SOFT", "A.ZIP        A\r\nB.ZIP        B\r\n");
  std::string shown;
  Command(kCmInsertComment);
  terminal.Then([&] { shown = Dialog()->DescriptionEditor()->Text(); });
  terminal.Key(tui::kKeyEscape);
  Command(tui::kCmYes);
  Browse(area);
  ASSERT_EQ(area.Entries.Size(), 3u);
  EXPECT_TRUE(area.Entries.At(0).IsComment());
  EXPECT_EQ(shown, " \xFE\r\n");
  EXPECT_EQ(dir.Read("SOFT/files.bbs"), " \xFE\r\nA.ZIP        A\r\nB.ZIP        B\r\n");
}

// With the default the configuration decides, and its setting is off here; the area's own Yes
// overrides it in the second run.
TEST_F(Browser, InsertCommentIsEnabledOnlyWhereTheAreaUsesComments) {
  FileArea& area = AddArea("SOFT", "A.ZIP        A\r\n");
  std::vector<bool> enabled;
  for (TriState setting : {TriState::kDefault, TriState::kYes}) {
    area.AloneCmt = setting;
    terminal.Then([&] { enabled.push_back(app.Commands().Has(kCmInsertComment)); }).Key(tui::kKeyEscape);
    Browse(area);
  }
  EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
}

// The handlers have to guard themselves against an empty list. Inserting a comment is left out of
// the loop because it does work there, at index 0.
TEST_F(Browser, WithoutEntriesTheCommandsActOnNothing) {
  config.UseAloneCmt = true;
  FileArea& area = AddArea("SOFT", "");
  bool still_browsing = true, editor_disabled = false;
  for (tui::Command command : {kCmViewFile, kCmMoveFile, kCmDeleteFile, kCmShowEntry}) {
    Command(command);
    terminal.Then([&] { still_browsing = still_browsing && Dialog() != nullptr; });
  }
  terminal.Then([&] { editor_disabled = Dialog()->DescriptionEditor()->GetState(tui::kStateDisabled); });
  terminal.Key(tui::kKeyEscape);
  Browse(area);
  EXPECT_TRUE(still_browsing);
  EXPECT_TRUE(editor_disabled);
  EXPECT_TRUE(area.Entries.Empty());
}

TEST_F(Browser, AListThatDidNotLoadWholeIsNeverWrittenAndTheSysopIsTold) {
  const std::string list = "A.ZIP        A\r\n\"BROKEN.ZIP no end\r\nC.ZIP        C\r\n";
  FileArea& area = AddArea("SOFT", list);
  std::string opening, closing;
  Look(opening);
  terminal.Key(tui::kKeyEnter);
  TypeDescription("Edited");
  terminal.Key(tui::kKeyEscape);
  Look(closing);
  terminal.Key(tui::kKeyEnter);
  Browse(area);
  EXPECT_NE(opening.find(GetText(1201)), std::string::npos);
  EXPECT_NE(closing.find(Start(FormatText(1262, {"SOFT", 2}))), std::string::npos);
  EXPECT_EQ(dir.Read("SOFT/files.bbs"), list);
  EXPECT_TRUE(log.Has("! " + FormatText(1262, {"SOFT", 2})));
}

// The script used as a viewer writes each argument in brackets on a line of its own. A shell would
// split or expand the blank, semicolon and $(x) in the file name, so one bracketed path shows that
// it was passed whole. The screen is suspended for the run and for the failed start, but not when
// no viewer matches.
TEST_F(Browser, ViewingRunsTheViewerWithThePathAsAnArgumentOfItsOwn) {
  config.Formatting = 2;
  config.FileNameApi = 2;
  FileArea& area = AddArea("SOFT", "\"my file;$(x).txt\" A text\r\nA.BIN B\r\n");
  const std::string path = AddFile("SOFT", "my file;$(x).txt");
  AddFile("SOFT", "A.BIN");
  const std::string seen = dir.File("arguments");
  const std::string viewer = dir.Write("viewer.sh", "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > " + seen + "\n");
  std::filesystem::permissions(viewer, std::filesystem::perms{0755});
  config.Viewer = {"*.txt " + viewer + " -opt", "*.bin no-such-viewer"};
  std::string no_viewer_box, failed_start;
  Command(kCmViewFile);
  terminal.Key(tui::kKeyDown);
  Command(kCmViewFile);
  Look(failed_start);
  // Removed by a queued step, since the second command still needs the *.bin line.
  terminal.Key(tui::kKeyEnter).Then([&] { config.Viewer.pop_back(); });
  Command(kCmViewFile);
  Look(no_viewer_box);
  terminal.Key(tui::kKeyEnter).Key(tui::kKeyEscape);
  Browse(area);
  EXPECT_EQ(dir.Read("arguments"), "[-opt]\n[" + path + "]\n");
  EXPECT_EQ(terminal.Suspensions(), 2);
  EXPECT_NE(failed_start.find(Start(FormatText(211, {2}))), std::string::npos);
  EXPECT_NE(no_viewer_box.find(Start(GetText(212))), std::string::npos);
}

// The first Escape closes the viewer list and the second the browser. Editing viewers marks the
// configuration, not the area, so no save question follows.
TEST_F(Browser, TheViewerListIsEditedInPlaceAndMarksTheConfiguration) {
  FileArea& area = AddArea("SOFT", "A.ZIP        A\r\n");
  config.Viewer = {"*.txt less"};
  std::string title;
  Command(kCmEditViewers);
  terminal.Then([&] { title = dynamic_cast<StringListDialog*>(app.TopView())->Title(); });
  terminal.Key(tui::kKeyDelete).Key(tui::kKeyEscape).Key(tui::kKeyEscape);
  Browse(area);
  EXPECT_EQ(title, GetText(213));
  EXPECT_TRUE(config.Viewer.empty());
  EXPECT_TRUE(config.Modified);
}

// The refused move leaves the entry count as it was and sets no change flag, so Escape asks
// nothing. The other area was not chosen, and its list is not even read.
TEST_F(Browser, MovingAFileToItsOwnAreaIsRefusedAndLeavesBothListsAlone) {
  FileArea& area = AddArea("SOFT", "A.ZIP        A\r\nB.ZIP        B\r\n");
  FileArea& other = AddArea("OTHER", "C.ZIP        C\r\n");
  AddFile("SOFT", "A.ZIP");
  std::string refusal;
  Command(kCmMoveFile);
  terminal.Key(tui::kKeyEnter);  // the picker starts at the first area, this one
  Look(refusal);
  terminal.Key(tui::kKeyEnter).Key(tui::kKeyEscape);
  Browse(area);
  EXPECT_NE(refusal.find(Start(GetText(203))), std::string::npos);
  EXPECT_EQ(area.Entries.Size(), 2u);
  EXPECT_FALSE(other.ListRead);
  EXPECT_EQ(dir.Read("SOFT/files.bbs"), "A.ZIP        A\r\nB.ZIP        B\r\n");
  EXPECT_EQ(dir.Read("OTHER/files.bbs"), "C.ZIP        C\r\n");
  EXPECT_TRUE(Exists("SOFT/A.ZIP"));
}

TEST_F(Browser, AMovedFileGoesWithItsEntryAndBothListsAreWrittenAtOnce) {
  config.Sorted = true;
  FileArea& area = AddArea("SOFT", "A.ZIP        A\r\nB.ZIP        B\r\n");
  AddArea("OTHER", "C.ZIP        C\r\n");
  AddFile("SOFT", "B.ZIP", "bytes of b");
  AddFile("OTHER", "C.ZIP");
  std::string focused_after;
  // An edit made before the move goes to disk with it.
  terminal.Key(tui::kKeyDown);
  TypeDescription("Moved B");
  Command(kCmMoveFile);
  terminal.Key(tui::kKeyDown).Key(tui::kKeyEnter);
  terminal.Then([&] { focused_after = Dialog()->InfoText(); });
  // Nothing is left to save: no question.
  terminal.Key(tui::kKeyEscape);
  Browse(area);
  EXPECT_FALSE(Exists("SOFT/B.ZIP"));
  EXPECT_EQ(dir.Read("OTHER/B.ZIP"), "bytes of b");
  EXPECT_EQ(dir.Read("SOFT/files.bbs"), "A.ZIP        A\r\n");
  EXPECT_EQ(dir.Read("OTHER/files.bbs"), "B.ZIP        Moved B\r\nC.ZIP        C\r\n");
  EXPECT_EQ(focused_after, GetText(201));  // A.ZIP, whose file is not there
  EXPECT_TRUE(log.Has("  " + FormatText(205, {"B.ZIP", "OTHER"})));
}

// Each round ticks both boxes, so a No or Cancel at the second question must also keep the entry,
// not just the file. Since nothing changes, each round meets A.ZIP again and the last Escape
// closes without a question.
TEST_F(Browser, DeletingAskedNoOrCancelledKeepsTheEntryAndTheFile) {
  FileArea& area = AddArea("SOFT", "A.ZIP        A\r\nB.ZIP        B\r\n");
  AddFile("SOFT", "A.ZIP");
  std::string question;
  for (tui::Command answer : {tui::kCmNo, tui::kCmCancel}) {
    Command(kCmDeleteFile);
    AnswerDelete(3);
    Look(question);
    Command(answer);
  }
  // Cancel in the dialog itself does nothing either.
  Command(kCmDeleteFile);
  Command(tui::kCmCancel);
  terminal.Key(tui::kKeyEscape);
  Browse(area);
  EXPECT_NE(question.find(Start(FormatText(208, {"A.ZIP"}))), std::string::npos);
  EXPECT_EQ(area.Entries.Size(), 2u);
  EXPECT_TRUE(Exists("SOFT/A.ZIP"));
  EXPECT_EQ(dir.Read("SOFT/files.bbs"), "A.ZIP        A\r\nB.ZIP        B\r\n");
}

// Each removal leaves the focus at index 0, so the three deletions meet A.ZIP, B.ZIP and the
// comment in turn. Only the first queues a Yes for the file.
TEST_F(Browser, DeletingWithYesRemovesTheFileAndTheEntry) {
  FileArea& area = AddArea("SOFT", "A.ZIP        A\r\nB.ZIP        B\r\n  A comment\r\n");
  AddFile("SOFT", "A.ZIP");
  AddFile("SOFT", "B.ZIP");
  config.UseAloneCmt = true;
  Command(kCmDeleteFile);
  AnswerDelete(3);
  Command(tui::kCmYes);
  // The entry alone, the file stays; a comment has no file to ask about.
  Command(kCmDeleteFile);
  AnswerDelete(1);
  Command(kCmDeleteFile);
  AnswerDelete(3);
  terminal.Key(tui::kKeyEscape);
  Command(tui::kCmYes);
  Browse(area);
  EXPECT_FALSE(Exists("SOFT/A.ZIP"));
  EXPECT_TRUE(Exists("SOFT/B.ZIP"));
  EXPECT_TRUE(area.Entries.Empty());
  EXPECT_EQ(dir.Read("SOFT/files.bbs"), "");
}

TEST_F(Browser, AFileThatCannotBeDeletedKeepsItsEntryAndTheSysopIsToldWhy) {
  FileArea& area = AddArea("SOFT", "A.ZIP        A\r\n");
  const std::string file = AddFile("SOFT", "A.ZIP");
  // The body runs with deletion failing with EPERM and reports by its return value: 1 when the
  // entry count is wrong, 2 when the box lacks the message, 4 when the log gives no reason. The
  // bits combine, so 5 means the first and last together.
  const int code = platform::testing::RunWithFailingCalls({platform::testing::FileOperation::kDeleting}, EPERM, [&] {
    std::string box;
    Command(kCmDeleteFile);
    AnswerDelete(3);
    Command(tui::kCmYes);
    Look(box);
    terminal.Key(tui::kKeyEnter).Key(tui::kKeyEscape);
    Browse(area);
    int faults = 0;
    if (area.Entries.Size() != 1) faults |= 1;
    if (box.find(Start(FormatText(1266, {file, "x"}))) == std::string::npos) faults |= 2;
    // The reason follows the path.
    const std::string said = "! " + FormatText(1266, {file, ""});
    const auto lines = log.Lines();
    if (std::none_of(lines.begin(), lines.end(), [&](const std::string& line) {
          return line.size() > said.size() && line.compare(0, said.size(), said) == 0;
        }))
      faults |= 4;
    return faults;
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(Exists("SOFT/A.ZIP"));
  EXPECT_EQ(dir.Read("SOFT/files.bbs"), "A.ZIP        A\r\n");
}

}  // namespace
}  // namespace arbolet::ui
