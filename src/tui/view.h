#pragma once
// The view: a rectangle of the screen that draws itself and handles events.
// Every visible thing of the toolkit is one. A view lies inside the group
// that owns it (its owner); its bounds are in the owner's coordinates. It
// has state flags (visible, focused, disabled, ...), option flags that tell
// its owner how to treat it (selectable, pre- and post-processing of focused
// events, centred, ...), a grow mode for when the owner changes size, the
// kinds of events it wants, and a help context.
//
// A view never talks to the terminal: it draws into a canvas when its
// program repaints, asks for a repaint with DrawView, and reaches events,
// commands and modal runs through its owners up to the program.

#include <cstddef>
#include <cstdint>
#include <span>

#include "tui/colors.h"
#include "tui/event.h"
#include "tui/geometry.h"

namespace arbolet::tui {

class Canvas;
class Group;
class Program;

enum StateFlag : std::uint16_t {
  kStateVisible = 0x0001,
  kStateCursorVisible = 0x0002,
  kStateCursorInsert = 0x0004,  // a block cursor
  kStateShadow = 0x0008,
  kStateActive = 0x0010,
  kStateSelected = 0x0020,
  kStateFocused = 0x0040,
  kStateDragging = 0x0080,
  kStateDisabled = 0x0100,
  kStateModal = 0x0200,
};

enum OptionFlag : std::uint16_t {
  kOptionSelectable = 0x0001,
  kOptionTopSelect = 0x0002,   // selecting it brings it to the front
  kOptionFirstClick = 0x0004,  // the click that selects it is handled too
  kOptionFramed = 0x0008,      // the owner draws a single line around it
  kOptionPreProcess = 0x0010,
  kOptionPostProcess = 0x0020,
  kOptionTileable = 0x0080,
  kOptionCenterX = 0x0100,
  kOptionCenterY = 0x0200,
  kOptionValidate = 0x0400,    // asked Valid before it lets the focus go
  // Not used by the toolkit: a resource marks the controls that an
  // application replaces by its own.
  kOptionPlaceholder = 0x8000,
};
inline constexpr std::uint16_t kOptionCentered = kOptionCenterX | kOptionCenterY;

enum GrowFlag : std::uint8_t {
  kGrowLoX = 0x01,
  kGrowLoY = 0x02,
  kGrowHiX = 0x04,
  kGrowHiY = 0x08,
  kGrowAll = 0x0F,
  kGrowRelative = 0x10,  // keeps its place in proportion to the owner
};

using Record = std::span<std::uint8_t>;
using ConstRecord = std::span<const std::uint8_t>;

class View {
 public:
  explicit View(const Rect& bounds);
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // --- geometry ---
  Point Origin() const { return origin_; }
  Point Size() const { return size_; }
  Rect Bounds() const { return Rect(origin_, origin_ + size_); }
  Rect Extent() const { return Rect({0, 0}, size_); }
  // Sets the bounds without asking for a redraw or laying out subviews.
  void SetBounds(const Rect& bounds);
  // Sets the bounds and redraws; a group lays out its subviews by their
  // grow modes.
  virtual void ChangeBounds(const Rect& bounds);
  // ChangeBounds within the view's size limits.
  void Locate(Rect bounds);
  virtual void SizeLimits(Point& min, Point& max) const;
  // The bounds this view takes when its owner's size changes by `delta`.
  Rect GrownBounds(Point delta, Point owner_size) const;
  void MoveTo(int x, int y);
  void GrowTo(int width, int height);

  // --- drawing ---
  virtual void Draw(Canvas& canvas);
  // Asks the program to repaint.
  void DrawView() const;
  // The colour scheme of the window it sits in.
  virtual Scheme ColourScheme() const;
  Attribute Colour(Role role) const { return SchemeAttribute(ColourScheme(), role); }

  // --- the cursor, shown at the focused view ---
  Point Cursor() const { return cursor_; }
  void SetCursor(int x, int y);
  void ShowCursor() { SetState(kStateCursorVisible, true); }
  void HideCursor() { SetState(kStateCursorVisible, false); }
  void BlockCursor() { SetState(kStateCursorInsert, true); }
  void NormalCursor() { SetState(kStateCursorInsert, false); }

