/*
 * Sets up a setup dialog's test around a temporary program directory and an in-memory terminal,
 * lets it queue a script of keys before the dialog runs, and compares saved configurations
 * afterwards. The constructor points process-wide settings (environment, base address, current
 * configuration, user interface) at the fixture's own members and the destructor clears them, so
 * two fixtures must not be alive at once. The script methods return the fixture for chaining. The
 * free functions at the end supply a configuration, an area file and a directory tree that name
 * each other's parts and have to be changed together.
 */
#include "ui/setup_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/file_system.h"
#include "shell/user_interface.h"
#include "ui/screen_test_support.h"
#include "ui/screen_user_interface.h"

namespace arbolet::ui::testing_support {

SetupFixture::Catalogue::Catalogue() { arbolet::testing_support::OpenBuiltCatalogue(); }

SetupFixture::SetupFixture() : app(terminal, std::string(ARBOLET_BIN_DIR) + "/arbolet.hlp") {
  // The 1 overwrites a value the environment already had; the destructor removes the variable and
  // does not bring the earlier value back.
  setenv("ARBOLET_HOME", home.Path().c_str(), 1);
  SetBaseAddress({});
  // `config` is the last member but is already built when the body runs, so its address can be
  // handed out here.
  SetCurrentConfig(&config);
  SetUserInterface(std::make_unique<ScreenUserInterface>(app));
}

SetupFixture::~SetupFixture() {
  // An area base left loaded goes without a question.
  if (AreaBase* base = CurrentAreaBase()) base->Modified = false;
  // The settings refer to `app` and `config`, which are destroyed right after this body, so they
  // have to be cleared here.
  SetUserInterface(nullptr);
  CloseAreaBase();
  SetCurrentConfig(nullptr);
  SetBaseAddress({});
  unsetenv("ARBOLET_HOME");
}

// Starts from a fresh Config so that no value of an earlier text remains. The object itself stays
// the same one, so the pointer given to SetCurrentConfig still holds. The base address is emptied
// before the load, or addresses in the text could be completed from the previous configuration.
void SetupFixture::LoadConfig(const std::string& text) {
  config = Config();
  SetBaseAddress({});
  config.Load(home.Write("arbolet.Cfg", text));
}

std::string SetupFixture::SavedConfig() {
  config.Save(home.File("arbolet.Cfg"));
  return home.Read("arbolet.Cfg");
}

std::string SetupFixture::SaveAndReload(Config& back) {
  const std::string saved = SavedConfig();
  // Addresses read back as a fresh start reads them.
  SetBaseAddress({});
  back.Load(home.File("arbolet.Cfg"));
  back.Save(home.File("again.Cfg"));
  // A mismatch is recorded without leaving the function, so the base address is still put back
  // below.
  EXPECT_EQ(home.Read("again.Cfg"), saved);
  SetBaseAddress(config.PrimaryAddr);
  return saved;
}

SetupFixture& SetupFixture::Key(tui::KeyCode code) {
  terminal.Key(code);
  return *this;
}

SetupFixture& SetupFixture::Tab(int times) {
  for (int i = 0; i < times; ++i) terminal.Key(tui::kKeyTab);
  return *this;
}

SetupFixture& SetupFixture::Retype(const std::string& text) {
  terminal.Key(tui::kKeyCtrl | 'Y').Type(text);
  return *this;
}

SetupFixture& SetupFixture::Command(tui::Command command) {
  terminal.Push(tui::Event::Message(tui::kEventCommand, command));
  return *this;
}

// The action runs while the dialog is open, not at this call, so whatever it captures by reference
// must live until the modal run ends.
SetupFixture& SetupFixture::Then(std::function<void()> action) {
  terminal.Then(std::move(action));
  return *this;
}

bool SetupFixture::Logged(const std::string& text) const {
  // The text has to lie within a single line. An empty text matches the first line there is, but
  // an empty log gives false.
  for (const std::string& line : log.Lines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

std::string SetupFixture::Screen() const { return ScreenRows(terminal); }

// Directories and scripts are relative names, which MakeStandardHome creates. The links 2:5020/10
// and 2:5020/20 are the ones the echo in StandardAreaFile uses.
std::string StandardConfigText() {
  return "[System]\r\nFileNameApi      0\r\n"
         "[Files.Bbs]\r\nFormatting       2\r\nSorted           Yes\r\nBAK_Level        1\r\nNewFilesAge      10\r\n"
         "BestCount        20\r\nCD_Timeout       30\r\n"
         "[FileList]\r\nScanNewFiles     Yes\r\nBuildAllList     Yes\r\nFileAreaCtl      FileArea.Ctl\r\n"
         "AllFilesList     AllFiles.Txt\r\nNewFilesList     NewFiles.Txt\r\nAllFilesScript   AllFiles.Scr\r\n"
         "NewFilesScript   NewFiles.Scr\r\n"
         "[DIZ]\r\nFILE_ID.DIZ\r\n"
         "[Archive]\r\n*.zip unzip -o\r\n"
         "[BadStrings]\r\nSPAM\r\n"
         "[FTN]\r\nPrimaryAddr      2:5020/1\r\nRobotAddr        2:5020/1.5\r\nUTC              3\r\n"
         "Inbound          in\r\nOutbound         out\r\nNetmail          net\r\nPktPassword      SECRET\r\n"
         "[Poster]\r\nR50.FILES, Robot, 2:5020/1.5, All, 2:5020/1, New files, 'NewRep.Scr'\r\n"
         "[Finder]\r\nRobot            Finder\r\nArea             R50.FIND, Finder, 2:5020/1.5, 'Finder.Scr'\r\n"
         "[FileEcho]\r\nOutTicPath       tic\r\nHatchPw          hatch\r\nRobot            FileFix\r\n"
         "[Links]\r\n2:5020/10, 'ten', Crash, Notify\r\n2:5020/20, 'twenty', Hold, AutoCreate\r\n"
         "[Avail]\r\n2:5020/10, 'ten.lst'\r\n";
}

std::string StandardAreaFile(const TempDir& home) {
  std::string text;
  for (const char* name : {"One", "Two"}) {
    // The first letter picks the directory: "One" gets one/ and "Two" gets two/, the places where
    // MakeStandardHome writes the lists.
    const std::string directory = home.File(name[0] == 'O' ? "one/" : "two/");
    text += ";\r\n[FileArea]\r\nName                '" + std::string(name) + "'\r\nDLPath              " + directory +
            "\r\nFileList            " + directory + "files.bbs\r\n";
  }
  return text +
         ";\r\n;#[FileEcho]\r\n;#EchoTag            'ONE'\r\n;#Area                'One'\r\n"
         ";#Uplink             2:5020/10\r\n;#Downlink           2:5020/20\r\n";
}

void MakeStandardHome(const TempDir& home) {
  for (const char* directory : {"in", "out", "net", "tic"}) platform::CreateDirectories(home.File(directory));
  for (const char* script : {"AllFiles.Scr", "NewFiles.Scr", "NewRep.Scr", "Finder.Scr"}) home.Write(script, "''\r\n");
  home.Write("ten.lst", "ONE Files\r\n");
  // This list has a quoted name with a blank in it and a description that goes on in a second
  // line; the other list has one plain entry.
  home.Write("one/files.bbs", "\"A B.TXT\" First file\r\n>second line\r\nC.TXT Third\r\n");
  home.Write("two/files.bbs", "D.TXT Fourth\r\n");
  home.Write("FileArea.Ctl", StandardAreaFile(home));
}

}  // namespace arbolet::ui::testing_support
