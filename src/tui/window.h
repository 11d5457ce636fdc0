#pragma once
// A window on the desktop: a group with a frame, a title and an optional
// number (Alt-1 to Alt-9 select it). Its flags say whether it can be moved,
// resized, closed and zoomed; while it is selected the matching commands
// (resize, close, zoom, next, previous) are enabled. Tab and Shift-Tab move
// the focus between its controls.

#include <memory>
#include <string>

#include "tui/group.h"

namespace arbolet::tui {

class Frame;
class ScrollBar;

enum WindowFlag : std::uint8_t {
  kWindowMove = 0x01,
  kWindowGrow = 0x02,
  kWindowClose = 0x04,
  kWindowZoom = 0x08,
  kWindowAll = 0x0F,
};

enum DragMode : std::uint8_t { kDragMove = 1, kDragGrow = 2 };

class Window : public Group {
 public:
  static constexpr int kNoNumber = 0;

  Window(const Rect& bounds, std::string title, int number = kNoNumber);
  ~Window() override;

  const std::string& Title() const { return title_; }
  void SetTitle(std::string title);
  int Number() const { return number_; }
  void SetNumber(int number) { number_ = number; }
  std::uint8_t Flags() const { return flags_; }
  void SetFlags(std::uint8_t flags) { flags_ = flags; }
  void SetColourScheme(Scheme scheme) { scheme_ = scheme; }
  Scheme ColourScheme() const override { return scheme_; }
  bool Zoomed() const;

  Frame* GetFrame() const { return frame_; }
  // Takes the frame out of the window and hands it over (a window that is
  // made into another window drops its own frame).
  std::unique_ptr<View> TakeFrame();

  // Closes the window when it agrees: it leaves its owner and is destroyed
  // once the event being handled is done.
  virtual void Close();
  // Toggles between the owner's whole area and the window's own bounds.
  virtual void Zoom();
  // Moves or resizes the window with the mouse (from a press) or, when the
  // event is no mouse event, with the keyboard (arrows move, Shift-arrows
  // resize, Enter ends, Esc puts it back).
  void DragView(Event& event, std::uint8_t mode);
  // A scroll bar along the right (vertical) or bottom side of the frame,
  // inserted into the window.
  ScrollBar* StandardScrollBar(bool vertical);

  void HandleEvent(Event& event) override;
  void SetState(std::uint16_t flag, bool enable) override;
  void SizeLimits(Point& min, Point& max) const override;

 protected:
  std::string title_;
  int number_;
  std::uint8_t flags_ = kWindowAll;
  Scheme scheme_ = Scheme::kBlueWindow;
  Rect zoom_rect_;
  Frame* frame_ = nullptr;
};

// A dialog: a grey window that can be moved and closed. Esc cancels it,
// Enter presses its default button, and OK, Cancel, Yes and No end its
// modal run. Cancel needs no validation.
class Dialog : public Window {
 public:
  Dialog(const Rect& bounds, std::string title);

  // Makes this dialog into `loaded`: its own frame goes, and it takes over
  // everything of `loaded` (bounds, state, options, title, flags, frame,
  // subviews and the current one, help context). `loaded` is left empty,
  // so destroying it frees nothing this dialog now holds.
  void AdoptFrom(Dialog& loaded);

  void HandleEvent(Event& event) override;
  bool Valid(Command command) override;
};

}  // namespace arbolet::tui
