#pragma once
// The editor of a list of strings (resource "SETUP_DIZ"): the list and an
// input line of 255 characters. It edits the list in place: Append (107)
// adds the input's text as the last string, Replace (106) puts it in place
// of the focused string (or appends to an empty list), Insert (104, Ins)
// puts an empty string before the focused one, Delete (105, Del) removes
// the focused string. Focusing a string copies it into the input line.
// There is no data record; changes stay even when the dialog is cancelled.
// A check, when given, sees each text before Append or Replace store it; a
// text it refuses (Error) is reported and the list stays as it was.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tui/program.h"
#include "tui/window.h"

namespace arbolet::tui {
class InputLine;
}

namespace arbolet::ui {

class PickList;

class StringListDialog : public tui::Dialog {
 public:
  StringListDialog();

  // Replaces the two placeholders of the adopted dialog: the list of
  // `strings` and the input line.
  void Attach(std::vector<std::string>& strings);
  using Check = std::function<void(std::string_view)>;
  void SetCheck(Check check) { check_ = std::move(check); }
  PickList* List() const { return list_; }
  tui::InputLine* Input() const { return input_; }

  void HandleEvent(tui::Event& event) override;

 private:
  Check check_;
  std::vector<std::string>* strings_ = nullptr;
  PickList* list_ = nullptr;
  tui::InputLine* input_ = nullptr;
};

// Loads "SETUP_DIZ" with the help context, adopts it, sets the title and
// runs it on `strings`.
void EditStringList(tui::Program& program, std::uint16_t help_context, std::vector<std::string>& strings,
                    std::string title, StringListDialog::Check check = {});

}  // namespace arbolet::ui
