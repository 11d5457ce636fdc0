// The application object's shut-down on the screen: the questions about a
// changed area base and a changed configuration, in that order, and what
// the answers leave on disk.
#include "app/application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "config/area_base.h"
#include "config/config.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/test_support.h"
#include "tui/memory_terminal.h"
#include "ui/screen_session.h"

namespace arbolet {
namespace {

// Gives each test an application on an in-memory screen, with a configuration marked as changed
// although the file on disk already holds the same settings. Shut-down therefore asks its
// question.
class ShutDownOnTheScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("ARBOLET_HOME");
    if (old) old_home_ = old;
    setenv("ARBOLET_HOME", home_.Path().c_str(), 1);
    // The program's files are named after the executable: app_test.Res.
    for (const char* extension : {".Res", ".hlp"})
      std::filesystem::copy_file(std::string(ARBOLET_BIN_DIR) + "/arbolet" + extension,
                                 platform::ProgramFilePath(extension));
    // The constructor opens the catalogue, so the .Res copy must already be in place.
    application_ = std::make_unique<Application>();
    auto terminal = std::make_unique<tui::MemoryTerminal>(80, 25);
    // The session takes over the terminal; this plain pointer is good only until `application_` is
    // reset.
    terminal_ = terminal.get();
    application_->AttachScreen(
        std::make_unique<ui::ScreenSession>(std::move(terminal), platform::ProgramFilePath(".hlp")));
    config_path_ = platform::ProgramFilePath(".Cfg");
    auto config = std::make_unique<Config>();
    config->SetDefaults();
    config->Save(config_path_);
    saved_ = platform::ReadWholeFile(config_path_);
    // Set after the save: without it CloseConfig would ask nothing and write nothing.
    config->Modified = true;
    application_->AdoptConfig(std::move(config));
  }
  void TearDown() override {
    // Goes first, since the destructor shuts down if the test did not, and that still belongs to
    // the temporary home.
    application_.reset();
    if (old_home_)
      setenv("ARBOLET_HOME", old_home_->c_str(), 1);
    else
      unsetenv("ARBOLET_HOME");
    // Shut-down closed the catalogue, which later tests in the same process may read.
    testing_support::OpenBuiltCatalogue();
  }

  // Answers the next box with `key` and keeps its text.
  void Answer(char key, std::string& box) {
    // The rows are read when the terminal reaches this step, not now, so `box` must outlive
    // ShutDown.
    terminal_->Then([this, &box] {
                for (int y = 0; y < 25; ++y) box += terminal_->Row(y);
              })
        .Key(static_cast<unsigned char>(key), key);
  }

  testing_support::TempDir home_;
  testing_support::TestLog log_;
  // Empty when the variable was not set, so that TearDown removes it instead of restoring it.
  std::optional<std::string> old_home_;
  std::unique_ptr<Application> application_;
  tui::MemoryTerminal* terminal_ = nullptr;
  std::string config_path_;
  std::string saved_;
};

TEST_F(ShutDownOnTheScreen, NoToTheConfigurationQuestionLeavesTheFileByteForByte) {
  std::string box;
  const std::string no = GetText(1205);  // "~Н~ет": its hot letter
  const std::string question = GetText(500);  // shut-down closes the catalogue
  Answer(no[1], box);
  // Declining to save is no failed step, so the result is still true.
  EXPECT_TRUE(application_->ShutDown());
  EXPECT_NE(box.find(question), std::string::npos);
  EXPECT_EQ(platform::ReadWholeFile(config_path_), saved_);
}

TEST_F(ShutDownOnTheScreen, YesWritesTheConfiguration) {
  // Makes the saved bytes differ from `saved_`; otherwise a rewrite could not be told from no
  // write.
  application_->config()->UTC = 5;
  std::string box;
  const std::string yes = GetText(1204);
  Answer(yes[1], box);
  EXPECT_TRUE(application_->ShutDown());
  EXPECT_NE(platform::ReadWholeFile(config_path_), saved_);
}

// The queued answers are used in order, so `first` holds the area base's box and `second` the
// configuration's.
TEST_F(ShutDownOnTheScreen, TheAreaBaseIsAskedForFirst) {
  AreaBase& base = LoadAreaBase();
  base.Modified = true;
  std::string first, second;
  const std::string no = GetText(1205);
  const std::string base_question = GetText(825);
  const std::string config_question = GetText(500);
  Answer(no[1], first);
  Answer(no[1], second);
  EXPECT_TRUE(application_->ShutDown());
  EXPECT_NE(first.find(base_question), std::string::npos);
  EXPECT_NE(second.find(config_question), std::string::npos);
  EXPECT_EQ(platform::ReadWholeFile(config_path_), saved_);
}

}  // namespace
}  // namespace arbolet
