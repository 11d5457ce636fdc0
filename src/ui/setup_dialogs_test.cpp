// The setup dialogs of the configuration on the in-memory screen: what each
// stores, that a value which does not do keeps the dialog open with the
// sysop's input and stores nothing, the rewrite of the description lists,
// the choice of the area control file and the string-list sections.
#include <gtest/gtest.h>

#include "config/area_base.h"
#include "filebase/area_lists.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "text/cp866_literal.h"
#include "tui/input_line.h"
#include "ui/app_commands.h"
#include "ui/area_file_choice.h"
#include "ui/bbs_setup_dialog.h"
#include "ui/eproc_setup_dialog.h"
#include "ui/fapi_setup_dialog.h"
#include "ui/ftn_setup_dialog.h"
#include "ui/gfil_setup_dialog.h"
#include "ui/scan_setup_dialog.h"
#include "ui/settings_dialog.h"
#include "ui/setup_test_support.h"
#include "ui/string_list_dialog.h"
#include "ui/string_list_sections.h"

namespace arbolet::ui {
namespace {

using testing_support::SetupFixture;

// Input is queued first and the setup function called afterwards: it runs the dialog to its end
// and consumes the queue, so anything to be seen while the dialog is open must be captured by a
// queued step.
class SetupDialogs : public ::testing::Test, public SetupFixture {
 protected:
  void SetUp() override {
    testing_support::MakeStandardHome(home);
    LoadConfig(testing_support::StandardConfigText());
    ASSERT_FALSE(Logged("! ")) << "the standard configuration loads without errors";
    // Cleared after loading, so that a later true value can only come from what the test itself
    // did.
    config.Modified = false;
  }

  // The dialog on top of the screen, when it is a setup dialog.
  SettingsDialog* Open() const { return dynamic_cast<SettingsDialog*>(app.TopView()); }

