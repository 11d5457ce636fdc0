// The import dialogs on the in-memory screen: where from, the file or the
// directory, the import, the box with its counts.
#include "ui/import_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config/area_base.h"
#include "config/config.h"
#include "filebase/echo_database_import.h"
#include "filebase/link_database_import.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/test_support.h"
#include "tui/commands.h"
#include "tui/desktop.h"
#include "tui/memory_terminal.h"
#include "ui/log_window.h"
#include "ui/manager_app.h"
#include "ui/screen_test_support.h"
#include "ui/screen_user_interface.h"

namespace arbolet::ui {
namespace {

const std::string kBuiltHelp = std::string(ARBOLET_BIN_DIR) + "/arbolet.hlp";

// Little-endian words and length-prefixed texts into a record of the size given.
std::string Record(std::size_t size, const std::vector<std::pair<std::size_t, std::string>>& parts) {
  // The record starts as zero bytes and each part overwrites its own length, so the size holds as
  // long as every part ends within it.
  std::string bytes(size, '\0');
  for (const auto& [offset, part] : parts) bytes.replace(offset, part.size(), part);
  return bytes;
}
// The low byte comes first: 5020 is 0x139C and gives the bytes 9C 13.
std::string Word(std::uint16_t value) { return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }
// The length goes into one byte ahead of the text, so "PW" becomes 02, 'P', 'W'. A text has to
// stay within 255 characters.
std::string Text(const std::string& text) { return static_cast<char>(text.size()) + text; }

// Runs the real application object on an 80 by 25 in-memory screen. A test queues its keys first
// and then calls the import, which plays them while its dialogs are open. The configuration starts
// with one link, 2:5020/10, which the control file test sends to and the node database test meets
// again.
class ImportDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing_support::OpenBuiltCatalogue(); }
  void SetUp() override {
    config.PrimaryAddr = FtnAddress::Parse("2:5020/1");
    SetBaseAddress(config.PrimaryAddr);
    Link link;
    link.Address = FtnAddress::Parse("2:5020/10");
    link.Password = "secret";
    config.AddLink(link);
    SetCurrentConfig(&config);
    // Kept so that TearDown can return to it even if a test leaves the process in another
    // directory.
    cwd_ = platform::CurrentDirectory();
  }
  void TearDown() override {
    // The global pointer is cleared because `config` belongs to the fixture and ends with it.
    SetCurrentConfig(nullptr);
    SetBaseAddress({});
    platform::SetCurrentDirectory(cwd_);
  }

  std::string Screen() const { return testing_support::ScreenRows(terminal); }
  // Keeps the screen in `shown` and closes the box on it with Enter.
  void CloseBox(std::string& shown) {
    // The screen is copied in a step of its own ahead of Enter, while the box is still drawn.
    terminal.Then([this, &shown] { shown = Screen(); }).Key(tui::kKeyEnter);
  }
  bool LogWindowOpen() const {
    for (const auto& view : app.GetDesktop()->Subviews())
      if (dynamic_cast<LogWindow*>(view.get())) return true;
    return false;
  }
  static bool Shows(const std::string& screen, const std::string& text) {
    return screen.find(text) != std::string::npos;
  }

  Config config;
  AreaBase base;
  testing_support::TempDir dir;
  testing_support::TestLog log;
  // The order of these members is needed: the application is built on the terminal and the user
  // interface on the application, and they are destroyed in reverse.
  tui::MemoryTerminal terminal{80, 25};
  ManagerApp app{terminal, kBuiltHelp};
  ScreenUserInterface ui{app};
  std::string cwd_;
};

TEST_F(ImportDialogs, CancelEndsEachDialogWithFalseAndImportsNothing) {
  terminal.Key(tui::kKeyEscape);
  EXPECT_FALSE(RunAreaImport(app, ui, base));
  // Down moves to another source first, to show that Escape gives false whichever button is
  // chosen.
  terminal.Key(tui::kKeyDown).Key(tui::kKeyEscape);
  EXPECT_FALSE(RunEchoImport(app, ui, config, base));
  terminal.Key(tui::kKeyEscape);
  EXPECT_FALSE(RunLinkImport(app, ui, config));
  EXPECT_TRUE(base.Areas().empty());
  EXPECT_TRUE(base.Echoes().empty());
  EXPECT_EQ(config.Links.size(), 1u);
  EXPECT_FALSE(base.Modified || config.Modified);
}

