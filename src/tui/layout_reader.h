#pragma once
// Dialogs and menu bars described as text, as the resource file holds them.
// Each line is a kind word and its attributes; blank lines and lines that
// begin with ";" are skipped. A dialog layout:
//
//   dialog size=50,12 title="Строки" help=1022    the dialog itself, first;
//                                                  at=X,Y places it (else it
//                                                  is centred), flags=move,
//                                                  close,grow,zoom or none
//   listbox at=2,2 size=30,8 vscroll=bar placeholder
//   scrollbar at=32,2 size=1,8 name=bar
//   label at=2,11 size=10,1 text="~С~трока" link=line
//   input at=2,12 size=30,1 max=128 name=line
//   history at=32,12 size=3,1 link=line id=100
//   button at=36,2 size=12,2 text="~Д~обавить" command=107 default
//
// Controls, in Tab and data-record order: button (text, command, default,
// broadcast, leftjust), label (text, link), text (static text), paramtext
// (text is the format, params=N), input (max=N), history (link, id),
// checkboxes and radiobuttons (items="~A~aa|~B~bb"), listbox (columns=N,
// vscroll, hscroll), scrollbar, editor (vscroll, hscroll, indicator,
// capacity=N), indicator, view (a plain place the program fills). Every
// control takes at=X,Y and size=W,H, name=NAME (for links), help=N,
// options=N (option bits added), placeholder (option 0x8000), disabled and
// focus (the control focused first; else the first that can be).
//
// A menu bar layout:
//
//   menubar                         optional first line (at=, size=)
//   menu "~Ф~айл" help=N            a title; nested "menu" lines are
//     item "~В~ыход" command=1 key=Alt-X help=N    submenus; "keytext" sets
//     separator                     the key's shown name
//   end
//
// Values are whole numbers (decimal or 0x hex), pairs "X,Y", words, or
// texts in double quotes with \" \\ \n \t and \xHH escapes. The reader is
// strict: an unknown kind or attribute, a missing one, a link to a name not
// defined, raise LayoutError with the line.

#include <memory>
#include <string>
#include <string_view>

#include "text/error.h"
#include "tui/menu.h"

namespace arbolet::tui {

class Dialog;
class MenuBar;

// A layout line that breaks the layout's rules.
class LayoutError : public SourceLineError {
 public:
  using SourceLineError::SourceLineError;
};

std::unique_ptr<Dialog> ReadDialogLayout(std::string_view text);
std::unique_ptr<MenuBar> ReadMenuBarLayout(std::string_view text);

}  // namespace arbolet::tui
