/*
 * Checks the area base and the magic list end to end: control text is written to a temporary
 * directory, loaded through a configuration, changed, saved, and the resulting file, log lines and
 * user interface calls are compared. Part of the tests drive an AreaBase object of their own; the
 * others go through the process-wide base, which needs a current configuration set before it is
 * loaded. That base, the configuration pointer, the user interface and the node address outlive a
 * single test, so the fixture resets them after each one.
 */
#include "config/area_base.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/test_support.h"
#include "shell/user_interface.h"
#include "text/error.h"

namespace arbolet {
namespace {

using testing_support::TempDir;
using testing_support::TestLog;

// Records what the base shows and answers questions with a set answer.
class RecordingUserInterface : public UserInterface {
 public:
  // Keeps a reference to the caller's vector, so the vector must live until this object is
  // replaced. The calls can then still be read after ownership has passed to SetUserInterface.
  explicit RecordingUserInterface(std::vector<std::string>& calls, MessageResult answer)
      : calls_(calls), answer_(answer) {}
  void ShowStatus(std::string_view text) override {
    calls_.push_back("status " + std::string(text));
  }
  void StartProgress(std::int64_t total) override {
    calls_.push_back("start " + std::to_string(total));
  }
  void Progress(std::int64_t position) override {
    calls_.push_back("at " + std::to_string(position));
  }
  void CloseStatus() override { calls_.push_back("close"); }
  // Records the button mask as a number, so a test can check which buttons were offered as well as
  // the text. The message kind is not recorded.
  MessageResult MessageBox(std::string_view text, MessageKind, unsigned buttons) override {
    calls_.push_back("ask " + std::string(text) + " " + std::to_string(buttons));
    return answer_;
  }
  void ReportError(std::string_view text) override {
    calls_.push_back("error " + std::string(text));
  }
  bool WaitForBusyFlag(const BusyWait&) override { return false; }
  void ShowLogWindow() override { calls_.push_back("log window"); }
  bool IsInteractive() const override { return true; }

 private:
  std::vector<std::string>& calls_;
  MessageResult answer_;
};

class AreaBaseTest : public ::testing::Test {
 protected:
  // Defines 2:5020/2 and 2:5020/3 as the only links; a test that needs an undefined link uses
  // another node number. The two file names are set, but neither file is created, so a test starts
  // with both missing unless it writes them.
  void SetUp() override {
    testing_support::OpenBuiltCatalogue();
    SetBaseAddress(FtnAddress::Parse("2:5020/1"));
    config_.FileAreaCtl = dir_.File("FileArea.Ctl");
    config_.MagicFiles = dir_.File("freq.als");
    // In a batch run a modified base is saved at closing without a question. Tests of the question
    // switch this off.
    config_.Batch = true;
    for (const char* address : {"2:5020/2", "2:5020/3"}) {
      Link link;
      link.Address = FtnAddress::Parse(address);
      config_.AddLink(link);
    }
  }
  // The current configuration points at config_ and the recording interface refers to calls_. Both
  // must be detached here, before the fixture's members are destroyed.
  void TearDown() override {
    SetCurrentConfig(nullptr);
    CloseAreaBase();
    SetUserInterface(nullptr);
    SetBaseAddress({});
  }

  void RecordUserInterface(MessageResult answer = MessageResult::kNo) {
    SetUserInterface(std::make_unique<RecordingUserInterface>(calls_, answer));
  }

  // The directory has to exist, because the reader rejects a DLPath whose directory is missing.
  // The slash at the end gives the path the form in which the base stores it.
  std::string Directory(const std::string& name) {
    std::filesystem::create_directories(dir_.File(name));
    return dir_.File(name) + "/";
  }

  // Replaces the control file and reads it into a fresh base, so a second call in one test owes
  // nothing to the first. The process-wide base is not involved.
  std::unique_ptr<AreaBase> Load(const std::string& text) {
    dir_.Write("FileArea.Ctl", text);
    auto base = std::make_unique<AreaBase>();
    base->Load(config_);
    return base;
  }

