// The dialogs of the built resource file, and the three operations that
// make them the program's own: LoadDialog, AdoptDialog, ReplacePlaceholder.
#include "ui/dialog_loading.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "shell/catalogue.h"
#include "shell/test_support.h"
#include "text/cp866_literal.h"
#include "tui/button.h"
#include "tui/canvas.h"
#include "tui/frame.h"
#include "tui/cluster.h"
#include "tui/commands.h"
#include "tui/editor.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/layout_reader.h"
#include "tui/list_viewer.h"
#include "tui/memory_terminal.h"
#include "tui/scroll_bar.h"
#include "tui/static_text.h"
#include "ui/avail_setup_dialog.h"
#include "ui/bbs_setup_dialog.h"
#include "ui/eproc_setup_dialog.h"
#include "ui/fapi_setup_dialog.h"
#include "ui/ftn_setup_dialog.h"
#include "ui/gfil_setup_dialog.h"
#include "ui/link_setup_dialog.h"
#include "ui/pick_list.h"
#include "ui/post_setup_dialog.h"
#include "ui/scan_setup_dialog.h"

namespace arbolet::ui {
namespace {

using tui::View;

// Each dialog of the program: its placeholders' kinds in order, and the
// size of its data record once the placeholders are the program's controls
// (lists that transfer nothing, input lines as long as the resource's; the
// setup dialogs' records are those the program transfers).
struct DialogLayout {
  // Doubles as the resource name to load and as the trace text that tells which dialog failed.
  const char* name;
  std::uint16_t help;
  // Kinds as KindOf names them, in the order of the resource, which is also the order in which
  // placeholders are replaced.
  std::vector<const char*> placeholders;
  // The size in bytes that DataSize must report after the last replacement.
  std::size_t record;
};

// The table is built on the first call and shared by the tests that walk through the dialogs. A
// text field of 255 characters counts 256 bytes and a number 4, so SETUP_FE comes to 2 * 256 + 2 *
// 4 = 520. A change to a resource's fields or placeholders has to be matched here.
const std::vector<DialogLayout>& Dialogs() {
  static const std::vector<DialogLayout> kDialogs = {
      {"FILE_AREAS", 1011, {"list"}, 0},
      {"AREA_PANE", 1006, {"param", "editor", "list"}, sizeof(std::uintptr_t)},
      {"SELECT_AREA", 1001, {"list"}, 0},
      // Names, paths and tags in fields of 255 characters, security levels
      // in fields of 20.
      {"SETUP_AREA", 1005, {"input"}, 5 * 256 + 5 * 4 + 4 * 21},
      {"FILE_ECHOES", 1013, {"list"}, 0},
      {"SELECT_ECHO", 1014, {"list"}, 0},
      {"SETUP_FE", 1012, {"input"}, 2 * 256 + 2 * 4},
      {"SELECT_HOST", 1009, {"param", "list", "text"}, sizeof(std::uintptr_t)},
      {"SEL_LINKS", 1008, {"list"}, 0},
      {"SETUP_LINK", 1035, {"list"}, sizeof(LinkRecord)},
      {"SETUP_AVAIL", 1036, {"list"}, sizeof(AvailRecord)},
      {"IMP_AREA", 1016, {}, 4},
      {"IMP_ECHO", 1017, {}, 4},
      {"IMP_LINKS", 1018, {}, 4},
      {"SETUP_FTN", 1019, {}, sizeof(FtnRecord)},
      {"SETUP_BBS", 1020, {}, sizeof(BbsRecord)},
      {"SETUP_GFIL", 1021, {}, sizeof(GfilRecord)},
      {"SETUP_SCAN", 1028, {}, sizeof(ScanRecord)},
      {"SETUP_POSTER", 1033, {"list"}, sizeof(PostRecord)},
      {"SETUP_FINDER", 1037, {"list"}, sizeof(PostRecord)},
      {"SETUP_DIZ", 1022, {"list", "input"}, 256},
      {"SETUP_FAPI", 1038, {}, sizeof(FapiRecord)},
      {"SETUP_EPROC", 1034, {}, sizeof(EprocRecord)},
      {"DEL_FD", 1002, {}, sizeof(std::uintptr_t) + 4},
      // Its texts hold 255 characters: a path or a tag that long is not cut.
      {"HATCH", 1015, {"editor", "input", "input", "input", "input"}, 4 * 256},
  };
  return kDialogs;
}

// The first matching cast decides, so the more specific ParamText is asked for before StaticText.
// A view of none of these kinds is called "view".
std::string KindOf(const View& view) {
  if (dynamic_cast<const tui::ListViewer*>(&view)) return "list";
  if (dynamic_cast<const tui::ParamText*>(&view)) return "param";
  if (dynamic_cast<const tui::StaticText*>(&view)) return "text";
  if (dynamic_cast<const tui::InputLine*>(&view)) return "input";
  if (dynamic_cast<const tui::Editor*>(&view)) return "editor";
  if (dynamic_cast<const tui::Button*>(&view)) return "button";
  if (dynamic_cast<const tui::Cluster*>(&view)) return "cluster";
  return "view";
}

// The empty bounds, empty texts and the length of 128 are mere starting values, which the takeover
// replaces with those of the resource. A kind without a case of its own gets a plain View.
std::unique_ptr<View> ProgramControlFor(const std::string& kind) {
  if (kind == "list") return std::make_unique<PickList>();
  if (kind == "input") return std::make_unique<tui::InputLine>(tui::Rect(), 128);
  if (kind == "editor") return std::make_unique<tui::Editor>(tui::Rect(), nullptr, nullptr, nullptr);
  if (kind == "param") return std::make_unique<tui::ParamText>(tui::Rect(), "", 0);
  if (kind == "text") return std::make_unique<tui::StaticText>(tui::Rect(), "");
  return std::make_unique<View>(tui::Rect());
}

// The tests of this fixture read the built resource file through the one open catalogue, so a test
// that opens another must put this one back.
class ResourceDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing_support::OpenBuiltCatalogue(); }
};