  // Puts a record into the open dialog, as if the sysop had typed it.
  template <typename T>
  SetupFixture& Enter(const T& record) {
    // The step runs later, when the dialog is open, so it keeps its own copy of the record;
    // callers go on changing theirs. The second copy is needed because the captured one is const
    // inside the lambda and AsRecord is given a writable record.
    return Then([this, record] {
      T copy = record;
      ASSERT_NE(Open(), nullptr);
      Open()->SetData(AsRecord(copy));
    });
  }
  template <typename T>
  T Shown() const {
    T record;
    // With no setup dialog on top the result is a default record, so tests that need certainty
    // also check Open().
    if (Open()) Open()->GetData(AsRecord(record));
    return record;
  }
};

TEST_F(SetupDialogs, FtnStoresEveryValueAndMakesTheNewAddressTheBase) {
  // Tab counts fields from the first: address 0, robot address 1, UTC 2, and four more Tabs reach
  // the packet password at 6.
  Retype("2:5020/77").Tab().Retype("2:5020/77.9").Tab().Retype("-2").Tab(4).Retype("PW").Key(tui::kKeyEnter);
  ASSERT_TRUE(RunFtnSetup(app, config));
  EXPECT_EQ(config.PrimaryAddr, (FtnAddress{2, 5020, 77, 0}));
  EXPECT_EQ(config.RobotAddr, (FtnAddress{2, 5020, 77, 9}));
  EXPECT_EQ(config.UTC, -2);
  EXPECT_EQ(config.PktPassword, "PW");
  // The base address is state outside the configuration and must follow the new primary address.
  EXPECT_EQ(BaseAddress(), config.PrimaryAddr);
  EXPECT_TRUE(config.Modified);
  // The directories stay as they were named.
  EXPECT_NE(SavedConfig().find("Inbound          in\r\n"), std::string::npos);
}

TEST_F(SetupDialogs, FtnWithOneBadValueStaysOpenWithTheInputAndStoresNothing) {
  const std::string before = SavedConfig();
  // Set again after SavedConfig, so the check at the end judges the dialog alone.
  config.Modified = false;
  FtnRecord seen;
  bool open_after_error = false;
  Retype("2:5020/77").Tab(2).Retype("three").Key(tui::kKeyEnter)  // the error box
      .Key(tui::kKeyEnter)                                           // its OK
      .Then([&] {
        // Sampled between closing the error box and Esc, the one moment when the dialog is back on
        // top with the rejected input.
        open_after_error = Open() != nullptr;
        seen = Shown<FtnRecord>();
      })
      .Key(tui::kKeyEscape);
  EXPECT_FALSE(RunFtnSetup(app, config));
  EXPECT_TRUE(open_after_error);
  EXPECT_EQ(seen.PrimaryAddr.Get(), "2:5020/77");
  EXPECT_EQ(seen.UTC.Get(), "three");
  EXPECT_TRUE(Logged("UTC: "));
  EXPECT_FALSE(config.Modified);
  // The valid new address typed beside the bad UTC must not have taken effect either.
  EXPECT_EQ(BaseAddress(), (FtnAddress{2, 5020, 1, 0}));
  EXPECT_EQ(SavedConfig(), before);
}

TEST_F(SetupDialogs, FtnRefusesValuesTheFileOrThePacketWouldNotGiveBack) {
  // One bad value per case: the number of Tabs from the first field, the text typed there, and the
  // reason expected in the log. Six Tabs reach PktPassword, three Inbound and none PrimaryAddr.
  struct Case {
    int tabs;
    std::string text;
    std::string reason;
  };
  const Case cases[] = {
      {6, "PA;W", FormatText(1246, {"PktPassword", GetText(1242)})},
      {6, "PA'W", FormatText(1246, {"PktPassword", GetText(1243)})},
      {6, "NINECHARS", FormatText(1246, {"PktPassword", FormatText(1316, {8})})},
      {3, "in ", FormatText(1246, {"Inbound", GetText(1245)})},
      {0, "", FormatText(1246, {"PrimaryAddr", GetText(1240)})},
      {0, "2:x", "PrimaryAddr: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The three keys press OK, close the error box and cancel the dialog, so the next case starts
    // with an empty queue and an unchanged configuration.
    Tab(c.tabs).Retype(c.text).Key(tui::kKeyEnter).Key(tui::kKeyEnter).Key(tui::kKeyEscape);
    EXPECT_FALSE(RunFtnSetup(app, config));
    EXPECT_TRUE(Logged(c.reason)) << c.reason;
    // The password must survive every case, not just those that retype it.
    EXPECT_EQ(config.PktPassword, "SECRET");
  }
}

TEST_F(SetupDialogs, AMissingDirectoryIsOfferedAndNoLeavesTheDialogOpen) {
  // No to creating it: an error, the dialog open.
  Tab(3).Retype("newin").Key(tui::kKeyEnter).Key(tui::kKeyTab).Key(tui::kKeyEnter);
  // The queue goes on from the refused question: Enter closes the error box, the step looks for
  // the dialog, and Esc leaves it.
  bool open = false;
  Key(tui::kKeyEnter).Then([&] { open = Open() != nullptr; }).Key(tui::kKeyEscape);
  EXPECT_FALSE(RunFtnSetup(app, config));
  EXPECT_TRUE(open);
  EXPECT_FALSE(platform::DirectoryExists(home.File("newin")));
  // Yes: made, and stored.
  Tab(3).Retype("newin").Key(tui::kKeyEnter).Key(tui::kKeyEnter);
  // The second Enter accepts the question's default answer, Yes, so the directory is created and
  // the same OK goes through.
  EXPECT_TRUE(RunFtnSetup(app, config));
  EXPECT_TRUE(platform::DirectoryExists(home.File("newin")));
  // Typed as a bare name, held as a full path under the home directory.
  EXPECT_EQ(config.Inbound, home.File("newin"));
}

TEST_F(SetupDialogs, BakLevelTenReportsItsTextAndStoresNoneOfTheCheckBoxes) {
  BbsRecord record = BbsRecordOf(config);
  // Every check box differs from the loaded configuration, so storing even one of them before the
  // level is checked would show below.
  record.Handling.Set(kBbsAloneCmt | kBbsDropMissing | kBbsReadOnly);
  record.Counters.Set(kBbsUseDlc);
  record.Formatting.Set(2);
  record.BakLevel.Set("10");
  BbsRecord seen;
  Enter(record).Key(tui::kKeyEnter).Key(tui::kKeyEnter).Then([&] { seen = Shown<BbsRecord>(); }).Key(tui::kKeyEscape);
  EXPECT_FALSE(RunBbsSetup(app, config));
  EXPECT_TRUE(Logged(GetText(601)));
  EXPECT_EQ(seen.BakLevel.Get(), "10");
  EXPECT_EQ(seen.Handling.Get(), kBbsAloneCmt | kBbsDropMissing | kBbsReadOnly);
  EXPECT_FALSE(config.UseAloneCmt);
  // The record leaves sorting off, so a value still true proves that the check boxes were not
  // stored.
  EXPECT_TRUE(config.Sorted);
  EXPECT_FALSE(config.ReadOnly);
  EXPECT_FALSE(config.UseDLC);
  EXPECT_EQ(config.BAK_Level, 1);
  EXPECT_FALSE(config.Modified);

  // The same record with an empty level is accepted, and empty counts as 0. All the check boxes
  // then arrive together.
  record.BakLevel.Set("");
  Enter(record).Key(tui::kKeyEnter);
  EXPECT_TRUE(RunBbsSetup(app, config));
  EXPECT_EQ(config.BAK_Level, 0);
  EXPECT_TRUE(config.UseAloneCmt && config.DropMissing && config.ReadOnly && config.UseDLC);
  EXPECT_FALSE(config.Sorted);
}

TEST_F(SetupDialogs, LeavingLayoutTwoAsksAndRewritesEveryWholeListWithABackup) {
  // The second list opens a quote it never closes: it did not load whole.
  const std::string broken = "D.TXT Fourth\r\n\"E F.TXT never closed\r\nG.TXT Seventh\r\n";
  home.Write("two/files.bbs", broken);
  BbsRecord record = BbsRecordOf(config);
  // The loaded configuration uses layout 2; choosing 0 is what brings up the question.
  record.Formatting.Set(0);
  // No to the question: nothing changes.
  Enter(record).Key(tui::kKeyEnter).Key(tui::kKeyTab).Key(tui::kKeyEnter);
  // Tab moves from Yes to No, and No counts as a refusal: the layout stays 2 and nothing is
  // marked.
  EXPECT_FALSE(RunBbsSetup(app, config));
  EXPECT_EQ(config.Formatting, 2);
  EXPECT_FALSE(config.Modified);

  Enter(record).Key(tui::kKeyEnter).Key(tui::kKeyEnter).Key(tui::kKeyEscape);  // Yes; Esc closes the log window
  EXPECT_TRUE(RunBbsSetup(app, config));
  EXPECT_EQ(config.Formatting, 0);
  // In layout 0 descriptions start after 13 columns: the quoted name takes 9 and gets 4 blanks,
  // C.TXT takes 5 and gets 8, and a continuation line has 13 blanks.
  EXPECT_EQ(home.Read("one/files.bbs"),
            "\"A B.TXT\"    First file\r\n             second line\r\nC.TXT        Third\r\n");
  // The backup holds the old bytes, with ">" opening the continuation line.
  EXPECT_EQ(home.Read("one/files.BA1"), "\"A B.TXT\" First file\r\n>second line\r\nC.TXT Third\r\n");
  // Writing back a list that loaded only in part would lose the rest of it, here the entry after
  // the open quote. So the file stays byte for byte, gets no backup and is named in the log.
  EXPECT_EQ(home.Read("two/files.bbs"), broken);
  EXPECT_FALSE(platform::FileExists(home.File("two/files.BA1")));
  EXPECT_TRUE(Logged(FormatText(1318, {home.File("two/files.bbs")})));
}

TEST_F(SetupDialogs, ANewFileNameSourceRewritesTheListsThatLoadedWhole) {
  const std::string broken = "\"E F.TXT never closed\r\n";
  home.Write("two/files.bbs", broken);
  // Read under the old source, the name is written in capitals.
  home.Write("one/files.bbs", "c.txt Third\r\n");
  // The other fields keep their defaults; only the name source is set, to 2.
  FapiRecord record;
  record.FileNameApi.Set(2);
  Enter(record).Key(tui::kKeyEnter).Key(tui::kKeyEnter).Key(tui::kKeyEscape);
  EXPECT_TRUE(RunFapiSetup(app, config));
  EXPECT_EQ(config.FileNameApi, 2);
  EXPECT_TRUE(config.Modified);
  // The entry was written to disk in small letters, so capitals here show that the list really was
  // rewritten. The backup below still has the small ones.
  EXPECT_EQ(home.Read("one/files.bbs"), "C.TXT Third\r\n");
  EXPECT_EQ(home.Read("one/files.BA1"), "c.txt Third\r\n");
  EXPECT_EQ(home.Read("two/files.bbs"), broken);
  EXPECT_TRUE(Logged(FormatText(1318, {home.File("two/files.bbs")})));
}

TEST_F(SetupDialogs, GfilScanAndEprocStoreAllOrNothing) {
  {
    // One record is used for three runs: a list in a missing directory, then a missing script,
    // then values that pass. Each refused run also carries valid new values, which must not be
    // stored.
    GfilRecord record = GfilRecordOf(config);
    record.AllFilesList.Set("lists/All.Txt");  // no such directory
    record.NewFilesList.Set("New2.Txt");
    Enter(record).Key(tui::kKeyEnter).Key(tui::kKeyEnter).Key(tui::kKeyEscape);
    EXPECT_FALSE(RunGfilSetup(app, config));
    // The new name for this list was valid, but its neighbour was not, so the old one stays.
    EXPECT_EQ(config.NewFilesList, home.File("NewFiles.Txt"));
    record.AllFilesList.Set("All2.Txt");
    record.AllFilesScript.Set("Missing.Scr");
    Enter(record).Key(tui::kKeyEnter).Key(tui::kKeyEnter).Key(tui::kKeyEscape);
    EXPECT_FALSE(RunGfilSetup(app, config));
    EXPECT_TRUE(Logged(FormatText(1246, {"AllFilesScript", FormatText(554, {"Missing.Scr"})})));
    // All2.Txt passed this time, yet the missing script holds it back too.
    EXPECT_EQ(config.AllFilesList, home.File("AllFiles.Txt"));
    record.AllFilesScript.Set("NewRep.Scr");
    Enter(record).Key(tui::kKeyEnter);
    EXPECT_TRUE(RunGfilSetup(app, config));
    EXPECT_EQ(config.AllFilesList, home.File("All2.Txt"));
    EXPECT_EQ(config.AllFilesScript, home.File("NewRep.Scr"));
    // A file in the home directory is saved by its bare name, although the configuration holds the
    // full path.
    EXPECT_NE(SavedConfig().find("AllFilesScript   NewRep.Scr\r\n"), std::string::npos);
  }
  {
    ScanRecord record = ScanRecordOf(config);
    record.Switches.Set(0);
    record.CD_Timeout.Set("45");
    // The one bad value of this record. The cleared switches and the timeout of 45 are valid and
    // must wait until it is corrected.
    record.BestCount.Set("many");
    Enter(record).Key(tui::kKeyEnter).Key(tui::kKeyEnter).Key(tui::kKeyEscape);
    EXPECT_FALSE(RunScanSetup(app, config));
    EXPECT_TRUE(config.ScanNewFiles);
    EXPECT_EQ(config.CD_Timeout, 30);
    EXPECT_TRUE(Logged("BestCount: "));
    // Blanks around a number are accepted: " 7 " is stored as 7.
    record.BestCount.Set(" 7 ");
    Enter(record).Key(tui::kKeyEnter);
    EXPECT_TRUE(RunScanSetup(app, config));
    EXPECT_FALSE(config.ScanNewFiles);
    EXPECT_EQ(config.CD_Timeout, 45);
    EXPECT_EQ(config.BestCount, 7);
  }
  {
    EprocRecord record = EprocRecordOf(config);
    record.HatchPw.Set("new hatch");
    // The tab makes the path unacceptable, and the new password typed with it is held back as
    // well.
    record.BadTicPath.Set("bad\ttic");
    Enter(record).Key(tui::kKeyEnter).Key(tui::kKeyEnter).Key(tui::kKeyEscape);
    EXPECT_FALSE(RunEprocSetup(app, config));
    EXPECT_TRUE(Logged(FormatText(1246, {"BadTicPath", GetText(1241)})));
    EXPECT_EQ(config.HatchPw, "hatch");
    record.BadTicPath.Set("tic");
    Enter(record).Key(tui::kKeyEnter);
    EXPECT_TRUE(RunEprocSetup(app, config));
    EXPECT_EQ(config.HatchPw, "new hatch");
    EXPECT_EQ(config.BadTicPath, home.File("tic"));
  }
}

TEST_F(SetupDialogs, AnotherAreaFileSavesTheOldAreasToTheirOwnFileFirst) {
  const std::string other = ";\r\n[FileArea]\r\nName                'Elsewhere'\r\n";
  home.Write("Other.Ctl", other);
  AreaBase& base = LoadAreaBase();
  // The new area exists only in memory, so switching files now would lose it; that is why the
  // question comes up.
  base.AddArea(std::make_unique<FileArea>("Three"));
  Key(tui::kKeyEnter);  // Yes: save the changed areas
  EXPECT_TRUE(SwitchAreaFile(config, "Other.Ctl"));
  // The loaded areas are dropped with the switch, so the next load reads the new file instead of
  // carrying the old areas into it.
  EXPECT_EQ(CurrentAreaBase(), nullptr);
  EXPECT_EQ(config.FileAreaCtl, home.File("Other.Ctl"));
  EXPECT_TRUE(config.Modified);
  // The unsaved area goes to the file it was loaded from, and the file switched to keeps its
  // bytes.
  EXPECT_NE(home.Read("FileArea.Ctl").find("'Three'"), std::string::npos);
  EXPECT_EQ(home.Read("Other.Ctl"), other);
  EXPECT_NE(SavedConfig().find("FileAreaCtl      Other.Ctl\r\n"), std::string::npos);
  // The next editor loads the chosen file.
  EXPECT_EQ(LoadAreaBase().FindArea("Three"), nullptr);
}

TEST_F(SetupDialogs, TheFileDialogOpensWhereTheAreaFileIsAndNamesTheChosenOne) {
  home.Write("Other.Ctl", "");
  platform::CreateDirectories(home.File("elsewhere"));
  const std::string away = home.Write("elsewhere/Away.Ctl", "");
  // A bare name is enough because the dialog starts in the directory of the current area file.
  Retype("Other.Ctl").Key(tui::kKeyEnter);
  EXPECT_TRUE(ChooseAreaFile(app, config));
  EXPECT_EQ(config.FileAreaCtl, home.File("Other.Ctl"));
  Retype(away).Key(tui::kKeyEnter);
  EXPECT_TRUE(ChooseAreaFile(app, config));
  // A name typed with its full path is taken as it stands, and the saved configuration below
  // carries that path too.
  EXPECT_EQ(config.FileAreaCtl, away);
  // Esc chooses nothing.
  Key(tui::kKeyEscape);
  EXPECT_FALSE(ChooseAreaFile(app, config));
  EXPECT_EQ(config.FileAreaCtl, away);
  EXPECT_NE(SavedConfig().find("FileAreaCtl      " + away + "\r\n"), std::string::npos);
}

TEST_F(SetupDialogs, AnAreaFileThatDoesNotDoOrACancelledQuestionChangesNothing) {
  // Closes the error box about the missing file.
  Key(tui::kKeyEnter);
  EXPECT_FALSE(SwitchAreaFile(config, "Missing.Ctl"));
  EXPECT_TRUE(Logged(FormatText(554, {"Missing.Ctl"})));
  home.Write("Other.Ctl", "");
  LoadAreaBase().AddArea(std::make_unique<FileArea>("Three"));
  Key(tui::kKeyEscape);  // Cancel
  EXPECT_FALSE(SwitchAreaFile(config, "Other.Ctl"));
  // Cancel must leave the loaded areas in place with the unsaved one among them, and the file on
  // disk as it was.
  ASSERT_NE(CurrentAreaBase(), nullptr);
  EXPECT_NE(CurrentAreaBase()->FindArea("Three"), nullptr);
  EXPECT_EQ(config.FileAreaCtl, home.File("FileArea.Ctl"));
  EXPECT_EQ(home.Read("FileArea.Ctl"), testing_support::StandardAreaFile(home));
}

TEST_F(SetupDialogs, CancellingAStringListEditorStillMarksTheConfigurationModified) {
  // Esc is the only input, so the list itself is unchanged and just the mark is left to test.
  Key(tui::kKeyEscape);
  EditStringListSection(app, config, kCmEditDizList);
  EXPECT_TRUE(config.Modified);
  EXPECT_EQ(config.DIZ, std::vector<std::string>{"FILE_ID.DIZ"});
}

TEST_F(SetupDialogs, AStringListRefusesWhatTheFileWouldCutAndDropsEmptyStrings) {
  // "*.rar unrar x ; old" would lose its end to a comment; Ins leaves an
  // empty string, which no line can hold.
  Tab().Retype("*.rar unrar x ; old").Command(kCmAppendItem).Key(tui::kKeyEnter)
      .Retype("*.rar;*.r00 unrar x").Command(kCmAppendItem).Command(kCmInsertItem).Key(tui::kKeyEscape);
  // The first append is refused, and Enter closes its error box. Esc then ends the editor, but
  // entries appended before it are still stored.
  EditStringListSection(app, config, kCmEditArchiveList);
  EXPECT_TRUE(Logged(FormatText(1246, {"Archive", GetText(1242)})));
  // A ";" between masks is the list's own syntax and is kept.
  EXPECT_EQ(config.Archive, (std::vector<std::string>{"*.zip unzip -o", "*.rar;*.r00 unrar x"}));

  // BadStrings is a sorted set: edited as a list, kept sorted and once.
  Tab().Retype("ADVERT").Command(kCmAppendItem).Retype("SPAM").Command(kCmAppendItem).Key(tui::kKeyEscape);
  EditStringListSection(app, config, kCmEditBadStrings);
  EXPECT_EQ(config.BadStrings, (SortedTextSet{"ADVERT", "SPAM"}));
}

// Each dialog run with its values unchanged and OK, and each with new ones:
// the configuration saved after it loads back to a configuration that saves
// the very same bytes.
TEST_F(SetupDialogs, AConfigurationSavedAfterEveryDialogLoadsBackEqual) {
  const std::string original = SavedConfig();
  // Saves the configuration, loads it into a fresh one and compares a sample of fields from
  // different dialogs. The saved text is returned so that a caller can compare it as a whole.
  const auto reload = [&](const char* what) {
    SCOPED_TRACE(what);
    Config back;
    const std::string saved = SaveAndReload(back);
    EXPECT_EQ(back.PrimaryAddr, config.PrimaryAddr);
    EXPECT_EQ(back.Inbound, config.Inbound);
    EXPECT_EQ(back.BAK_Level, config.BAK_Level);
    EXPECT_EQ(back.AllFilesScript, config.AllFilesScript);
    EXPECT_EQ(back.Links.size(), config.Links.size());
    return saved;
  };
  // Five dialogs are run with Enter alone. If one of them rewrote a value it had only displayed,
  // the saved text would no longer equal the original.
  Key(tui::kKeyEnter);
  RunFtnSetup(app, config);
  Key(tui::kKeyEnter);
  RunBbsSetup(app, config);
  Key(tui::kKeyEnter);
  RunGfilSetup(app, config);
  Key(tui::kKeyEnter);
  RunScanSetup(app, config);
  Key(tui::kKeyEnter);
  RunEprocSetup(app, config);
  EXPECT_EQ(reload("unchanged"), original);

  // One Tab reaches the robot address and five more the password. Each dialog is followed by its
  // own reload, so a failure names the dialog that caused it.
  Retype("2:5021/3.1").Tab().Retype("2:5021/3.7").Tab(5).Retype("pa.ss").Key(tui::kKeyEnter);
  RunFtnSetup(app, config);
  reload("SETUP_FTN");
  Tab(3).Retype("5").Key(tui::kKeyEnter);
  RunBbsSetup(app, config);
  reload("SETUP_BBS");
  Tab().Retype("NewRep.Scr").Key(tui::kKeyEnter);
  RunGfilSetup(app, config);
  reload("SETUP_GFIL");
  Tab(2).Retype("90").Key(tui::kKeyEnter);
  RunScanSetup(app, config);
  reload("SETUP_SCAN");
  // Blanks, a comma and parentheses must all survive saving and loading.
  Tab(4).Retype("hatch, mine (2)").Key(tui::kKeyEnter);
  RunEprocSetup(app, config);
  reload("SETUP_EPROC");
  // Checked after the last dialog, so a later one that undid an earlier one's values would be
  // caught here.
  EXPECT_EQ(config.PktPassword, "pa.ss");
  EXPECT_EQ(config.BAK_Level, 5);
  EXPECT_EQ(config.CD_Timeout, 90);
  EXPECT_EQ(config.HatchPw, "hatch, mine (2)");
  EXPECT_EQ(config.RobotAddr, (FtnAddress{2, 5021, 3, 7}));
}

TEST_F(SetupDialogs, EverySetupCommandOfTheMenuOpensItsDialog) {
  // The way to a menu item: how many times Right is pressed after F10, then how many times Down,
  // and the title its dialog must show.
  struct Case {
    int rights;
    int downs;
    std::string_view title;
  };
  const Case cases[] = {
      {1, 2, "Линки"_oem},
      {1, 3, GetText(600)},
      {2, 0, "Адреса и почта"_oem},
      {2, 1, "Списки описаний"_oem},
      {2, 2, "Имена файлов"_oem},
      {2, 3, "Генерация списков"_oem},
      {2, 4, "Сканер"_oem},
      {2, 5, "Пути файловых эх"_oem},
      {2, 6, "Анонсы новых файлов"_oem},
      {2, 7, "Файндер"_oem},
      {2, 8, "Списки файлов других узлов"_oem},
      {3, 0, GetText(602)},
      {3, 1, GetText(603)},
      {3, 2, GetText(604)},
      {3, 3, GetText(605)},
      {3, 4, GetText(606)},
      {3, 5, GetText(608)},
      {3, 6, GetText(614)},
  };
  for (const Case& c : cases) {
    // Tens for the menu and units for the item, so 23 means two Rights and three Downs. No menu
    // here has more than nine Downs, which keeps the numbers distinct.
    SCOPED_TRACE(c.rights * 10 + c.downs);
    std::string screen;
    Key(tui::kKeyF10);
    for (int i = 0; i < c.rights; ++i) Key(tui::kKeyRight);
    for (int i = 0; i < c.downs; ++i) Key(tui::kKeyDown);
    // The screen is copied while the dialog is open; Esc closes it and Alt+X ends Run, so every
    // case starts from the plain desktop.
    Key(tui::kKeyEnter).Then([&] { screen = Screen(); }).Key(tui::kKeyEscape).Key(tui::kKeyAlt | 'X');
    EXPECT_EQ(app.Run(), tui::kCmQuit);
    // The blanks around the title keep a longer title that merely contains it from matching.
    EXPECT_NE(screen.find(" " + std::string(c.title) + " "), std::string::npos) << screen;
  }
  // Nothing was changed but the string lists, which are marked in any case.
  EXPECT_EQ(config.PrimaryAddr, (FtnAddress{2, 5020, 1, 0}));
  EXPECT_EQ(config.Links.size(), 2u);
}

}  // namespace
}  // namespace arbolet::ui