TEST_F(ImportDialogs, SourcesThatAreNotBuiltSaySoAndEndWithOk) {
  struct Case {
    const char* name;
    int downs;
    std::function<bool()> run;
  };
  // `downs` is the number of Down keys from the first button to a source that is not built: one
  // for areas and links, two for echoes, whose first two sources work.
  const Case cases[] = {
      {"IMP_AREA", 1, [&] { return RunAreaImport(app, ui, base); }},
      {"IMP_ECHO", 2, [&] { return RunEchoImport(app, ui, config, base); }},
      {"IMP_LINKS", 1, [&] { return RunLinkImport(app, ui, config); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < c.downs; ++i) terminal.Key(tui::kKeyDown);
    terminal.Key(tui::kKeyEnter);
    std::string shown;
    CloseBox(shown);
    // The result is true although nothing was imported, since the first dialog ended with OK.
    EXPECT_TRUE(c.run());
    EXPECT_TRUE(Shows(shown, GetText(1299))) << shown;
  }
  EXPECT_TRUE(base.Areas().empty());
  EXPECT_TRUE(base.Echoes().empty());
  EXPECT_EQ(config.Links.size(), 1u);
}

TEST_F(ImportDialogs, EchoesFromAControlFileEndWithTheirCountsInABox) {
  const std::string util = dir.File("files/util");
  std::filesystem::create_directories(util);
  // UTIL has a directory and a link to send to; PASS has neither. Both must be added, hence the
  // counts 2 and 0.
  const std::string ctl = dir.Write("other/Echoes.Ctl", "Area UTIL " + util + "\r\nSendTo 10\r\nArea PASS\r\n");
  // The first Enter accepts the preselected control file, the path replaces the suggested name,
  // and the second Enter opens it.
  terminal.Key(tui::kKeyEnter).Type(ctl).Key(tui::kKeyEnter);
  std::string shown;
  CloseBox(shown);
  EXPECT_TRUE(RunEchoImport(app, ui, config, base));
  EXPECT_TRUE(Shows(shown, FormatText(468, {2, 0}))) << shown;
  ASSERT_EQ(base.Echoes().size(), 2u);
  const FileEcho* echo = base.FindEcho("UTIL");
  ASSERT_TRUE(echo && echo->Area);
  // "SendTo 10" is completed from the base address 2:5020/1 to the fixture's link 2:5020/10.
  EXPECT_EQ(echo->Downlinks.size(), 1u);
  EXPECT_TRUE(base.Modified);
  EXPECT_FALSE(LogWindowOpen());
}

TEST_F(ImportDialogs, CancellingTheFileDialogImportsNothing) {
  // Enter accepts the source and Escape leaves the file dialog, so the result is true while the
  // base stays untouched.
  terminal.Key(tui::kKeyEnter).Key(tui::kKeyEscape);
  EXPECT_TRUE(RunEchoImport(app, ui, config, base));
  EXPECT_TRUE(base.Echoes().empty());
  EXPECT_FALSE(base.Modified);
}

TEST_F(ImportDialogs, AnEchoDatabaseWithARecordPastItsEndShowsTheCountsAndTheLog) {
  using namespace echo_database;
  const std::string records = Record(kLayout.RecordSize, {{kTag, Text("FROM.FIX")}, {kFlags, Word(kPassthrough)}});
  // The index names records 0 and 5, but the database holds one record. The first gives an echo
  // and the second lies past the end, so one is added and one refused.
  const std::string index = Record(kLayout.IndexRecordSize, {{kLayout.NumberOffset, Word(0)}}) +
                            Record(kLayout.IndexRecordSize, {{kLayout.NumberOffset, Word(5)}});
  dir.Write("fix/Fareas.Idx", index);
  const std::string database = dir.Write("fix/Fareas.Fix", records);
  terminal.Key(tui::kKeyDown).Key(tui::kKeyEnter).Type(database).Key(tui::kKeyEnter);
  std::string shown;
  CloseBox(shown);
  EXPECT_TRUE(RunEchoImport(app, ui, config, base));
  EXPECT_TRUE(Shows(shown, FormatText(468, {1, 1}))) << shown;
  EXPECT_TRUE(base.FindEcho("FROM.FIX"));
  // The refused record is logged as a warning, and that is what opens the log window.
  EXPECT_TRUE(LogWindowOpen());
}

TEST_F(ImportDialogs, ADatabaseWithoutItsIndexIsReportedAndNoCountsAreShown) {
  // The database is there but no index is written beside it, so the import fails before it has any
  // counts.
  const std::string database = dir.Write("fix/Fareas.Fix", std::string(2535, '\0'));
  terminal.Key(tui::kKeyDown).Key(tui::kKeyEnter).Type(database).Key(tui::kKeyEnter);
  std::string error;
  CloseBox(error);
  std::string after;
  terminal.Then([&] { after = Screen(); });
  EXPECT_TRUE(RunEchoImport(app, ui, config, base));
  // The box wraps the long path; its head and its name are there.
  std::string head = FormatText(402, {""});
  while (!head.empty() && head.back() == ' ') head.pop_back();
  EXPECT_TRUE(Shows(error, GetText(1201)) && Shows(error, head) && Shows(error, "/fix/Fareas.Idx")) << error;
  // Both the error's screen and the one after it are searched, so a counts box that followed the
  // error would be noticed.
  EXPECT_FALSE(Shows(error + after, FormatText(468, {0, 0})));
  EXPECT_TRUE(base.Echoes().empty());
}

TEST_F(ImportDialogs, LinksFromANodeDatabaseJoinTheConfiguration) {
  using namespace link_database;
  // A record starts with its address as four words: zone, net, node and point. The first is
  // 2:5020/20, which is new; the second is 2:5020/10, which the configuration already has.
  const std::string records =
      Record(kLayout.RecordSize, {{0, Word(2) + Word(5020) + Word(20) + Word(0)}, {kPassword, Text("PW")}}) +
      Record(kLayout.RecordSize, {{0, Word(2) + Word(5020) + Word(10) + Word(0)}, {kPassword, Text("PW")}});
  dir.Write("fix/NodeFile.Idx", Record(kLayout.IndexRecordSize, {{kLayout.NumberOffset, Word(0)}}) +
                                    Record(kLayout.IndexRecordSize, {{kLayout.NumberOffset, Word(1)}}));
  const std::string database = dir.Write("fix/NodeFile.Fix", records);
  terminal.Key(tui::kKeyEnter).Type(database).Key(tui::kKeyEnter);
  std::string shown;
  CloseBox(shown);
  EXPECT_TRUE(RunLinkImport(app, ui, config));
  // The link that was already there counts neither as added nor as refused, so two records give 1
  // and 0.
  EXPECT_TRUE(Shows(shown, FormatText(474, {1, 0}))) << shown;
  ASSERT_TRUE(config.FindLink(FtnAddress::Parse("2:5020/20")));
  EXPECT_EQ(config.FindLink(FtnAddress::Parse("2:5020/20"))->Password, "PW");
  EXPECT_TRUE(config.Modified);
}

TEST_F(ImportDialogs, AreasFromTheChosenDirectoryTreeAndTheCurrentDirectoryComesBack) {
  std::filesystem::create_directories(dir.File("tree/one/two"));
  std::filesystem::create_directories(dir.File("tree/three"));
  const std::string before = platform::CurrentDirectory();
  // OK is sent as a command once the directory has been typed, so the test does not depend on
  // which button Enter would press.
  terminal.Key(tui::kKeyEnter).Type(dir.File("tree")).Push(tui::Event::Message(tui::kEventCommand, tui::kCmOk));
  std::string shown;
  CloseBox(shown);
  EXPECT_TRUE(RunAreaImport(app, ui, base));
  // The three areas are one, one/two and three; the root itself is not counted.
  EXPECT_TRUE(Shows(shown, FormatText(455, {3, 0}))) << shown;
  EXPECT_EQ(platform::CurrentDirectory(), before);
  ASSERT_EQ(base.Areas().size(), 3u);
  // A nested directory is named by its path below the root, joined with a backslash whatever the
  // platform's separator is.
  EXPECT_TRUE(base.FindArea("one\\two"));
}

TEST_F(ImportDialogs, CancellingTheDirectoryDialogImportsNothing) {
  const std::string before = platform::CurrentDirectory();
  // A directory is typed before Escape, to show that a typed but unconfirmed choice starts no
  // import.
  terminal.Key(tui::kKeyEnter).Type(dir.Path()).Key(tui::kKeyEscape);
  EXPECT_TRUE(RunAreaImport(app, ui, base));
  EXPECT_EQ(platform::CurrentDirectory(), before);
  EXPECT_TRUE(base.Areas().empty());
}

}  // namespace
}  // namespace arbolet::ui