// Walks through the table and takes each dialog from its loaded form to the form the program runs,
// checking placeholders before the exchange and the data size after it.
TEST_F(ResourceDialogs, EveryDialogLoadsWithItsPlaceholdersAndRecord) {
  for (const DialogLayout& layout : Dialogs()) {
    SCOPED_TRACE(layout.name);
    std::unique_ptr<tui::Dialog> dialog;
    // The pointer is declared outside the macro because the checks below go on using the dialog.
    ASSERT_NO_THROW(dialog = LoadDialog(layout.name, layout.help));
    EXPECT_EQ(dialog->HelpContext(), layout.help);
    // The limits keep a dialog within 80 columns and 23 rows.
    EXPECT_LE(dialog->Size().x, 80);
    EXPECT_LE(dialog->Size().y, 23);
    std::vector<std::string> kinds;
    // The kinds are collected before the first exchange, because replacing changes the list of
    // subviews and takes the placeholder mark away.
    for (const auto& view : dialog->Subviews())
      if (view->HasOption(tui::kOptionPlaceholder)) kinds.push_back(KindOf(*view));
    EXPECT_EQ(kinds, std::vector<std::string>(layout.placeholders.begin(), layout.placeholders.end()));
    // A call replaces the first placeholder still left, so going through the kinds in collected
    // order pairs like with like. A null result stops the test, since the counts below would mean
    // nothing.
    for (const std::string& kind : kinds) ASSERT_TRUE(ReplacePlaceholderView(ProgramControlFor(kind), *dialog));
    EXPECT_EQ(CountPlaceholders(*dialog), 0);
    // Checked only now, because the size depends on the controls that took the placeholders'
    // places, such as an input line with the resource's length.
    EXPECT_EQ(dialog->DataSize(), layout.record);
    // Every control lies inside the frame.
    for (const auto& view : dialog->Subviews()) {
      // The frame covers the border itself and would fail the test below.
      if (view.get() == static_cast<View*>(dialog->GetFrame())) continue;
      // Shrinking the extent by one cell on each side leaves the area inside the border: a dialog
      // of 60 by 16 keeps 1,1 to 59,15. The intersection equals the control's bounds only when no
      // part of it sticks out.
      EXPECT_TRUE(dialog->Extent().Grown(-1, -1).Intersect(view->Bounds()) == view->Bounds())
          << KindOf(*view) << " at " << view->Origin().x << "," << view->Origin().y;
    }
  }
}

