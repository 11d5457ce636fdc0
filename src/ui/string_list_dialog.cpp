/*
 * Edits the caller's vector through a list and an input line without a copy in between. A command
 * changes the vector first, then the list's range, then the focus, and the list's focus broadcast
 * refills the input line from the vector. Attach has to run after the resource is adopted, because
 * it replaces that dialog's placeholders, and before the dialog is executed; until then
 * HandleEvent does no more than the base dialog.
 */
#include "ui/string_list_dialog.h"

#include <algorithm>

#include "shell/user_interface.h"
#include "text/error.h"
#include "tui/input_line.h"
#include "ui/dialog_loading.h"
#include "ui/list_commands.h"
#include "ui/pick_list.h"

namespace arbolet::ui {

namespace {

// As long as a stored text may be: a string focused and put back with
// Replace comes back whole.
constexpr int kLineLength = 255;

}  // namespace

StringListDialog::StringListDialog() : tui::Dialog(tui::Rect(), "") {}

void StringListDialog::Attach(std::vector<std::string>& strings) {
  // The vector is held by pointer and must outlive the dialog.
  strings_ = &strings;
  list_ = ReplacePlaceholder(std::make_unique<PickList>(&strings), *this);
  input_ = ReplacePlaceholder(std::make_unique<tui::InputLine>(tui::Rect(), kLineLength), *this);
  if (input_) input_->SetMaxLength(kLineLength);
  if (list_ && list_->Range() > 0) list_->FocusItem(0);
}

void StringListDialog::HandleEvent(tui::Event& event) {
  tui::Dialog::HandleEvent(event);
  if (!list_ || !input_ || !strings_) return;
  if (event.what == tui::kEventBroadcast && event.message.command == kCmFocusChanged) {
    const int item = list_->Focused();
    // An index outside the vector, as with an empty list, empties the input line.
    input_->SetText(item >= 0 && item < static_cast<int>(strings_->size())
                        ? std::string_view((*strings_)[static_cast<std::size_t>(item)]).substr(0, kLineLength)
                        : std::string_view());
    return;
  }
  if (event.what != tui::kEventCommand) return;
  // A copy, because moving the focus below overwrites the input line.
  const std::string text = input_->Text();
  std::vector<std::string>& strings = *strings_;
  const tui::Command command = event.message.command;
  // Insert and Delete skip the check, so the empty string that Insert adds is never shown to it.
  if (check_ && (command == kCmAppendItem || command == kCmReplaceItem)) {
    try {
      check_(text);
    } catch (const Abort&) {
      throw;
    } catch (const Error& e) {
      // The refused command ends here and does not reach the switch below.
      ClearEvent(event);
      ReportError(e.Text());
      return;
    }
  }
  const auto append = [&] {
    strings.push_back(text);
    // The range grows before the focus moves, since the new string's index lies outside the old
    // range: with two strings, the range becomes 3 and then item 2 is focused.
    list_->SetRange(static_cast<int>(strings.size()));
    list_->FocusItem(static_cast<int>(strings.size()) - 1);
  };
  switch (event.message.command) {
    case kCmAppendItem:
      append();
      break;
    case kCmReplaceItem:
      if (strings.empty()) {
        append();
      } else {
        strings[static_cast<std::size_t>(list_->Focused())] = text;
        list_->FocusItem(list_->Focused());
      }
      break;
    case kCmInsertItem: {
      // The focus keeps its index, which now belongs to the new empty string; the string focused
      // before moves down by one.
      const int at = strings.empty() ? 0 : list_->Focused();
      strings.insert(strings.begin() + at, std::string());
      list_->SetRange(static_cast<int>(strings.size()));
      list_->FocusItem(at);
      break;
    }
    case kCmDeleteItem:
      if (!strings.empty()) {
        const int at = list_->Focused();
        strings.erase(strings.begin() + at);
        list_->SetRange(static_cast<int>(strings.size()));
        // The focus stays at its index, now the following string, unless the last one went.
        // Deleting item 1 of two gives min(1, 0) = 0, and an emptied list gives 0 as well.
        list_->FocusItem(std::min(at, std::max(0, static_cast<int>(strings.size()) - 1)));
      }
      break;
    default:
      // Other commands leave uncleared, so that they can still be handled elsewhere.
      return;
  }
  list_->DrawView();
  ClearEvent(event);
}

// Nothing is returned because the edits are already in `strings`, whichever way the dialog was
// closed.
void EditStringList(tui::Program& program, std::uint16_t help_context, std::vector<std::string>& strings,
                    std::string title, StringListDialog::Check check) {
  auto dialog = AdoptDialog(std::make_unique<StringListDialog>(), LoadDialog("SETUP_DIZ", help_context));
  dialog->Attach(strings);
  dialog->SetTitle(std::move(title));
  dialog->SetCheck(std::move(check));
  ExecuteDialog(program, std::move(dialog));
}

}  // namespace arbolet::ui
