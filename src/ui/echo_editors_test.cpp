// The echo editors on the built resource: the list of echoes, the echo
// dialog, link marks and the host-area picker, driven by keys and commands
// on an in-memory screen.
#include <gtest/gtest.h>

#include "config/area_base.h"
#include "shell/catalogue.h"
#include "tui/commands.h"
#include "tui/input_line.h"
#include "tui/static_text.h"
#include "ui/echo_dialog.h"
#include "ui/echo_list_dialog.h"
#include "ui/editor_test_support.h"
#include "ui/host_area_dialog.h"
#include "ui/link_mark_dialog.h"
#include "ui/list_commands.h"

namespace arbolet::ui {
namespace {

// A text that does not parse is reported but does not stop the test, since a function that returns
// a value cannot use ASSERT.
FtnAddress Address(std::string_view text) {
  FtnAddress address;
  EXPECT_TRUE(FtnAddress::TryParse(text, address)) << text;
  return address;
}

// Each test starts from the echoes BETA and DELTA, the areas Soft and Docs in that order, and
// three links. Input is queued on the terminal first and played while RunList or a direct editor
// call runs the dialogs, so locals that a queued lambda captures by reference must still be alive
// then.
class EchoEditors : public testing_support::EditorFixture<EchoDialog> {
 protected:
  EchoEditors() {
    for (const char* link : {"2:5020/10", "2:5020/20", "2:5020/30"}) {
      Link added;
      added.Address = Address(link);
      config.AddLink(added);
    }
    soft = &AddArea("Soft");
    docs = &AddArea("Docs");
    for (const char* tag : {"BETA", "DELTA"}) base.AddEcho(std::make_unique<FileEcho>(tag));
    // Cleared last, so that a flag found set after a run comes from the editors and not from this
    // setup.
    base.Modified = false;
  }

  FileArea& AddArea(const std::string& name) {
    auto area = std::make_unique<FileArea>(name);
    area->DLPath.insert(dir.Path() + "/" + name + "/");
    return base.AddArea(std::move(area));
  }
  FileEcho& Echo(const std::string& tag) { return *base.FindEcho(tag); }

  // The tag is captured by value because the change is applied only when the queued step runs,
  // after this call has returned.
  void TypeTag(const std::string& tag) { ChangeRecord([tag](EchoRecord& r) { SetFieldText(r.Tag, tag); }); }
  void RunList(FilesAction browse = {}, ImportAction import = {}) {
    EditEchoes(program, base, config, std::move(browse), std::move(import));
    // An unfinished script means that a dialog closed earlier than the steps expected, so leftover
    // input fails the test here.
    EXPECT_TRUE(terminal.ScriptDone());
  }
  // In the base's order, so that a comparison checks the sorting as well as the names.
  std::vector<std::string> Tags() const {
    std::vector<std::string> tags;
    for (const auto& echo : base.Echoes()) tags.push_back(echo->EchoTag);
    return tags;
  }