// The placeholders are left in place here, so it is the texts of the resource that are compared,
// those of buttons, labels and cluster items together.
TEST_F(ResourceDialogs, HotLettersAreUniqueWithinEachDialog) {
  for (const DialogLayout& layout : Dialogs()) {
    SCOPED_TRACE(layout.name);
    const std::unique_ptr<tui::Dialog> dialog = LoadDialog(layout.name, layout.help);
    // A fresh set for each dialog, as the same letter may serve in two different dialogs.
    std::set<char> seen;
    for (const auto& view : dialog->Subviews()) {
      std::vector<std::string> texts;
      if (const auto* b = dynamic_cast<const tui::Button*>(view.get())) texts.push_back(b->Title());
      if (const auto* l = dynamic_cast<const tui::Label*>(view.get())) texts.push_back(l->Text());
      // A cluster contributes one text per item, hence the whole list and not a single entry.
      if (const auto* c = dynamic_cast<const tui::Cluster*>(view.get())) texts = c->Items();
      for (const std::string& text : texts) {
        const char hot = tui::HotLetter(text);
        // Zero stands for a text without a hot letter; several such texts may share a dialog.
        if (hot != 0) {
          // The insertion reports false when the letter is already in the set, and the text
          // printed is the second one to use it.
          EXPECT_TRUE(seen.insert(hot).second) << text;
        }
      }
    }
  }
}

// Pins down the menu's commands and their order, so adding, moving or removing an entry needs the
// same change in the list below.
TEST_F(ResourceDialogs, TheMainMenuCarriesEveryCommandOfTheProgram) {
  const std::unique_ptr<tui::MenuBar> bar = LoadMenuBar("MAIN_MENU", 132);
  // The width asked for replaces the one in the resource.
  EXPECT_EQ(bar->Size().x, 132);
  std::vector<tui::Command> commands;
  std::vector<std::string> titles;
  for (const tui::MenuItem& title : bar->GetMenu()) {
    titles.push_back(title.text);
    // Goes one level down from the titles; separators are passed over because they stand for no
    // command.
    for (const tui::MenuItem& item : title.submenu)
      if (!item.IsSeparator()) commands.push_back(item.command);
  }
  EXPECT_EQ(titles.size(), 6u);
  // The numbers follow the menus from first to last, and within a menu from top to bottom.
  EXPECT_EQ(commands, (std::vector<tui::Command>{319, 318, 36, 1, 313, 316, 315, 301, 300, 302, 190, 308, 309, 314,
                                                 310, 311, 322, 303, 304, 305, 306, 307, 317, 324, 25, 26, 7, 4, 320,
                                                 321}));
}

// Uses a small resource file of its own, which has to hold text 1227 as well as the broken dialog,
// because the error message is itself made from the catalogue.
TEST_F(ResourceDialogs, AMalformedLayoutIsReportedWithItsNameAndLine) {
  testing_support::TempDir dir;
  const std::string path = dir.Write("arbolet.Res", std::string(
      "[STRLIST]\n1227 = Bad layout %s, line %d: %s\n[BROKEN]\ndialog size=20,5\n gadget at=1,1 size=1,1\n"));
  // This takes the place of the catalogue that the fixture opened for the whole suite.
  OpenCatalogue(path);
  try {
    LoadDialog("BROKEN", 1);
    // A failure that does not leave the test, so the catalogue is still restored below.
    ADD_FAILURE() << "loaded";
  } catch (const Error& e) {
    // The line is counted from the start of the dialog's own section: the gadget is on the fifth
    // line of the file but the second of BROKEN.
    EXPECT_EQ(e.Text(), "Bad layout BROKEN, line 2: unknown control \"gadget\"");
  }
  // The temporary file is closed before its directory goes, and the built catalogue is opened
  // again for the tests that follow.
  CloseCatalogue();
  testing_support::OpenBuiltCatalogue();
}

// A small dialog in code, for the takeovers.
std::unique_ptr<tui::Dialog> Sample() {
  // The label and the list name controls declared after them, so links across the layout are
  // covered too. The tests rely on the positions: label 1, list 2 and scroll bar 3 among the
  // subviews, and seven placeholders from the list to the plain view.
  return tui::ReadDialogLayout(
      "dialog size=60,16 title=\"Sample\"\n"
      "  label at=1,1 size=10,1 text=\"~L~ist\" link=list\n"
      "  listbox at=2,2 size=20,6 columns=2 vscroll=bar name=list placeholder help=44\n"
      "  scrollbar at=22,2 size=1,6 name=bar\n"
      "  button at=30,2 size=12,2 text=\"~G~o\" command=321 default placeholder\n"
      "  checkboxes at=30,5 size=20,2 items=\"~A~|~B~\" placeholder\n"
      "  input at=2,10 size=20,1 max=40 name=in placeholder\n"
      "  text at=2,12 size=30,1 text=\"Static\" placeholder\n"
      "  paramtext at=2,13 size=30,1 text=\"%s and %d\" params=2 placeholder\n"
      "  view at=40,10 size=3,3 placeholder\n");
}

