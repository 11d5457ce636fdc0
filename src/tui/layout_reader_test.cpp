/*
 * Checks the layout reader through its two public functions. One layout with every kind of control
 * but the editor and the indicator is read and its views are compared one by one; a second covers
 * placement, window flags and focus. The menu test does the same for nested entries. Two tables of
 * broken layouts pin the line number and exact wording of each error, so rewording a message in
 * the reader means changing them too.
 */
#include "tui/layout_reader.h"

#include <gtest/gtest.h>

#include "text/cp866_literal.h"
#include "tui/button.h"
#include "tui/cluster.h"
#include "tui/editor.h"
#include "tui/history_view.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/list_viewer.h"
#include "tui/menu_bar.h"
#include "tui/scroll_bar.h"
#include "tui/static_text.h"
#include "tui/window.h"

namespace arbolet::tui {
namespace {

// Starts with a comment line, which the reader must skip, and lets the list box name its scroll
// bar before that bar is defined.
constexpr const char kDialog[] =
    "; a test dialog\n"
    "dialog size=50,16 title=\"Strings\" help=1022\n"
    "  listbox   at=2,2 size=30,8 vscroll=bar placeholder help=7\n"
    "  scrollbar at=32,2 size=1,8 name=bar\n"
    "  label     at=2,11 size=10,1 text=\"~L~ine\" link=line\n"
    "  input     at=2,12 size=30,1 max=128 name=line placeholder\n"
    "  history   at=32,12 size=3,1 link=line id=100\n"
    "  checkboxes at=36,5 size=12,2 items=\"~A~|~B~\"\n"
    "  radiobuttons at=36,8 size=12,3 items=\"x|y|z\"\n"
    "  paramtext at=2,14 size=40,1 text=\"%s of %d\" params=2\n"
    "  text      at=2,1 size=40,1 text=\"\\x03Centred\\nline\"\n"
    "  button    at=36,2 size=12,2 text=\"~A~dd\" command=107 default\n"
    "  view      at=1,1 size=1,1 options=0x400\n";

TEST(DialogLayouts, EveryControlInOrderWithItsAttributesAndLinks) {
  std::unique_ptr<Dialog> dialog = ReadDialogLayout(kDialog);
  EXPECT_EQ(dialog->Title(), "Strings");
  EXPECT_EQ(dialog->Size(), (Point{50, 16}));
  EXPECT_EQ(dialog->HelpContext(), 1022);
  // The layout has no at=, so the dialog is to be centred.
  EXPECT_TRUE(dialog->HasOption(kOptionCenterX));
  const auto& views = dialog->Subviews();
  // Eleven controls and the frame; the indexes below follow the order of the layout lines,
  // starting at 1.
  ASSERT_EQ(views.size(), 12u);  // the frame first
  auto* list = dynamic_cast<ListBox*>(views[1].get());
  auto* bar = dynamic_cast<ScrollBar*>(views[2].get());
  auto* label = dynamic_cast<Label*>(views[3].get());
  auto* input = dynamic_cast<InputLine*>(views[4].get());
  auto* history = dynamic_cast<HistoryView*>(views[5].get());
  auto* boxes = dynamic_cast<CheckBoxes*>(views[6].get());
  auto* radios = dynamic_cast<RadioButtons*>(views[7].get());
  auto* param = dynamic_cast<ParamText*>(views[8].get());
  auto* text = dynamic_cast<StaticText*>(views[9].get());
  auto* button = dynamic_cast<Button*>(views[10].get());
  // A cast to the wrong class gives null, so this stops the test before any of the pointers is
  // used.
  ASSERT_TRUE(list && bar && label && input && history && boxes && radios && param && text && button);
  // Bounds hold the far corner, not the size: 2,2 plus 30,8 is 32,10.
  EXPECT_EQ(list->Bounds(), Rect(2, 2, 32, 10));
  EXPECT_EQ(list->VerticalScrollBar(), bar);
  EXPECT_TRUE(list->HasOption(kOptionPlaceholder));
  EXPECT_EQ(list->HelpContext(), 7);
  EXPECT_EQ(label->Link(), input);
  EXPECT_EQ(input->MaxLength(), 128);
  EXPECT_TRUE(input->HasOption(kOptionPlaceholder));
  EXPECT_EQ(history->Link(), input);
  EXPECT_EQ(history->HistoryId(), 100);
  EXPECT_EQ(boxes->Items(), (std::vector<std::string>{"~A~", "~B~"}));
  EXPECT_EQ(radios->Items().size(), 3u);
  EXPECT_EQ(param->ParamCount(), 2);
  // The literal is split because C++ hex escapes take as many digits as they can and would swallow
  // the "Ce" of "Centred"; the reader's own \x takes two.
  EXPECT_EQ(text->RawText(), "\x03" "Centred\nline");
  EXPECT_EQ(button->GetCommand(), 107);
  EXPECT_TRUE(button->IsDefault());
  // The view line gives options=0x400, and this is the option that bit stands for.
  EXPECT_TRUE(views[11]->HasOption(kOptionValidate));
  EXPECT_FALSE(bar->HasOption(kOptionPlaceholder));
  // The record: list (pointer + 4), input (129), boxes (4), radios (4),
  // parameters (2 slots).
  EXPECT_EQ(dialog->DataSize(), sizeof(void*) + 4 + 129 + 4 + 4 + 2 * sizeof(std::uintptr_t));
  // The first control that can take the focus has it.
  EXPECT_EQ(dialog->Current(), list);
}

TEST(DialogLayouts, CyrillicTextsAndThePlacementAndFlagsOfTheDialog) {
  // Two inputs, the first disabled and the second marked "focus", so the current control must be
  // the second. The title is joined at run time, with the _oem literal converted to a std::string.
  const std::string layout = std::string("dialog size=30,8 at=5,3 flags=none title=\"") + std::string("Окно"_oem) +
                             "\"\n input at=1,1 size=10,1 max=5 disabled\n input at=1,2 size=10,1 max=5 focus\n";
  std::unique_ptr<Dialog> dialog = ReadDialogLayout(layout);
  EXPECT_EQ(dialog->Title(), "Окно"_oem);
  EXPECT_EQ(dialog->Bounds(), Rect(5, 3, 35, 11));
  EXPECT_EQ(dialog->Flags(), 0);
  // An explicit at= must leave the centring option off.
  EXPECT_FALSE(dialog->HasOption(kOptionCenterX));
  EXPECT_TRUE(dialog->Subviews()[1]->GetState(kStateDisabled));
  EXPECT_EQ(dialog->Current(), dialog->Subviews()[2].get());
}

TEST(DialogLayouts, FaultsNameTheirLine) {
  struct Case {
    const char* text;
    int line;
    const char* reason;
  };
  const Case cases[] = {
      {"button at=1,1 size=5,2\n", 1, "a dialog layout starts with a \"dialog\" line"},
      {"dialog size=20,5\n gadget at=1,1 size=1,1\n", 2, "unknown control \"gadget\""},
      {"dialog size=20,5\n input at=1,1 size=5,1\n", 2, "\"input\" needs max="},
      {"dialog size=20,5\n input at=1,1 size=5,1 max=5 colour=red\n", 2, "unknown attribute colour= for \"input\""},
      {"dialog size=20,5\n input at=1,1 size=5,1 max=5 shiny\n", 2, "unknown word shiny for \"input\""},
      {"dialog size=20,5\n\n label at=1,1 size=5,1 text=\"x\" link=nowhere\n", 3, "no control is named nowhere"},
      {"dialog size=20,5\n button at=1,1 size=5,2 text=\"x command=1\n", 2, "a text without its closing quote"},
      {"dialog size=20,5\n input at=1,x size=5,1 max=5\n", 2, "at= is not a number: x"},
      {"dialog size=20,5\n input at=1,1 size=5,1 max=999\n", 2, "max= is out of range: 999"},
      {"dialog size=20,5\n scrollbar at=1,1 size=1,3 name=a\n listbox at=1,1 size=5,3 vscroll=b name=b\n", 3,
       "vscroll= names a control of another kind"},
  };
  for (const Case& c : cases) {
    // Adds the layout to any failure message, as all cases share the same checks.
    SCOPED_TRACE(c.text);
    try {
      ReadDialogLayout(c.text);
      // Reached only if the reader accepted the broken layout. The failure is recorded and the
      // remaining cases still run.
      ADD_FAILURE() << "read";
    } catch (const LayoutError& e) {
      EXPECT_EQ(e.Line(), c.line);
      EXPECT_EQ(e.Text(), c.reason);
    }
  }
}

TEST(MenuLayouts, TitlesItemsSeparatorsKeysAndSubmenus) {
  // "More" holds a menu inside a menu, so two "end" lines follow each other and each must close
  // its own level.
  std::unique_ptr<MenuBar> bar = ReadMenuBarLayout(
      "menubar at=0,0 size=80,1\n"
      "menu \"~F~ile\" help=2\n"
      "  item \"~G~enerate\" command=319 key=F9 help=3\n"
      "  separator\n"
      "  item \"E~x~it\" command=1 key=Alt-X keytext=\"Alt+X\"\n"
      "end\n"
      "menu \"~M~ore\"\n"
      "  menu \"~S~ub\"\n"
      "    item \"~D~eep\" command=500\n"
      "  end\n"
      "end\n");
  const Menu& menu = bar->GetMenu();
  ASSERT_EQ(menu.size(), 2u);
  EXPECT_EQ(menu[0].text, "~F~ile");
  EXPECT_EQ(menu[0].help_context, 2);
  ASSERT_EQ(menu[0].submenu.size(), 3u);
  EXPECT_EQ(menu[0].submenu[0].command, 319);
  EXPECT_EQ(menu[0].submenu[0].key, kKeyF9);
  // No keytext here, so the shown name comes from the key.
  EXPECT_EQ(menu[0].submenu[0].key_text, "F9");
  EXPECT_EQ(menu[0].submenu[0].help_context, 3);
  EXPECT_TRUE(menu[0].submenu[1].IsSeparator());
  EXPECT_EQ(menu[0].submenu[2].key, kKeyAlt | 'X');
  // The layout writes the key as Alt-X but asks for this text to be shown.
  EXPECT_EQ(menu[0].submenu[2].key_text, "Alt+X");
  EXPECT_EQ(menu[1].submenu[0].submenu[0].command, 500);
}

TEST(MenuLayouts, FaultsNameTheirLine) {
  struct Case {
    const char* text;
    int line;
    const char* reason;
  };
  const Case cases[] = {
      {"menu \"A\"\n item \"B\" command=1\n", 1, "a menu without its \"end\""},
      {"menu \"A\"\n item \"B\" command=1 key=Hyper-Q\nend\n", 2, "unknown key Hyper-Q"},
      {"menu \"A\"\n item command=1\nend\n", 2, "\"item\" needs its text in quotes"},
      {"menu \"A\"\nend\n", 1, "an empty menu"},
      {"separator\n", 1, "a menu bar holds \"menu\" and \"item\" lines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ReadMenuBarLayout(c.text);
      ADD_FAILURE() << "read";
    } catch (const LayoutError& e) {
      EXPECT_EQ(e.Line(), c.line);
      EXPECT_EQ(e.Text(), c.reason);
    }
  }
}

}  // namespace
}  // namespace arbolet::tui
