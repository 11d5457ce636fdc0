#pragma once
// A push button: a title with a hot letter over a shadow. Pressing it (a
// click, its hot letter, Space while it has the focus, or Enter in its
// dialog while it is the default button) sends its command to its window,
// or, when it broadcasts, tells its owner. A button whose command is
// disabled is greyed and cannot be pressed. The dialog's default button
// gives way to whichever other button holds the focus.

#include <cstdint>
#include <string>

#include "tui/view.h"

namespace arbolet::tui {

enum ButtonFlag : std::uint8_t {
  kButtonNormal = 0x00,
  kButtonIsDefault = 0x01,
  kButtonLeftJustified = 0x02,
  kButtonBroadcast = 0x04,
  kButtonGrabsFocus = 0x08,
};

class Button : public View {
 public:
  Button(const Rect& bounds, std::string title, Command command, std::uint8_t flags);

  const std::string& Title() const { return title_; }
  void SetTitle(std::string title);
  Command GetCommand() const { return command_; }
  void SetCommand(Command command) { command_ = command; }
  std::uint8_t Flags() const { return flags_; }
  void SetFlags(std::uint8_t flags) { flags_ = flags; }
  // True while Enter presses this button.
  bool IsDefault() const { return am_default_; }
  void SetDefault(bool on);

  virtual void Press();

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  void SetState(std::uint16_t flag, bool enable) override;

 private:
  void DrawFace(Canvas& canvas, bool down);
  void MakeDefault(bool enable);

  std::string title_;
  Command command_;
  std::uint8_t flags_;
  bool am_default_;
  bool down_ = false;
};

}  // namespace arbolet::tui