// Covers what belongs to the place and not to the control's contents, with the list as the
// example.
TEST(ReplacePlaceholder, TakesThePlaceTheFocusAndTheLabelsOfThePlaceholder) {
  std::unique_ptr<tui::Dialog> dialog = Sample();
  View* old_list = dialog->Subviews()[2].get();
  // The placeholder must hold the focus beforehand, or the check that the new list has it would
  // prove nothing.
  ASSERT_EQ(dialog->Current(), old_list);
  std::vector<std::string> items = {"a", "b", "c"};
  PickList* list = ReplacePlaceholder(std::make_unique<PickList>(&items), *dialog);
  ASSERT_TRUE(list);
  EXPECT_EQ(dialog->Subviews()[2].get(), list);
  EXPECT_EQ(dialog->Current(), list);
  // An origin of 2,2 and a size of 20,6 give the far corner 22,8.
  EXPECT_EQ(list->Bounds(), tui::Rect(2, 2, 22, 8));
  EXPECT_EQ(list->HelpContext(), 44);
  EXPECT_EQ(list->Columns(), 2);
  EXPECT_EQ(list->TopItem(), 0);
  auto* bar = dynamic_cast<tui::ScrollBar*>(dialog->Subviews()[3].get());
  EXPECT_EQ(list->VerticalScrollBar(), bar);
  EXPECT_EQ(bar->Value(), 0);
  // Three items, so the last index is 2.
  EXPECT_EQ(bar->Max(), 2);
  EXPECT_EQ(dynamic_cast<tui::Label*>(dialog->Subviews()[1].get())->Link(), list);
  EXPECT_FALSE(list->HasOption(tui::kOptionPlaceholder));
}

// The calls must keep the order of the layout, since each takes the first placeholder left; a
// control of another kind in between would take over place and bounds but no contents.
TEST(ReplacePlaceholder, CarriesWhatEachKindOfControlHolds) {
  std::unique_ptr<tui::Dialog> dialog = Sample();
  // The list is exchanged first only to get it out of the way of the button.
  ReplacePlaceholder(std::make_unique<PickList>(), *dialog);

  auto* button = ReplacePlaceholder(std::make_unique<tui::Button>(tui::Rect(), "", 0, 0), *dialog);
  EXPECT_EQ(button->Title(), "~G~o");
  EXPECT_EQ(button->GetCommand(), 321);
  // The constructor was given flags of 0, so this value can only have come from the placeholder.
  EXPECT_EQ(button->Flags(), tui::kButtonIsDefault);
  EXPECT_TRUE(button->IsDefault());

  auto* boxes = ReplacePlaceholder(std::make_unique<tui::CheckBoxes>(tui::Rect(), std::vector<std::string>{}), *dialog);
  // The new cluster has no items, and therefore receives those of the resource.
  EXPECT_EQ(boxes->Items(), (std::vector<std::string>{"~A~", "~B~"}));

  auto* input = ReplacePlaceholder(std::make_unique<tui::InputLine>(tui::Rect(), 128), *dialog);
  EXPECT_EQ(input->MaxLength(), 40);  // the resource decides
  // The record needs one byte more than the longest text: 40 characters take 41 bytes.
  EXPECT_EQ(input->DataSize(), 41u);

  auto* text = ReplacePlaceholder(std::make_unique<tui::StaticText>(tui::Rect(), ""), *dialog);
  EXPECT_EQ(text->RawText(), "Static");

  auto* param = ReplacePlaceholder(std::make_unique<tui::ParamText>(tui::Rect(), "", 0), *dialog);
  EXPECT_EQ(param->RawText(), "%s and %d");
  EXPECT_EQ(param->ParamCount(), 2);

  auto* plain = ReplacePlaceholder(std::make_unique<View>(tui::Rect()), *dialog);
  // A plain view has no contents to carry, but its bounds are still taken over: 40,10 with size
  // 3,3 ends at 43,13.
  EXPECT_EQ(plain->Bounds(), tui::Rect(40, 10, 43, 13));

  // None is left: the next replacement is refused and destroyed.
  EXPECT_EQ(ReplacePlaceholder(std::make_unique<View>(tui::Rect()), *dialog), nullptr);
}

