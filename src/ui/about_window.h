#pragma once
// The About window: a dialog of 55 by 12 centred on the desktop, without
// frame icons, with an animated frame (a block runs along its top row and
// another along its bottom row) around the program's name, build and the
// system it runs on. It stays until the first real event, which it takes:
// a key, a click, or the fifth movement of the mouse.

#include <memory>
#include <string>

#include "platform/environment.h"
#include "tui/program.h"
#include "tui/window.h"

namespace arbolet::ui {

class AboutMarquee : public tui::View {
 public:
  explicit AboutMarquee(const tui::Rect& bounds);

  int Counter() const { return counter_; }
  // One step: the counter moves on (modulo twice the width) and the view
  // is drawn again.
  void Step();
  void Draw(tui::Canvas& canvas) override;

 private:
  int counter_ = 0;
};

// The lines of the window: the banner, a blank, the build, the system.
std::string AboutText(const platform::SystemVersion& system);

std::unique_ptr<tui::Dialog> MakeAboutDialog(tui::Point desktop, const std::string& title,
                                             const platform::SystemVersion& system);

// Shows the window on the program's desktop until the first real event.
// Each quiet moment advances the animation by one step and waits 50 ms.
void ShowAbout(tui::Program& program, const std::string& title, const platform::SystemVersion& system);

}  // namespace arbolet::ui
