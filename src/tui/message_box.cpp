/*
 * Builds a centred dialog from a text and a set of buttons, and runs it modally. The button mask
 * becomes an ordered list; the list and the wrapped text then set the box's size, and the size
 * places the text and the buttons, so the steps depend on their order. Building is kept apart from
 * running, so a box can be made and measured without an event loop.
 */
#include "tui/message_box.h"

#include <algorithm>
#include <vector>

#include "tui/button.h"
#include "tui/commands.h"
#include "tui/program.h"
#include "tui/static_text.h"

namespace arbolet::tui {

namespace {

const std::string& TitleOf(const ToolkitTexts& texts, MessageBoxKind kind) {
  switch (kind) {
    case MessageBoxKind::kWarning: return texts.warning;
    case MessageBoxKind::kError: return texts.error;
    case MessageBoxKind::kInformation: return texts.information;
    case MessageBoxKind::kConfirmation: return texts.confirmation;
  }
  // Reached when the value is none of the four enumerators.
  return texts.information;
}

// Points into the caller's texts, which must live until the buttons are made.
struct ButtonLayout {
  const std::string* title;
  Command command;
};

}  // namespace

std::unique_ptr<Dialog> MakeMessageBox(const ToolkitTexts& texts, std::string_view text, MessageBoxKind kind,
                                       unsigned buttons, Point screen) {
  std::vector<ButtonLayout> layouts;
  if (buttons & kMessageYes) layouts.push_back({&texts.yes, kCmYes});
  if (buttons & kMessageNo) layouts.push_back({&texts.no, kCmNo});
  if (buttons & kMessageOk) layouts.push_back({&texts.ok, kCmOk});
  if (buttons & kMessageCancel) layouts.push_back({&texts.cancel, kCmCancel});
  // A mask with none of the four bits still gets a button to close the box with.
  if (layouts.empty()) layouts.push_back({&texts.ok, kCmOk});

  constexpr int kButtonWidth = 10;
  constexpr int kButtonGap = 2;
  // The last button has no gap after it: three buttons take 3 * 12 - 2 = 34 columns.
  const int buttons_width = static_cast<int>(layouts.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
  // A long text widens the box before it makes it taller.
  int width = std::max(40, buttons_width + 6);
  std::size_t lines = WrapText(text, width - 6).size();
  if (lines > 4) {
    // 300 characters ask for 300 / 4 + 6 = 81 columns and get 72 on an 80-column screen. The inner
    // max keeps the upper bound from falling below the lower one, which std::clamp requires.
    width = std::clamp(static_cast<int>(text.size()) / 4 + 6, width, std::max(width, std::min(72, screen.x - 4)));
    lines = WrapText(text, width - 6).size();
  }
  const int text_rows = std::max<int>(3, static_cast<int>(lines));
  // Six rows go to the frame, the margins and the buttons. On 25 rows the box stops at 23, however
  // long the text.
  const int height = std::min(text_rows + 6, std::max(9, screen.y - 2));
  const int x = std::max(0, (screen.x - width) / 2);
  const int y = std::max(0, (screen.y - height) / 2);

  auto dialog = std::make_unique<Dialog>(Rect(x, y, x + width, y + height), TitleOf(texts, kind));
  dialog->Insert(std::make_unique<StaticText>(Rect(3, 2, width - 3, height - 4), std::string(text)));
  int bx = (width - buttons_width) / 2;
  Button* first = nullptr;
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    auto* button = dialog->Insert(std::make_unique<Button>(Rect(bx, height - 3, bx + kButtonWidth, height - 1),
                                                           *layouts[i].title, layouts[i].command,
                                                           i == 0 ? kButtonIsDefault : kButtonNormal));
    if (!first) first = button;
    bx += kButtonWidth + kButtonGap;
  }
  dialog->SetCurrent(first, SelectMode::kNormal);
  return dialog;
}

Command MessageBox(Program& program, std::string_view text, MessageBoxKind kind, unsigned buttons) {
  std::unique_ptr<Dialog> dialog = MakeMessageBox(program.Texts(), text, kind, buttons, program.Size());
  // The box lies over the whole screen's centre, so it runs in the program
  // itself, also while the desktop is busy with another modal view.
  return program.ExecView(dialog);
}

}  // namespace arbolet::tui