// The counterpart of the empty cluster above: here the replacement brings three items, and these
// must survive.
TEST(ReplacePlaceholder, ClustersKeepTheirOwnItemsAndTakeValueAndSelection) {
  std::unique_ptr<tui::Dialog> dialog = tui::ReadDialogLayout(
      "dialog size=40,8\n  radiobuttons at=1,1 size=20,3 items=\"x|y|z\" placeholder\n");
  auto* radios = dynamic_cast<tui::RadioButtons*>(dialog->Subviews()[1].get());
  // Set on the placeholder before the exchange; a new cluster would otherwise have no distinct
  // value to show that it was carried over.
  radios->SetValue(2);
  auto* own = ReplacePlaceholder(std::make_unique<tui::RadioButtons>(tui::Rect(), std::vector<std::string>{"p", "q", "r"}),
                                 *dialog);
  EXPECT_EQ(own->Items(), (std::vector<std::string>{"p", "q", "r"}));
  EXPECT_EQ(own->Value(), 2u);
  EXPECT_EQ(own->Selection(), 2);
}

// A dialog class of the program's own: counts the commands it sees.
class OwnDialog : public tui::Dialog {
 public:
  // Empty bounds and title, as AdoptDialog expects; the real ones come from the loaded dialog.
  OwnDialog() : tui::Dialog(tui::Rect(), "") {}
  int commands = 0;
  // Counts before the base class sees the event and then clears it, so one posted command raises
  // the count by one.
  void HandleEvent(tui::Event& event) override {
    if (event.what == tui::kEventCommand && event.message.command == 500) {
      ++commands;
      ClearEvent(event);
    }
    tui::Dialog::HandleEvent(event);
  }
};

TEST_F(ResourceDialogs, AnAdoptedDialogIsTheLoadedOneWithTheOwnClassBehaviour) {
  std::unique_ptr<tui::Dialog> loaded = LoadDialog("SETUP_DIZ", 1024);
  // The loaded dialog's state is noted now, because the pointer is empty once it has been moved
  // into AdoptDialog.
  const std::size_t views = loaded->Subviews().size();
  const tui::Rect bounds = loaded->Bounds();
  View* frame = static_cast<View*>(loaded->GetFrame());
  View* current = loaded->Current();
  std::unique_ptr<OwnDialog> own = AdoptDialog(std::make_unique<OwnDialog>(), std::move(loaded));
  EXPECT_EQ(own->Subviews().size(), views);
  EXPECT_EQ(static_cast<View*>(own->GetFrame()), frame);
  EXPECT_EQ(own->Current(), current);
  EXPECT_EQ(own->Bounds(), bounds);
  EXPECT_EQ(own->HelpContext(), 1024);
  // The views must point to their new owner, as the dialog they were loaded into no longer exists.
  for (const auto& view : own->Subviews()) EXPECT_EQ(view->Owner(), own.get());

  tui::MemoryTerminal terminal(80, 25);
  tui::Program program(terminal);
  // The command is queued ahead of Escape, which is what ends the modal run.
  terminal.Push(tui::Event::Message(tui::kEventCommand, 500)).Key(tui::kKeyEscape);
  EXPECT_EQ(program.ExecuteDialog(own), tui::kCmCancel);
  // The dialog is still alive here because Program::ExecuteDialog leaves it with its owner, unlike
  // the free function of that name.
  EXPECT_EQ(own->commands, 1);
}

TEST_F(ResourceDialogs, ExecuteDialogFillsTheRecordUnlessCancelled) {
  tui::MemoryTerminal terminal(80, 25);
  tui::Program program(terminal);
  // Four bytes for the one value of the dialog, starting with 1 in the first.
  std::vector<std::uint8_t> record(4, 0);
  record[0] = 1;
  // Down moves the choice from 1 to 2, and Enter accepts it, so the record is written.
  terminal.Key(tui::kKeyDown).Key(tui::kKeyEnter);
  EXPECT_EQ(ExecuteDialog(program, LoadDialog("SETUP_FAPI", 1038), record), tui::kCmOk);
  EXPECT_EQ(record[0], 2);
  terminal.Key(tui::kKeyDown).Key(tui::kKeyEscape);
  // The choice is moved again, but cancel skips reading the data back and the 2 from the first run
  // stays.
  EXPECT_EQ(ExecuteDialog(program, LoadDialog("SETUP_FAPI", 1038), record), tui::kCmCancel);
  EXPECT_EQ(record[0], 2);
}

}  // namespace
}  // namespace arbolet::ui