  TempDir dir_;
  TestLog log_;
  Config config_;
  std::vector<std::string> calls_;
};

TEST_F(AreaBaseTest, LoadWithoutAFileNameRaisesText811) {
  config_.FileAreaCtl.clear();
  AreaBase base;
  try {
    base.Load(config_);
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.Text(), GetText(811));
  }
}

TEST_F(AreaBaseTest, AMissingFileLoadsAsAnEmptyBase) {
  AreaBase base;
  base.Load(config_);
  EXPECT_TRUE(base.Areas().empty());
  EXPECT_TRUE(base.Echoes().empty());
  EXPECT_FALSE(base.Modified);
  // Comparing the whole log shows that a missing file gives the loading notice and no warning.
  EXPECT_EQ(log_.Lines(), std::vector<std::string>{"* " + FormatText(812, {config_.FileAreaCtl})});
}

TEST_F(AreaBaseTest, LinksThatAreNoLongerLinksAreDroppedAtLoadAndTheBaseIsModified) {
  // Nodes 9 and 8 are not configured, so each set shrinks to its one known address. Echo B names
  // only a known link.
  const auto base = Load(
      "[FileEcho]\nEchoTag 'A'\nUplink 2:5020/2 2:5020/9\nDownlink 2:5020/3 2:5020/8\n"
      "[FileEcho]\nEchoTag 'B'\nDownlink 2:5020/2\n");
  EXPECT_TRUE(base->Modified);
  const FileEcho& a = *base->FindEcho("A");
  EXPECT_EQ(a.Uplinks, AddressSet{FtnAddress::Parse("2:5020/2")});
  EXPECT_EQ(a.Downlinks, AddressSet{FtnAddress::Parse("2:5020/3")});

  // Nothing is dropped this time, which shows that loading by itself does not set Modified.
  const auto clean = Load("[FileEcho]\nEchoTag 'B'\nDownlink 2:5020/2\n");
  EXPECT_FALSE(clean->Modified);
}

TEST_F(AreaBaseTest, SaveReplacesTheFileAndClearsModified) {
  dir_.Write("FileArea.Ctl", "old contents\r\n");
  AreaBase base;
  base.AddArea(std::make_unique<FileArea>("Soft"));
  EXPECT_TRUE(base.Modified);
  base.Save(config_);
  EXPECT_FALSE(base.Modified);
  // The key is padded to 20 columns: "Name" takes 4, so 16 blanks stand before the quoted value.
  EXPECT_TRUE(
      dir_.Read("FileArea.Ctl").starts_with(";\r\n[FileArea]\r\nName                'Soft'\r\n"));
  EXPECT_TRUE(log_.Has("* " + GetText(815)));
  // Nothing is left beside it.
  std::size_t files = 0;
  // A temporary file left over from the save would raise the count above one.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
    ++files;
  EXPECT_EQ(files, 1u);
}

TEST_F(AreaBaseTest, SaveIntoAMissingDirectoryRaisesIoErrorAndKeepsModified) {
  config_.FileAreaCtl = dir_.File("no/such/FileArea.Ctl");
  AreaBase base;
  base.AddArea(std::make_unique<FileArea>("Soft"));
  EXPECT_THROW(base.Save(config_), IoError);
  // The flag must survive a failed save, or the unsaved area would later pass for stored.
  EXPECT_TRUE(base.Modified);
}

TEST_F(AreaBaseTest, Lookups) {
  const std::string soft = Directory("Soft");
  const std::string both = Directory("Both");
  const auto base =
      Load("[FileArea]\nName 'Soft'\nDLPath " + soft + "\nDLPath " + both +
           "\n[FileArea]\nName 'Other'\nDLPath " + both + "\n[FileEcho]\nEchoTag 'Tag'\n");
  // The reader appends areas as it meets them, so the indexes follow the order in the file.
  FileArea* first = base->Areas()[0].get();
  FileArea* second = base->Areas()[1].get();
  EXPECT_EQ(base->FindArea("SOFT"), first);
  EXPECT_EQ(base->FindArea("other"), second);
  EXPECT_EQ(base->FindArea("Soft2"), nullptr);

  EXPECT_EQ(base->FindAreaByDirectory(soft), first);
  EXPECT_EQ(base->FindAreaByDirectory(dir_.File("SOFT")), first);  // separator added, any case
  EXPECT_EQ(base->FindAreaByDirectory(both), first);               // the first in base order
  // The parent of both directories matches nothing: a whole path has to agree, not just its
  // beginning.
  EXPECT_EQ(base->FindAreaByDirectory(dir_.Path()), nullptr);

  EXPECT_EQ(base->FindEcho("TAG"), base->Echoes()[0].get());
  EXPECT_EQ(base->FindEcho("Ta"), nullptr);
}

// Tags are ordered and compared without regard to case. By byte value "M" would come before "a";
// here the order is a, M, z, and "m" counts as taken because of "M".
TEST_F(AreaBaseTest, AddEchoKeepsTagOrderAndRefusesATakenTag) {
  AreaBase base;
  ASSERT_NE(base.AddEcho(std::make_unique<FileEcho>("M")), nullptr);
  ASSERT_NE(base.AddEcho(std::make_unique<FileEcho>("z")), nullptr);
  ASSERT_NE(base.AddEcho(std::make_unique<FileEcho>("a")), nullptr);
  EXPECT_EQ(base.AddEcho(std::make_unique<FileEcho>("m")), nullptr);
  ASSERT_EQ(base.Echoes().size(), 3u);
  EXPECT_EQ(base.Echoes()[0]->EchoTag, "a");
  EXPECT_EQ(base.Echoes()[1]->EchoTag, "M");
  EXPECT_EQ(base.Echoes()[2]->EchoTag, "z");
  EXPECT_TRUE(base.Modified);
}

TEST_F(AreaBaseTest, ARenamedEchoIsTakenOutAndAddedAgainInItsNewPlace) {
  AreaBase base;
  FileEcho* echo = base.AddEcho(std::make_unique<FileEcho>("A"));
  base.AddEcho(std::make_unique<FileEcho>("M"));
  base.Modified = false;
  // The echoes are kept sorted by tag, so a tag changed in place would leave the echo in the wrong
  // position. Taking it out first hands over ownership, and adding it again finds the new place,
  // here behind "M".
  std::unique_ptr<FileEcho> taken = base.TakeEcho(*echo);
  ASSERT_EQ(taken.get(), echo);
  EXPECT_TRUE(base.Modified);
  EXPECT_EQ(base.FindEcho("A"), nullptr);
  // The object is still alive, held by `taken`, but no longer belongs to the base, so a second
  // attempt yields null.
  EXPECT_EQ(base.TakeEcho(*echo), nullptr);
  taken->EchoTag = "Z";
  base.AddEcho(std::move(taken));
  EXPECT_EQ(base.Echoes().back().get(), echo);
  EXPECT_EQ(base.FindEcho("z"), echo);
}

TEST_F(AreaBaseTest, RemoveUndefinedLinksLeavesTheBaseUnmarkedWhenAllAreLinks) {
  AreaBase base;
  FileEcho* echo = base.AddEcho(std::make_unique<FileEcho>("E"));
  echo->Uplinks.insert(FtnAddress::Parse("2:5020/3"));
  // AddEcho has set the flag; it is cleared so that the next check sees only what
  // RemoveUndefinedLinks does.
  base.Modified = false;
  base.RemoveUndefinedLinks(config_);
  EXPECT_FALSE(base.Modified);
  config_.Links.clear();
  base.RemoveUndefinedLinks(config_);
  EXPECT_TRUE(base.Modified);
  EXPECT_TRUE(echo->Uplinks.empty());
}

// ---- the process-wide base ----

TEST_F(AreaBaseTest, LoadAreaBaseLoadsOnceAndCloseSavesAModifiedBaseInABatchRun) {
  dir_.Write("FileArea.Ctl", "[FileArea]\r\nName 'Soft'\r\n");
  SetCurrentConfig(&config_);
  EXPECT_EQ(CurrentAreaBase(), nullptr);
  AreaBase& base = LoadAreaBase();
  EXPECT_EQ(CurrentAreaBase(), &base);
  // A second call returns the base already loaded instead of reading the file again.
  EXPECT_EQ(&LoadAreaBase(), &base);
  base.AddArea(std::make_unique<FileArea>("New"));
  EXPECT_TRUE(CloseAreaBase());
  EXPECT_EQ(CurrentAreaBase(), nullptr);
  EXPECT_NE(dir_.Read("FileArea.Ctl").find("'New'"), std::string::npos);
}

TEST_F(AreaBaseTest, CloseAreaBaseLeavesAnUnchangedBaseAlone) {
  const std::string text = "[FileArea]\r\nName 'Soft'\r\n";
  dir_.Write("FileArea.Ctl", text);
  SetCurrentConfig(&config_);
  LoadAreaBase();
  EXPECT_TRUE(CloseAreaBase());
  // A rewrite would be visible, since the writer puts a ";" line first and pads the key.
  EXPECT_EQ(dir_.Read("FileArea.Ctl"), text);
}

TEST_F(AreaBaseTest, InteractivelyTheBaseIsSavedOnlyAfterYes) {
  const std::string text = "[FileArea]\r\nName 'Soft'\r\n";
  dir_.Write("FileArea.Ctl", text);
  config_.Batch = false;
  SetCurrentConfig(&config_);
  // Only the flag is set. Saving would still change the file, because the writer lays the text out
  // differently.
  LoadAreaBase().Modified = true;
  // Without a terminal the question takes its safe answer, No.
  EXPECT_TRUE(CloseAreaBase());
  EXPECT_TRUE(log_.Has("* " + GetText(825)));
  EXPECT_EQ(dir_.Read("FileArea.Ctl"), text);
  EXPECT_EQ(CurrentAreaBase(), nullptr);
}

TEST_F(AreaBaseTest, InteractivelyYesSavesTheBase) {
  dir_.Write("FileArea.Ctl", "[FileArea]\r\nName 'Soft'\r\n");
  config_.Batch = false;
  SetCurrentConfig(&config_);
  LoadAreaBase().Modified = true;
  // Installed after loading, so the recorded calls are those of closing alone.
  RecordUserInterface(MessageResult::kYes);
  EXPECT_TRUE(CloseAreaBase());
  EXPECT_EQ(calls_, (std::vector<std::string>{
                        "ask " + GetText(825) + " " + std::to_string(kButtonYes | kButtonNo),
                        "status " + GetText(815), "close"}));
  // The 15 characters are 3 for ";" and its line end, 10 for the header and 2 for its line end.
  // The ";" was not in the file before, so it proves the save.
  EXPECT_EQ(dir_.Read("FileArea.Ctl").substr(0, 15), ";\r\n[FileArea]\r\n");
}

TEST_F(AreaBaseTest, LoadingShowsProgressAndOpensTheLogWindowAfterWarnings) {
  // The lines take 12, 13 and 7 bytes with their line ends, hence progress at 12, 25 and 32 of 32.
  // "Bogus" is no known key: the reader logs it and goes on, and that warning opens the log
  // window.
  dir_.Write("FileArea.Ctl", "[FileArea]\r\nName 'Soft'\r\nBogus\r\n");
  SetCurrentConfig(&config_);
  RecordUserInterface();
  LoadAreaBase();
  EXPECT_EQ(calls_, (std::vector<std::string>{"status " + FormatText(812, {config_.FileAreaCtl}),
                                              "start 32", "at 12", "at 25", "at 32", "close",
                                              "log window"}));
}

TEST_F(AreaBaseTest, ABaseThatCannotBeWrittenIsLoggedAtLevelSixAndStillClosed) {
  SetCurrentConfig(&config_);
  LoadAreaBase().AddArea(std::make_unique<FileArea>("Soft"));
  // Changed after loading, so only the save at closing meets the missing directory. The failure
  // comes back as false, not as an exception.
  config_.FileAreaCtl = dir_.File("no/such/FileArea.Ctl");
  EXPECT_FALSE(CloseAreaBase());
  EXPECT_EQ(CurrentAreaBase(), nullptr);
  EXPECT_TRUE(log_.Has("!!" + GetText(816)));
}

TEST_F(AreaBaseTest, AFailedLoadKeepsNoBase) {
  config_.FileAreaCtl.clear();
  SetCurrentConfig(&config_);
  EXPECT_THROW(LoadAreaBase(), Error);
  EXPECT_EQ(CurrentAreaBase(), nullptr);
}

// ---- the magic list ----

// The list is optional: without it a run goes on, warned.
TEST_F(AreaBaseTest, AMissingMagicListIsAWarningAndStaysUnloaded) {
  AreaBase base;
  base.LoadMagicList(config_);
  EXPECT_EQ(base.Magic(), nullptr);
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"* " + FormatText(820, {config_.MagicFiles}),
                                                    "? " + FormatText(402, {config_.MagicFiles})}));
}