  Config config;
};

// The catalogue tag is free for the first new echo; the second finds it taken and gets the
// counter. Sorted after BETA (0) and DELTA (1), the new ones stand at 2 and 3, so the focus
// expected is 3.
TEST_F(EchoEditors, TwoNewEchoesInARowTakeTheTagAndThenTheTagWithACounter) {
  Command(kCmInsertItem);
  Command(tui::kCmOk);
  Command(kCmInsertItem);
  std::string second_tag;
  terminal.Then([&] { second_tag = FieldText(Top<EchoDialog>()->CurrentRecord().Tag); });
  Command(tui::kCmOk);
  int focused = -1;
  terminal.Then([&] { focused = Top<EchoListDialog>()->List()->Focused(); }).Key(tui::kKeyEscape);
  RunList();
  EXPECT_EQ(second_tag, GetText(256) + " (1)");
  EXPECT_EQ(Tags(), (std::vector<std::string>{"BETA", "DELTA", GetText(256), GetText(256) + " (1)"}));
  EXPECT_EQ(focused, 3);
  EXPECT_TRUE(base.Modified);
}

TEST_F(EchoEditors, ANewEchoCancelledLeavesNoEchoBehind) {
  Command(kCmInsertItem);
  terminal.Key(tui::kKeyEscape).Key(tui::kKeyEscape);
  RunList();
  EXPECT_EQ(Tags(), (std::vector<std::string>{"BETA", "DELTA"}));
  EXPECT_FALSE(base.Modified);
}

TEST_F(EchoEditors, TheTagTypedIsStoredTrimmedAndARenamedEchoMovesToItsPlaceAndKeepsTheFocus) {
  // Kept to compare addresses: the rename must move this object, not replace it, and the focus
  // must follow it from index 0 to 1.
  FileEcho* beta = &Echo("BETA");
  Command(kCmEditEcho);
  terminal.Key(tui::kKeyCtrl | 'Y').Type("  ZETA ");
  Command(tui::kCmOk);
  int focused = -1;
  const FileEcho* focused_echo = nullptr;
  terminal.Then([&] {
            focused = Top<EchoListDialog>()->List()->Focused();
            focused_echo = Top<EchoListDialog>()->List()->FocusedEcho();
          })
      .Key(tui::kKeyEscape);
  RunList();
  EXPECT_EQ(Tags(), (std::vector<std::string>{"DELTA", "ZETA"}));
  EXPECT_EQ(focused, 1);
  EXPECT_EQ(focused_echo, beta);
  EXPECT_TRUE(base.Modified);
}

// The search for a tag in use ignores case and so meets BETA itself, which must not count as
// another echo. Sorting ignores case too: "beta" stays before "DELTA", although its first letter
// has the higher character code.
TEST_F(EchoEditors, RenamingAnEchoToItsOwnTagInOtherLettersIsAccepted) {
  Command(kCmEditEcho);
  TypeTag("beta");
  Command(tui::kCmOk);
  terminal.Key(tui::kKeyEscape);
  RunList();
  EXPECT_EQ(Tags(), (std::vector<std::string>{"beta", "DELTA"}));
}

// Each refused tag shows its reason, and the dialog stays open with what
// was typed; Cancel then keeps the old tag.
TEST_F(EchoEditors, ATagThatCannotBeStoredIsRefusedWithItsReasonAndTheDialogStaysOpen) {
  // Each is typed over BETA. "delta" collides with DELTA because case is ignored; the others are
  // refused for being blank or for a character they contain.
  const struct {
    std::string tag;
    std::string reason;
  } cases[] = {
      {"delta", GetText(255)},
      {"   ", FormatText(1246, {"EchoTag", GetText(1240)})},
      {"A;B", FormatText(1246, {"EchoTag", GetText(1242)})},
      {"O'NEIL", FormatText(1246, {"EchoTag", GetText(1243)})},
      {"TAB\tTAG", FormatText(1246, {"EchoTag", GetText(1241)})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    std::string box, kept;
    Command(kCmEditEcho);
    TypeTag(c.tag);
    Command(tui::kCmOk);
    // The box is read before Enter closes it; the two Escapes then cancel the echo dialog and
    // close the list. If the dialog had closed too early, "(closed)" makes the comparison fail
    // instead of reading through null.
    terminal.Then([&] { box = BoxText(); })
        .Key(tui::kKeyEnter)
        .Then([&] { kept = Top<EchoDialog>() ? FieldText(Top<EchoDialog>()->CurrentRecord().Tag) : "(closed)"; })
        .Key(tui::kKeyEscape)
        .Key(tui::kKeyEscape);
    RunList();
    EXPECT_EQ(box, c.reason);
    EXPECT_EQ(kept, c.tag);
    EXPECT_EQ(Tags(), (std::vector<std::string>{"BETA", "DELTA"}));
    EXPECT_FALSE(base.Modified);
  }
}

// Uplinks, downlinks, hooks, host area, checks and state: all held until
// OK. The same edits are made twice, ended once by Cancel and once by OK.
TEST_F(EchoEditors, EditsInsideTheEchoDialogAreKeptOnlyOnOk) {
  Echo("BETA").Paranoia = kKeepDupes;
  // Cancel goes first because it has to leave the base untouched, so the pass that ends with OK
  // starts from the same state.
  for (const tui::Command end : {tui::kCmCancel, tui::kCmOk}) {
    SCOPED_TRACE(end);
    Command(kCmEditEcho);
    Command(kCmEditUplinks);
    terminal.Key(tui::kKeyDown).Type(" ");  // marks the second link
    Command(tui::kCmOk);
    Command(kCmEditDownlinks);
    // Each space marks the focused link and steps to the next one, so two spaces mark 2:5020/10
    // and 2:5020/20.
    terminal.Type("  ");  // the first two
    Command(tui::kCmOk);
    Command(kCmEditHooks);
    terminal.Key(tui::kKeyTab).Type("*.zip unzip -t");
    Command(kCmAppendItem);
    Command(tui::kCmOk);
    Command(kCmChooseHost);
    terminal.Key(tui::kKeyDown);  // Docs
    Command(tui::kCmOk);
    std::string host_shown;
    terminal.Then([&] { host_shown = Top<EchoDialog>()->HostLine()->Text(); });
    ChangeRecord([](EchoRecord& r) {
      SetFieldValue(r.Paranoia, kUseCRC);
      SetFieldValue(r.State, 2);
    });
    Command(end);
    terminal.Key(tui::kKeyEscape);
    RunList();
    EXPECT_EQ(host_shown, "Docs");
    const FileEcho& beta = Echo("BETA");
    if (end == tui::kCmCancel) {
      EXPECT_TRUE(beta.Uplinks.empty());
      EXPECT_TRUE(beta.Downlinks.empty());
      EXPECT_TRUE(beta.Hooks.empty());
      EXPECT_EQ(beta.Area, nullptr);
      EXPECT_EQ(beta.Paranoia, kKeepDupes);
      EXPECT_EQ(beta.State, EchoState::kAwaiting);
      EXPECT_FALSE(base.Modified);
    } else {
      EXPECT_EQ(beta.Uplinks, (AddressSet{Address("2:5020/20")}));
      EXPECT_EQ(beta.Downlinks, (AddressSet{Address("2:5020/10"), Address("2:5020/20")}));
      EXPECT_EQ(beta.Hooks, (std::vector<std::string>{"*.zip unzip -t"}));
      EXPECT_EQ(beta.Area, docs);
      // KeepDupes, which the dialog does not show, stays.
      EXPECT_EQ(beta.Paranoia, kKeepDupes | kUseCRC);
      EXPECT_EQ(beta.State, EchoState::kDown);
      EXPECT_TRUE(base.Modified);
    }
  }
}

TEST_F(EchoEditors, AHookThatWouldNotReadBackIsRefusedAndTheEchoKeepsItsHooks) {
  Echo("BETA").Hooks = {"*.txt cat"};
  std::string box;
  Command(kCmEditEcho);
  Command(kCmEditHooks);
  terminal.Key(tui::kKeyTab).Type("*.zip unzip;rm");
  Command(kCmAppendItem);
  // The first OK closes the hooks dialog and keeps the new hook among the edits; the second
  // belongs to the echo dialog, which checks the hooks and refuses the ";".
  Command(tui::kCmOk);
  Command(tui::kCmOk);
  terminal.Then([&] { box = BoxText(); }).Key(tui::kKeyEnter).Key(tui::kKeyEscape).Key(tui::kKeyEscape);
  RunList();
  EXPECT_EQ(box, FormatText(1246, {"Hook", GetText(1242)}));
  EXPECT_EQ(Echo("BETA").Hooks, std::vector<std::string>{"*.txt cat"});
}

// The same tag is refused when it is typed over BETA in the test of refused tags; here it is the
// echo's own and unchanged, so OK lets it through.
TEST_F(EchoEditors, ATagAndHooksTheEchoAlreadyHoldsPassUnchecked) {
  // Read from a file this program could have written: quotes and ";"
  // inside quoted values.
  std::unique_ptr<FileEcho> beta = base.TakeEcho(Echo("BETA"));
  beta->EchoTag = "O'NEIL";
  beta->Hooks = {"*.txt sh -c 'a;b'"};
  base.AddEcho(std::move(beta));
  base.Modified = false;
  terminal.Key(tui::kKeyDown);  // O'NEIL sorts after DELTA
  Command(kCmEditEcho);
  Command(tui::kCmOk);
  terminal.Key(tui::kKeyEscape);
  RunList();
  EXPECT_EQ(Tags(), (std::vector<std::string>{"DELTA", "O'NEIL"}));
  EXPECT_EQ(Echo("O'NEIL").Hooks, std::vector<std::string>{"*.txt sh -c 'a;b'"});
  EXPECT_TRUE(base.Modified);  // OK sets the flag
}

TEST_F(EchoEditors, NoAreaInTheHostPickerLeavesTheEchoWithoutOneAndTheFieldShowsTheNoAreaText) {
  Echo("BETA").Area = soft;
  std::string before, after;
  Command(kCmEditEcho);
  terminal.Then([&] { before = Top<EchoDialog>()->HostLine()->Text(); });
  Command(kCmChooseHost);
  // This command ends the picker by itself, so the OK queued later reaches the echo dialog.
  Command(kCmNoHostArea);
  terminal.Then([&] { after = Top<EchoDialog>()->HostLine()->Text(); });
  Command(tui::kCmOk);
  terminal.Key(tui::kKeyEscape);
  RunList();
  EXPECT_EQ(before, "Soft");
  EXPECT_EQ(after, GetText(250));
  EXPECT_EQ(Echo("BETA").Area, nullptr);
}

TEST_F(EchoEditors, TheHostPickerStartsAtTheCurrentHostAndShowsTheFocusedAreasDirectory) {
  FileArea* host = docs;
  std::string first, second;
  int focused = -1;
  terminal.Then([&] {
            focused = Top<HostAreaDialog>()->List()->Focused();
            first = Top<HostAreaDialog>()->DirectoryLine()->GetText();
          })
      .Key(tui::kKeyUp)
      .Then([&] { second = Top<HostAreaDialog>()->DirectoryLine()->GetText(); })
      .Key(tui::kKeyEscape);
  // The host goes in as the area to focus and would come back as the choice. Docs was added
  // second, hence index 1, and Up moves to Soft.
  EXPECT_FALSE(ChooseHostArea(program, base.Areas(), host));
  EXPECT_EQ(focused, 1);
  EXPECT_NE(first.find(dir.Path() + "/Docs/"), std::string::npos) << first;
  EXPECT_NE(second.find(dir.Path() + "/Soft/"), std::string::npos) << second;
  EXPECT_EQ(host, docs);  // Cancel
}

TEST_F(EchoEditors, TheHostButtonDoesNothingWithoutAreas) {
  AreaBase empty;
  auto echo = std::make_unique<FileEcho>("ONE");
  FileEcho& one = *empty.AddEcho(std::move(echo));
  bool picker_opened = false;
  Command(kCmChooseHost);
  // Had the picker opened, it would be the top view here, and Escape would close it instead of the
  // echo dialog.
  terminal.Then([&] { picker_opened = Top<HostAreaDialog>() != nullptr; }).Key(tui::kKeyEscape);
  EXPECT_FALSE(EditEcho(program, empty, config, one));
  EXPECT_FALSE(picker_opened);
}

TEST_F(EchoEditors, LinkMarksShowTheSetAndOkReplacesItWhileCancelKeepsIt) {
  AddressSet set = {Address("2:5020/20")};
  std::vector<bool> marks;
  std::string title;
  terminal.Then([&] {
            LinkMarkList* list = Top<LinkMarkDialog>()->List();
            for (int i = 0; i < list->Range(); ++i) marks.push_back(list->IsMarked(i));
            title = Top<LinkMarkDialog>()->Title();
          })
      .Key(tui::kKeyGrayPlus);
  Command(tui::kCmOk);
  // Each call to MarkLinks plays the keys queued just before it. Here Gray + marks all three
  // links, so the set of one grows to three.
  EXPECT_TRUE(MarkLinks(program, config, set, "Up"));
  EXPECT_EQ(marks, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(title, "Up");
  EXPECT_EQ(set.size(), 3u);

  // Gray - clears every mark, but Escape drops that, so the next run starts from three links again
  // and only its OK empties the set.
  terminal.Key(tui::kKeyGrayMinus).Key(tui::kKeyEscape);
  EXPECT_FALSE(MarkLinks(program, config, set, "Up"));
  EXPECT_EQ(set.size(), 3u);
  terminal.Key(tui::kKeyGrayMinus);
  Command(tui::kCmOk);
  EXPECT_TRUE(MarkLinks(program, config, set, "Up"));
  EXPECT_TRUE(set.empty());
}

TEST_F(EchoEditors, DeleteAsksAndOnlyYesRemovesTheEcho) {
  // Del on DELTA: No, Cancel, then Yes.
  terminal.Key(tui::kKeyDown).Key(tui::kKeyDelete);
  Command(tui::kCmNo);
  // Escape answers the box like Cancel. The focus stays on DELTA through both refusals, so the
  // third Del asks about the same echo.
  terminal.Key(tui::kKeyDelete).Key(tui::kKeyEscape);
  std::vector<std::string> after_no_and_cancel;
  std::string question;
  terminal.Then([&] { after_no_and_cancel = Tags(); });
  terminal.Key(tui::kKeyDelete).Then([&] { question = BoxText(); });
  Command(tui::kCmYes);
  terminal.Key(tui::kKeyEscape);
  RunList();
  EXPECT_EQ(after_no_and_cancel, (std::vector<std::string>{"BETA", "DELTA"}));
  EXPECT_EQ(question, FormatText(257, {"DELTA"}));
  EXPECT_EQ(Tags(), std::vector<std::string>{"BETA"});
  EXPECT_TRUE(base.Modified);
}

TEST_F(EchoEditors, WithNoEchoesDeleteEditAndFilesDoNothing) {
  AreaBase empty;
  bool browsed = false;
  std::string screen;
  terminal.Key(tui::kKeyDelete);
  Command(kCmEditEcho);
  Command(kCmBrowseEchoArea);
  // Nothing queued before this step answers a box with Yes, No or Escape, so a question opened by
  // Del would still be on the screen.
  terminal.Then([&] { screen = ScreenText(); }).Key(tui::kKeyEscape);
  EditEchoes(program, empty, config, [&](FileArea&) { browsed = true; }, {});
  EXPECT_TRUE(terminal.ScriptDone());
  EXPECT_FALSE(browsed);
  EXPECT_EQ(screen.find(GetText(1203)), std::string::npos) << screen;  // no question box
  EXPECT_FALSE(empty.Modified);
}

TEST_F(EchoEditors, FilesBrowsesTheHostAreaAndImportReloadsTheList) {
  Echo("DELTA").Area = docs;
  std::vector<FileArea*> browsed;
  terminal.Key(tui::kKeyDown);
  Command(kCmBrowseEchoArea);  // DELTA's area
  terminal.Key(tui::kKeyUp);
  Command(kCmBrowseEchoArea);  // BETA has none
  Command(kCmImportEchoes);
  int focused = -1, range = -1;
  terminal.Then([&] {
            focused = Top<EchoListDialog>()->List()->Focused();
            range = Top<EchoListDialog>()->List()->Range();
          })
      .Key(tui::kKeyEscape);
  RunList([&](FileArea& area) { browsed.push_back(&area); },
          [&] {
            // ALPHA sorts first, so the reloaded list has three items and its focus on 0 means
            // ALPHA. Returning true reports a change; on false the dialog would not reload the
            // list.
            base.AddEcho(std::make_unique<FileEcho>("ALPHA"));
            return true;
          });
  EXPECT_EQ(browsed, std::vector<FileArea*>{docs});
  EXPECT_EQ(range, 3);
  EXPECT_EQ(focused, 0);
  EXPECT_TRUE(base.Modified);
}

}  // namespace
}  // namespace arbolet::ui
