// The hatch dialog and the pickers on an in-memory screen, hatching real
// files into a temporary inbound.
#include "ui/hatch_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/test_support.h"
#include "text/error.h"
#include "tui/commands.h"
#include "tui/editor.h"
#include "tui/file_dialog.h"
#include "tui/input_line.h"
#include "tui/layout_reader.h"
#include "tui/memory_terminal.h"
#include "ui/app_commands.h"
#include "ui/area_picker.h"
#include "ui/echo_picker.h"
#include "ui/manager_app.h"
#include "ui/screen_test_support.h"
#include "ui/screen_user_interface.h"

namespace arbolet::ui {
namespace {

// Each test queues its keys and steps on the in-memory terminal first and calls Hatch() last,
// because the dialog is modal: the script plays while HatchFromDialog runs, and the checks follow
// once it has returned. Steps that look at the dialog must therefore sit inside Then.
class HatchScreen : public testing_support::AppScreenTest {
 protected:
  void SetUp() override {
    AppScreenTest::SetUp();
    config.PrimaryAddr = FtnAddress{2, 5020, 1, 0};
    config.Inbound = dir.File("in");
    config.HatchPw = "secret";
    std::filesystem::create_directories(config.Inbound);
    // The order matters to the echo picker test: ALPHA, BETA and GAMMA sit at indexes 0, 1 and 2.
    for (const char* tag : {"ALPHA", "BETA", "GAMMA"}) base.AddEcho(std::make_unique<FileEcho>(tag));
  }

