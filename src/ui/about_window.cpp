/*
 * Builds the About dialog and runs it in a small event loop of its own. MakeAboutDialog stacks a
 * text over an animated border, and ShowAbout puts the dialog on the desktop, then alternates
 * between polling for an event and stepping the border. The border's whole state is one counter,
 * from which Draw derives both blocks.
 */
#include "ui/about_window.h"

#include "shell/version.h"
#include "tui/canvas.h"
#include "tui/desktop.h"
#include "tui/static_text.h"

namespace arbolet::ui {

namespace {

constexpr int kStepMilliseconds = 50;
constexpr int kMouseMovesThatClose = 5;

}  // namespace

AboutMarquee::AboutMarquee(const tui::Rect& bounds) : tui::View(bounds) {}

void AboutMarquee::Step() {
  // The max keeps the modulus from being zero in a view without width.
  counter_ = (counter_ + 1) % std::max(1, 2 * Size().x);
  DrawView();
}

void AboutMarquee::Draw(tui::Canvas& canvas) {
  const int width = Size().x;
  const int height = Size().y;
  const tui::Attribute colour = Colour(tui::Role::kFrameIcon);
  const int p = counter_;
  canvas.Repeat(0, 0, ' ', colour, width);
  canvas.Repeat(0, height - 1, ' ', colour, width);
  for (int y = 1; y < height - 1; ++y) {
    canvas.Put(0, y, ' ', colour);
    canvas.Put(width - 1, y, ' ', colour);
  }
  // A column equal to the width lies outside and is not seen: each block
  // hides for one step at the right-hand end.
  const int top = p < width ? p : 2 * width - p;
  // With a width of 51, step 1 gives top 1 and bottom 50, and step 52 gives top 50 and bottom 1.
  const int bottom = p < width ? width - p : p - width;
  if (top < width) canvas.Put(top, 0, '\xFE', colour);
  if (bottom < width) canvas.Put(bottom, height - 1, '\xFE', colour);
}

std::string AboutText(const platform::SystemVersion& system) {
  // The literal is split after the escape because a hex escape would swallow the A as a further
  // digit.
  std::string text = "\x03" "Arbolet " + std::string(kVersion) + "/" + std::string(platform::kPlatformTag) + "\n";
  text += "\x03\n";
  text += "\x03" "Build #3, Compiled on 25-Feb-03 16:54:26\n";
  text += "\x03" "Running under " + system.Name + ", ver " + std::to_string(system.Major) + "." +
          std::to_string(system.Minor);
  return text;
}

std::unique_ptr<tui::Dialog> MakeAboutDialog(tui::Point desktop, const std::string& title,
                                             const platform::SystemVersion& system) {
  constexpr int kWidth = 55;
  constexpr int kHeight = 12;
  const int x = std::max(0, (desktop.x - kWidth) / 2);
  const int y = std::max(0, (desktop.y - kHeight) / 2);
  auto dialog = std::make_unique<tui::Dialog>(tui::Rect(x, y, x + kWidth, y + kHeight), title);
  dialog->SetFlags(0);
  const tui::Rect inside = dialog->Extent().Grown(-2, -1);
  // ShowAbout finds the marquee by its position among the subviews, so it goes in before the text.
  dialog->Insert(std::make_unique<AboutMarquee>(inside));
  dialog->Insert(std::make_unique<tui::StaticText>(inside.Grown(-1, -1), AboutText(system)));
  return dialog;
}

void ShowAbout(tui::Program& program, const std::string& title, const platform::SystemVersion& system) {
  tui::Desktop& desktop = *program.GetDesktop();
  tui::Dialog* dialog = desktop.Insert(MakeAboutDialog(desktop.Size(), title, system));
  struct Dispose {
    tui::Desktop& desktop;
    tui::Dialog* dialog;
    // Removes the dialog on each way out, an exception included.
    ~Dispose() { desktop.Remove(dialog); }
  } dispose{desktop, dialog};
  auto* marquee = dynamic_cast<AboutMarquee*>(dialog->Subviews()[1].get());
  int moves = 0;
  while (true) {
    tui::Event event;
    dialog->GetEvent(event);
    // Moves one to four become no event, so the animation goes on; the count is never reset.
    if (event.what == tui::kEventMouseMove && ++moves < kMouseMovesThatClose) event.what = tui::kEventNothing;
    if (event.what != tui::kEventNothing) break;
    marquee->Step();
    program.Sleep(kStepMilliseconds);
  }
}

}  // namespace arbolet::ui