  // --- state and options ---
  std::uint16_t State() const { return state_; }
  bool GetState(std::uint16_t flags) const { return (state_ & flags) == flags; }
  virtual void SetState(std::uint16_t flag, bool enable);
  std::uint16_t Options() const { return options_; }
  void SetOptions(std::uint16_t options) { options_ = options; }
  void SetOption(std::uint16_t option, bool on) { options_ = on ? (options_ | option) : (options_ & ~option); }
  bool HasOption(std::uint16_t option) const { return (options_ & option) != 0; }
  std::uint16_t EventMask() const { return event_mask_; }
  void SetEventMask(std::uint16_t mask) { event_mask_ = mask; }
  std::uint8_t GrowMode() const { return grow_mode_; }
  void SetGrowMode(std::uint8_t mode) { grow_mode_ = mode; }
  std::uint16_t HelpContext() const { return help_context_; }
  void SetHelpContext(std::uint16_t context) { help_context_ = context; }
  // The help context of the focused view inside this one, else its own.
  virtual std::uint16_t GetHelpContext() const { return help_context_; }

  void Show() { if (!GetState(kStateVisible)) SetState(kStateVisible, true); }
  void Hide() { if (GetState(kStateVisible)) SetState(kStateVisible, false); }
  // Makes the view current in its owner (and brings a top-select view to
  // the front). Does nothing for a view that cannot be selected.
  void Select();
  // Selects the view and its owners, unless the view that holds the focus
  // refuses to let it go. False when it was refused.
  bool Focus();
  // Brings the view to the front of its owner.
  void MakeFirst();

  // --- events ---
  virtual void HandleEvent(Event& event);
  // Marks the event as handled by this view.
  void ClearEvent(Event& event);
  // Queues an event for the program's event loop.
  void PutEvent(const Event& event) const;
  // The next event, from the program (which also runs idle processing).
  virtual void GetEvent(Event& event);
  // While a button is held: waits for the next mouse event of a kind in
  // `mask` and returns true, or false when the button was released.
  bool MouseEvent(Event& event, std::uint16_t mask);
  bool MouseInView(Point screen) const;
  Point MakeLocal(Point screen) const;
  Point MakeGlobal(Point local) const;

  // --- modal runs ---
  // Runs the view as a modal view until EndModal; a plain view cannot run
  // and ends at once with cancel.
  virtual Command Execute();
  // Ends the innermost modal run with the command.
  virtual void EndModal(Command command);
  // Whether the view agrees to `command` ending its run (or, for
  // kCmReleasedFocus, to the focus leaving it).
  virtual bool Valid(Command command);

  // --- data records ---
  virtual std::size_t DataSize() const { return 0; }
  // Copies the view's data into the first DataSize() bytes of the record.
  virtual void GetData(Record record) const;
  virtual void SetData(ConstRecord record);

  // --- commands, through the program ---
  bool CommandEnabled(Command command) const;
  void EnableCommand(Command command) const;
  void DisableCommand(Command command) const;

  // --- the tree ---
  Group* Owner() const { return owner_; }
  // The program at the top of the tree, or null while the view is not in
  // one.
  Program* Root() const;
  View* Next() const;
  View* Prev() const;

 protected:
  // Called when the view joins a group.
  virtual void Inserted() {}
  // Moves the cursor without asking for a repaint (for Draw, which runs
  // during one).
  void KeepCursorAt(int x, int y) { cursor_ = {x, y}; }
  // Copies bounds, cursor, state, options, event mask, grow mode and help
  // context from another view (not its place in a tree).
  void CopyViewFields(const View& other);

 private:
  friend class Group;

  Group* owner_ = nullptr;
  Point origin_;
  Point size_;
  Point cursor_;
  std::uint16_t state_ = kStateVisible;
  std::uint16_t options_ = 0;
  std::uint16_t event_mask_ = kEventMouseDown | kEventMouseWheel | kEventKeyDown | kEventCommand | kEventBroadcast;
  std::uint8_t grow_mode_ = 0;
  std::uint16_t help_context_ = 0;
};

// Hands an event of the given kind straight to `receiver` (no queue) and
// returns the view that cleared it, or null when none did.
View* Message(View* receiver, std::uint16_t what, Command command, void* info = nullptr,
              std::int64_t number = 0);

}  // namespace arbolet::tui