  // Null when something else is the top view, such as a message box or a chooser, so a step must
  // close those before it uses the result.
  HatchDialog* Dialog() const { return dynamic_cast<HatchDialog*>(app.TopView()); }
  // Fills the dialog's fields in one step.
  void Fill(const std::string& file, const std::string& tag, const std::string& description = {}) {
    // The texts are captured by value: the step runs after Fill has returned, when a default or
    // temporary argument no longer exists.
    terminal.Then([this, file, tag, description] {
      Dialog()->FileField()->SetText(file);
      Dialog()->EchoField()->SetText(tag);
      Dialog()->DescriptionEditor()->SetText(description);
    });
  }
  std::vector<std::string> Inbound() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(config.Inbound))
      names.push_back(entry.path().filename().string());
    // A directory iterator gives names in no fixed order, so they are sorted to compare with a
    // literal list.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Runs the dialog as the menu does; the error a hatch raised, if any.
  std::string Hatch(const TicNameRandom& random = [] { return std::uint16_t{0x00ab}; }) {
    try {
      HatchFromDialog(app, config, base, dir.File("arbolet.Hat"), random);
    } catch (const Error& e) {
      // This path skips the check that the script was used up, since a hatch that throws may leave
      // steps behind.
      return e.Text();
    }
    // Steps left over would mean that the dialog ended earlier than the test meant it to.
    EXPECT_TRUE(terminal.ScriptDone());
    return {};
  }
  // A box wraps long texts, so a search of the screen uses just the first 24 characters, which are
  // expected to stay on one row.
  static std::string Start(const std::string& text) { return text.substr(0, 24); }
};

// Follows one hatch from the fields to the written TIC. The description goes in as "First line",
// "Second" with trailing blanks and an empty line; it comes out as one Desc and one LDesc line,
// the blanks and the empty end gone.
TEST_F(HatchScreen, TheRecordGoesToTheHatchCoreAndTheBoxNamesTheTic) {
  const std::string file = dir.Write("mine/release.zip", "our release");
  std::string box;
  Fill(file, "BETA", "First line\r\nSecond   \r\n\r\n");
  terminal.Then([this] {
    Dialog()->ReplacesField()->SetText("old.zip");
    Dialog()->MagicField()->SetText("RELEASE");
  });
  // OK starts the hatch, Look keeps the screen with the box on it, and the Enter after it closes
  // the box so that Hatch can return.
  Command(tui::kCmOk);
  Look(box);
  terminal.Key(tui::kKeyEnter);
  EXPECT_EQ(Hatch(), "");
  EXPECT_TRUE(log.Has("* " + GetText(403)));
  // The last four digits of the TIC's name are the fixed draw 0x00ab, which makes the name
  // predictable.
  EXPECT_EQ(Inbound(), (std::vector<std::string>{"000100ab.tic", "release.zip"}));
  const std::string tic = dir.Read("in/000100ab.tic");
  EXPECT_NE(tic.find("Area BETA\r\nFile release.zip\r\n"), std::string::npos) << tic;
  EXPECT_NE(tic.find("Magic RELEASE\r\nReplaces old.zip\r\nDesc First line\r\nLDesc Second\r\nOrigin"),
            std::string::npos)
      << tic;
  // The box wraps the long path; its text and the TIC's name are there.
  EXPECT_NE(box.find(GetText(406).substr(0, GetText(406).find('%'))), std::string::npos) << box;
  EXPECT_NE(box.find("000100ab.tic"), std::string::npos) << box;
}

TEST_F(HatchScreen, WhatCannotBeHatchedIsRefusedWithTheDialogKeptOpen) {
  const std::string file = dir.Write("mine/release.zip", "our release");
  std::filesystem::create_directories(dir.File("mine/folder"));
  struct Case {
    std::string path, tag, text;
  };
  // Three cases fail on the echo (empty, blanks only, unknown) and three on the file (no such
  // file, a directory, an empty path), each with the text expected in the log.
  const Case cases[] = {
      {file, "", GetText(1260)},
      {file, "   ", GetText(1260)},
      {file, "NOSUCH", FormatText(1132, {"NOSUCH"})},
      {dir.File("mine/none.zip"), "ALPHA", FormatText(402, {dir.File("mine/none.zip")})},
      {dir.File("mine/folder"), "ALPHA", FormatText(1261, {dir.File("mine/folder")})},
      {"", "ALPHA", FormatText(402, {""})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    bool open = false;
    Fill(c.path, c.tag);
    Command(tui::kCmOk);
    // The first Enter closes the refusal's box. Dialog() is then non-null only if the hatch dialog
    // is on top again, which shows that OK did not end it; Escape ends it for the next case.
    terminal.Key(tui::kKeyEnter).Then([&] { open = Dialog() != nullptr; }).Key(tui::kKeyEscape);
    EXPECT_EQ(Hatch(), "");
    EXPECT_TRUE(open);
    EXPECT_TRUE(log.Has("! " + c.text));
    // A refusal comes before the copy, so the inbound has to stay empty.
    EXPECT_TRUE(Inbound().empty());
  }
  EXPECT_FALSE(log.Has("* " + GetText(403)));
}

// The copy reaches the inbound before its TIC is written, so a failure to name the TIC has to
// remove the copy again and leave the other program's TIC alone.
TEST_F(HatchScreen, ATicThatCannotBeWrittenTakesTheCopyOutOfTheInboundAgain) {
  const std::string file = dir.Write("mine/release.zip", "our release");
  // Every name the TIC could take is taken.
  dir.Write("in/000100ab.tic", "another program's TIC");
  Fill(file, "ALPHA");
  Command(tui::kCmOk);
  // The names run out: after some draws of the taken name the draw fails, as
  // the search for a free name fails in a full inbound (whose million draws
  // of file lookups would take minutes under wine).
  int draws = 0;
  // Draws 1 to 16 give the taken name 000100ab.tic and draw 17 throws, which ends the search. The
  // count is checked afterwards to prove that a taken name is drawn again and not overwritten.
  const TicNameRandom running_out = [&draws] {
    if (++draws > 16) throw IoError("no free TIC name");
    return std::uint16_t{0x00ab};
  };
  EXPECT_NE(Hatch(running_out), "");
  EXPECT_GT(draws, 16);
  EXPECT_EQ(Inbound(), std::vector<std::string>{"000100ab.tic"});
}

TEST_F(HatchScreen, AHatchKilledBeforeItsTicIsTakenBackAndThisOneLeavesNoMark) {
  const std::string stray = dir.Write("in/killed.zip", "a copy whose TIC was never written");
  // The mark file holds the path of a copy left in the inbound without a TIC, as a killed hatch
  // leaves it.
  dir.Write("arbolet.Hat", stray + "\r\n");
  const std::string file = dir.Write("mine/release.zip", "our release");
  Fill(file, "ALPHA");
  Command(tui::kCmOk);
  terminal.Key(tui::kKeyEnter);  // the box that names the TIC
  EXPECT_EQ(Hatch(), "");
  // killed.zip is gone while the new copy and its TIC stay, so just the marked file was taken
  // back. The mark file itself must be gone too, or the next hatch would take back a finished one.
  EXPECT_EQ(Inbound(), (std::vector<std::string>{"000100ab.tic", "release.zip"}));
  EXPECT_FALSE(std::filesystem::exists(dir.File("arbolet.Hat")));
}

TEST_F(HatchScreen, TheFileChooserStartsWithEveryFileAndAMissingChoiceChangesNothing) {
  const std::string file = dir.Write("mine/release.zip", "our release");
  std::string first_text, box, after;
  Fill(file, "ALPHA");
  Command(kCmChooseHatchFile);
  terminal.Then([&] { first_text = dynamic_cast<tui::FileDialog*>(app.TopView())->Wildcard(); });
  // Ctrl+Y empties the name line first; otherwise the path would be typed into the wildcard that
  // stands there.
  terminal.Key(tui::kKeyCtrl | 'Y').Type(dir.File("mine/none.zip"));
  Command(tui::kCmFileOpen);
  Look(box);
  // Enter closes the box about the missing file. The field is then read from the hatch dialog, so
  // the chooser must have ended as well, and the field still holds the earlier path.
  terminal.Key(tui::kKeyEnter).Then([&] { after = Dialog()->FileField()->Text(); }).Key(tui::kKeyEscape);
  EXPECT_EQ(Hatch(), "");
  EXPECT_EQ(first_text, "*");
  EXPECT_NE(box.find(Start(FormatText(402, {dir.File("mine/none.zip")}))), std::string::npos) << box;
  EXPECT_EQ(after, file);
}

TEST_F(HatchScreen, AChosenFileThatExistsBecomesTheFileField) {
  const std::string file = dir.Write("mine/release.zip", "our release");
  std::string after;
  Command(kCmChooseHatchFile);
  terminal.Key(tui::kKeyCtrl | 'Y').Type(file);
  Command(tui::kCmFileOpen);
  terminal.Then([&] { after = Dialog()->FileField()->Text(); }).Key(tui::kKeyEscape);
  EXPECT_EQ(Hatch(), "");
  EXPECT_EQ(after, file);
}

TEST_F(HatchScreen, TheEchoPickerStartsAtTheEchoOfTheFieldAndGivesTheChosenTag) {
  std::string after_down, after_cancel;
  int first_focused = -1;
  // The lower-case tag has to find BETA, so the picker's search for the starting echo ignores
  // case.
  terminal.Then([this] { Dialog()->EchoField()->SetText("beta"); });
  Command(kCmChooseHatchEcho);
  terminal.Then([&] {
    // The picker's list has no accessor here, so it is found by its type among the subviews;
    // first_focused stays -1 if there is none.
    for (const auto& view : dynamic_cast<tui::Group*>(app.TopView())->Subviews())
      if (auto* list = dynamic_cast<EchoPickList*>(view.get())) first_focused = list->Focused();
  });
  // From BETA at index 1, Down goes to GAMMA at index 2 and Enter takes it.
  terminal.Key(tui::kKeyDown).Key(tui::kKeyEnter);
  terminal.Then([&] { after_down = Dialog()->EchoField()->Text(); });
  Command(kCmChooseHatchEcho);
  // Up moves the focus off GAMMA before Escape, so an unchanged field proves that cancelling drops
  // the moved focus.
  terminal.Key(tui::kKeyUp).Key(tui::kKeyEscape);
  terminal.Then([&] { after_cancel = Dialog()->EchoField()->Text(); }).Key(tui::kKeyEscape);
  EXPECT_EQ(Hatch(), "");
  EXPECT_EQ(first_focused, 1);
  EXPECT_EQ(after_down, "GAMMA");
  EXPECT_EQ(after_cancel, "GAMMA");
}

TEST_F(HatchScreen, TheDescriptionIsReadFromTheFilesOwnDescriptionOrSaidToBeMissing) {
  // A description tool that writes the description file it is given.
  const std::string tool = dir.Write("describe.sh", "#!/bin/sh\nprintf 'Told by the tool\\r\\nline two\\r\\n' > \"$2\"\n");
  std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  // A Fetch entry is a file mask and the command for it. a.tool matches and plain.txt does not,
  // which gives the two outcomes tested below.
  config.Fetch = {"*.tool " + tool};
  config.TempPath = dir.File("temp");
  std::filesystem::create_directories(config.TempPath);
  const std::string described = dir.Write("mine/a.tool", "x");
  const std::string plain = dir.Write("mine/plain.txt", "x");
  std::string read, box;
  terminal.Then([&] { Dialog()->FileField()->SetText(described); });
  Command(kCmReadHatchDescription);
  terminal.Then([&] { read = Dialog()->DescriptionEditor()->Text(); });
  terminal.Then([&] { Dialog()->FileField()->SetText(plain); });
  Command(kCmReadHatchDescription);
  Look(box);
  terminal.Key(tui::kKeyEnter).Key(tui::kKeyEscape);
  EXPECT_EQ(Hatch(), "");
  EXPECT_NE(box.find(Start(GetText(409))), std::string::npos) << box;
  EXPECT_EQ(read, "Told by the tool\r\nline two\r\n");
}

TEST(HatchDialogRecord, TextsOfFullLengthAndDescriptionsComeThroughWhole) {
  HatchDialogRecord record;
  // "/files/" is 7 characters, and with 248 more the path has 255, the most that a one-byte length
  // can tell.
  const std::string long_path = "/files/" + std::string(248, 'x');
  SetRecordText(record.File, long_path);
  // Bytes above 0x7F must come through unchanged, so the text is compared byte for byte.
  SetRecordText(record.Tag, "\x8F\xE0\xA8\xA2\xA5\xE2");
  // CR LF and a bare LF both end a line. The blanks after "One" go, the empty second line stays
  // because text follows it, and the empty line at the end goes: four lines remain.
  std::string description = "One  \r\n\r\nThree\nFour\r\n\r\n";
  record.Description = &description;
  EXPECT_EQ(RecordText(record.File), long_path);
  const HatchRecord hatch = ToHatchRecord(record);
  EXPECT_EQ(hatch.Path, long_path);
  EXPECT_EQ(hatch.Tag, "\x8F\xE0\xA8\xA2\xA5\xE2");
  EXPECT_EQ(hatch.Replaces, "");
  EXPECT_EQ(hatch.Description, (std::vector<std::string>{"One", "", "Three", "Four"}));
}

TEST_F(HatchScreen, HatchFromTheMenuOpensTheDialog) {
  std::string title;
  // F10 and Down open the menu and Enter takes its first command. After the title is read, Escape
  // closes the dialog and Alt+X ends the program, without which Run would not return.
  terminal.Key(tui::kKeyF10).Key(tui::kKeyDown).Key(tui::kKeyEnter);
  terminal.Then([&] {
    if (auto* dialog = dynamic_cast<tui::Dialog*>(app.TopView())) title = dialog->Title();
  });
  terminal.Key(tui::kKeyEscape).Key(tui::kKeyAlt | 'X');
  config.FileAreaCtl = dir.Write("FileArea.Ctl", "");
  app.Run();
  CloseAreaBase();
  // The title comes from the dialog's own resource, so the test holds for whatever wording that
  // has.
  EXPECT_EQ(title, tui::ReadDialogLayout(GetResource("HATCH"))->Title());
}

TEST_F(HatchScreen, TheAreaPickerGivesTheChosenAreaAndNothingOnCancel) {
  for (const char* name : {"ONE", "TWO"}) base.AddArea(std::make_unique<FileArea>(name));
  // The list starts at ONE, so a single Down gives TWO, index 1 in the base.
  terminal.Key(tui::kKeyDown).Key(tui::kKeyEnter);
  EXPECT_EQ(PickArea(app, base), base.Areas()[1].get());
  terminal.Key(tui::kKeyEscape);
  EXPECT_EQ(PickArea(app, base), nullptr);
  // A picker never reorders the base.
  terminal.Key(tui::kKeyShift | tui::kKeyDown).Key(tui::kKeyEnter);
  // Shift+Down must not move ONE below TWO: the area picked is still the first, and the base's
  // first area is still ONE.
  EXPECT_EQ(PickArea(app, base), base.Areas()[0].get());
  EXPECT_EQ(base.Areas()[0]->Name, "ONE");
  AreaBase empty;
  terminal.Key(tui::kKeyEnter);
  // With no areas there is nothing to focus, and Enter gives null just as a cancel does.
  EXPECT_EQ(PickArea(app, empty), nullptr);
}

}  // namespace
}  // namespace arbolet::ui