TEST_F(AreaBaseTest, AMagicListThatIsThereButCannotBeReadIsAnError) {
  // A directory under the list's name exists but cannot be read as a file. The log line is then
  // marked "!" where a missing list gets "?".
  std::filesystem::create_directory(config_.MagicFiles);
  AreaBase base;
  base.LoadMagicList(config_);
  EXPECT_EQ(base.Magic(), nullptr);
  EXPECT_TRUE(log_.Has("! " + FormatText(402, {config_.MagicFiles})));
}

TEST_F(AreaBaseTest, TheMagicListIsReadOnceAndWrittenBackOnlyWhenChanged) {
  dir_.Write("freq.als", "@soft /srv/soft/files.zip\r\n");
  AreaBase base;
  base.LoadMagicList(config_);
  ASSERT_NE(base.Magic(), nullptr);
  MagicList* list = base.Magic();
  base.LoadMagicList(config_);
  EXPECT_EQ(base.Magic(), list);

  base.SaveMagicList(config_);
  // The lower-case name and the absent header show that an unchanged list was not written.
  EXPECT_EQ(dir_.Read("freq.als"), "@soft /srv/soft/files.zip\r\n");

  list->Put({"NEWS", "/srv/news.txt", false});
  base.SaveMagicList(config_);
  EXPECT_FALSE(list->Modified);
  EXPECT_TRUE(log_.Has("* " + GetText(821)));
  const std::string written = dir_.Read("freq.als");
  EXPECT_TRUE(written.starts_with(";\r\n; This file was created by Arbolet 2.20\r\n; ")) << written;
  // The entry put with false is written without "@", and the loaded "@soft" comes back in upper
  // case behind it.
  EXPECT_TRUE(written.ends_with(";\r\nNEWS /srv/news.txt\r\n@SOFT /srv/soft/files.zip\r\n"))
      << written;
}

TEST_F(AreaBaseTest, AMagicListThatCannotBeWrittenRaisesText950) {
  dir_.Write("freq.als", "soft /srv/soft/files.zip\r\n");
  AreaBase base;
  base.LoadMagicList(config_);
  base.Magic()->Put({"NEWS", "/srv/news.txt", false});
  // The list is loaded from a good path first, so the error can only come from writing.
  config_.MagicFiles = dir_.File("no/such/freq.als");
  try {
    base.SaveMagicList(config_);
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.Text(), FormatText(950, {config_.MagicFiles}));
  }
  EXPECT_TRUE(base.Magic()->Modified);
}

}  // namespace
}  // namespace arbolet
