/*
 * Reads text off an in-memory screen and sets up the application for interactive tests. SetUp
 * installs the global configuration and user interface, and TearDown removes them while the
 * fixture's members still exist.
 */
#include "ui/screen_test_support.h"

#include <memory>

#include "platform/file_system.h"
#include "shell/user_interface.h"
#include "tui/static_text.h"
#include "ui/screen_user_interface.h"

namespace arbolet::ui::testing_support {

std::string ScreenRows(const tui::MemoryTerminal& terminal) {
  std::string text;
  for (int y = 0; y < terminal.Screen().Height(); ++y) text += terminal.Row(y) + "\n";
  return text;
}

std::string MessageBoxText(tui::Program& program) {
  std::string text;
  // With no view on top, or one that is not a group, the cast gives null and the text stays empty.
  if (auto* box = dynamic_cast<tui::Group*>(program.TopView()))
    for (const auto& view : box->Subviews())
      if (auto* shown = dynamic_cast<tui::StaticText*>(view.get())) text += shown->GetText();
  return text;
}

AppScreenTest::AppScreenTest() : app(terminal, std::string(ARBOLET_BIN_DIR) + "/arbolet.hlp") {}

void AppScreenTest::SetUpTestSuite() { OpenBuiltCatalogue(); }

void AppScreenTest::SetUp() {
  platform::ForgetDirectoryCache();
  SetCurrentConfig(&config);
  SetUserInterface(std::make_unique<ScreenUserInterface>(app));
}

void AppScreenTest::TearDown() {
  SetUserInterface(nullptr);
  SetCurrentConfig(nullptr);
}

void AppScreenTest::Command(tui::Command command) {
  // Only queues the event; it takes effect when a later run reads the terminal.
  terminal.Push(tui::Event::Message(tui::kEventCommand, command));
}

}  // namespace arbolet::ui::testing_support
