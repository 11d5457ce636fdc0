// The terminal on the Win32 console: the screen buffer written whole with
// WriteConsoleOutputW (the PC attribute byte is the console's own, so the
// sixteen colours come as they are), keys, the mouse and changes of the
// window's size read with ReadConsoleInputW. The program draws in a screen
// buffer of its own, made active while it runs, so the user's console
// comes back as it was.
#include <windows.h>

#include <memory>
#include <optional>
#include <vector>

#include "text/case_table.h"
#include "text/error.h"
#include "tui/glyphs.h"
#include "tui/system_terminal.h"

namespace arbolet::tui {

namespace {

// Two presses on the same cell less than this far apart make a double click.
constexpr std::uint64_t kDoubleClickMilliseconds = 400;

// Left and right Ctrl, and left and right Alt, are folded into one flag each.
KeyCode ModifiersOf(DWORD state) {
  KeyCode modifiers = 0;
  if (state & SHIFT_PRESSED) modifiers |= kKeyShift;
  if (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) modifiers |= kKeyCtrl;
  if (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) modifiers |= kKeyAlt;
  return modifiers;
}

// Finds keys that are known by their position and not by a character. An empty result sends
// KeyEventOf on to the typed character.
std::optional<KeyCode> VirtualKey(WORD key) {
  switch (key) {
    case VK_RETURN: return kKeyEnter;
    case VK_ESCAPE: return kKeyEscape;
    case VK_TAB: return kKeyTab;
    case VK_BACK: return kKeyBackspace;
    case VK_UP: return kKeyUp;
    case VK_DOWN: return kKeyDown;
    case VK_LEFT: return kKeyLeft;
    case VK_RIGHT: return kKeyRight;
    case VK_HOME: return kKeyHome;
    case VK_END: return kKeyEnd;
    case VK_PRIOR: return kKeyPageUp;
    case VK_NEXT: return kKeyPageDown;
    case VK_INSERT: return kKeyInsert;
    case VK_DELETE: return kKeyDelete;
    case VK_SUBTRACT: return kKeyGrayMinus;
    case VK_ADD: return kKeyGrayPlus;
    case VK_MULTIPLY: return kKeyGrayStar;
    default: break;
  }
  // Relies on the codes from kKeyF1 on being consecutive, as the console's are: VK_F3 becomes
  // kKeyF1 + 2.
  if (key >= VK_F1 && key <= VK_F12) return kKeyF1 + static_cast<KeyCode>(key - VK_F1);
  return std::nullopt;
}

// Tries the named keys first, then Alt and Ctrl combinations, then the typed character. Key
// releases, and keys that yield nothing usable, give no event.
std::optional<Event> KeyEventOf(const KEY_EVENT_RECORD& key) {
  if (!key.bKeyDown) return std::nullopt;
  const KeyCode modifiers = ModifiersOf(key.dwControlKeyState);
  if (const auto named = VirtualKey(key.wVirtualKeyCode)) {
    // Shift alone with a named key is only kept where it means something.
    return Event::Key(*named | modifiers);
  }
  const wchar_t c = key.uChar.UnicodeChar;
  const bool alt = (modifiers & kKeyAlt) != 0;
  const bool ctrl = (modifiers & kKeyCtrl) != 0;
  if (alt || (ctrl && c < 32)) {
    // Alt and Ctrl with a letter or digit: the key's own letter, whatever
    // the keyboard layout typed.
    const WORD v = key.wVirtualKeyCode;
    // Virtual key codes of letters and digits equal their ASCII capitals and digits, so they serve
    // as the key code directly.
    if ((v >= 'A' && v <= 'Z') || (v >= '0' && v <= '9'))
      return Event::Key((alt ? kKeyAlt : 0) | (ctrl ? kKeyCtrl : 0) | static_cast<KeyCode>(v));
  }
  // Keys such as Shift pressed alone arrive with no character.
  if (c == 0) return std::nullopt;
  // Turns a control character back into its key: 1 becomes Ctrl+A, and 27 becomes Ctrl+[.
  if (c < 32) return Event::Key(kKeyCtrl | static_cast<KeyCode>('A' + c - 1));
  const auto typed = TypedCp866(static_cast<char32_t>(c));
  // A character without a CP866 counterpart cannot be represented in the event and is dropped.
  if (!typed) return std::nullopt;
  if (alt) return Event::Key(kKeyAlt | static_cast<unsigned char>(UpperChar(static_cast<char>(*typed))));
  return Event::Key(*typed, static_cast<char>(*typed));
}

class ConsoleTerminal : public Terminal {
 public:
  ConsoleTerminal() {
    input_ = GetStdHandle(STD_INPUT_HANDLE);
    original_output_ = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode fails when a handle is not a console, for example when input or output is
    // redirected. The call also saves the input mode that Give puts back.
    if (!GetConsoleMode(input_, &input_mode_) || !GetConsoleMode(original_output_, &mode)) throw Error("No console");
    output_ = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, 0, nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (output_ == INVALID_HANDLE_VALUE) throw Error("The console refuses a screen buffer");
    // Comes after everything that can throw, so a failed start leaves the user's console
    // unchanged.
    Take();
  }

  ~ConsoleTerminal() override {
    // The user's buffer is made active again before the program's own is closed.
    Give();
    CloseHandle(output_);
  }

  // A copy would restore the console and close the same buffer twice.
  ConsoleTerminal(const ConsoleTerminal&) = delete;
  ConsoleTerminal& operator=(const ConsoleTerminal&) = delete;

  Point Size() const override {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(output_, &info)) return {80, 25};
    // The window's corners are inclusive, hence the + 1: columns 0 to 79 make 80. The window is
    // measured and not the buffer, which may be larger.
    return {info.srWindow.Right - info.srWindow.Left + 1, info.srWindow.Bottom - info.srWindow.Top + 1};
  }

  void Show(const ScreenBuffer& screen) override {
    const int width = screen.Width(), height = screen.Height();
    if (width <= 0 || height <= 0) return;
    FitBuffer(width, height);
    // Kept as a member so that its memory is reused from one frame to the next.
    cells_.resize(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const Cell& cell = screen.At(x, y);
        CHAR_INFO& out = cells_[static_cast<std::size_t>(y * width + x)];
        const char32_t glyph = GlyphOf(static_cast<unsigned char>(cell.ch));
        // A console cell holds a single 16-bit unit, so a glyph above 0xFFFF cannot fit and is
        // shown as a question mark.
        out.Char.UnicodeChar = glyph > 0xFFFF ? L'?' : static_cast<wchar_t>(glyph);
        out.Attributes = cell.attribute;
      }
    SMALL_RECT region{0, 0, static_cast<SHORT>(width - 1), static_cast<SHORT>(height - 1)};
    WriteConsoleOutputW(output_, cells_.data(), {static_cast<SHORT>(width), static_cast<SHORT>(height)}, {0, 0},
                        &region);
    // The size is the percentage of the cell that is filled. A hidden cursor still gets 15,
    // because the console rejects a size of 0.
    CONSOLE_CURSOR_INFO cursor{screen.cursor_shape == CursorShape::kBlock ? 100u : 15u,
                               screen.cursor_shape != CursorShape::kHidden};
    SetConsoleCursorInfo(output_, &cursor);
    if (screen.cursor_shape != CursorShape::kHidden)
      SetConsoleCursorPosition(output_, {static_cast<SHORT>(screen.cursor.x), static_cast<SHORT>(screen.cursor.y)});
  }

  std::optional<Event> Read(int timeout_ms) override {
    // An event held back by Translate goes out before any waiting.
    if (pending_) {
      const Event e = *pending_;
      pending_.reset();
      return e;
    }
    // The deadline is fixed once, so records that give no event do not lengthen the wait. With a
    // timeout of 100, a key release after 30 ms leaves 70 for the next round. A negative timeout
    // waits until an event comes.
    const std::uint64_t end = GetTickCount64() + static_cast<std::uint64_t>(timeout_ms < 0 ? 0 : timeout_ms);
    for (;;) {
      const std::uint64_t now = GetTickCount64();
      // The comparison guards the unsigned subtraction, which would wrap to a huge wait once the
      // deadline has passed.
      const DWORD wait = timeout_ms < 0 ? INFINITE : static_cast<DWORD>(end > now ? end - now : 0);
      if (WaitForSingleObject(input_, wait) != WAIT_OBJECT_0) return std::nullopt;
      INPUT_RECORD record;
      DWORD got = 0;
      if (!ReadConsoleInputW(input_, &record, 1, &got) || got == 0) return std::nullopt;
      if (auto e = Translate(record)) return e;
      // Ends the call at the deadline even if ignored records keep arriving.
      if (timeout_ms >= 0 && GetTickCount64() >= end) return std::nullopt;
    }
  }

  std::uint64_t Ticks() override { return GetTickCount64(); }

  // The leading colons pick the Win32 function; without them the method would call itself. A
  // negative time is made 0, as it would turn into a very long unsigned one.
  void Sleep(int milliseconds) override { ::Sleep(static_cast<DWORD>(milliseconds < 0 ? 0 : milliseconds)); }

  // The program's buffer stays open, so Resume only has to make it active again.
  void Suspend() override { Give(); }

  void Resume() override {
    Take();
    // The next Show draws every cell: WriteConsoleOutputW always does.
  }

 private:
  void Take() {
    SetConsoleActiveScreenBuffer(output_);
    // Extended flags without quick edit turn off the console's own mouse selection, so clicks
    // reach the program. Leaving out processed input makes Ctrl+C arrive as an ordinary key.
    SetConsoleMode(input_, ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_EXTENDED_FLAGS);
  }

  void Give() {
    SetConsoleMode(input_, input_mode_);
    SetConsoleActiveScreenBuffer(original_output_);
  }

  // The buffer as large as the window, so nothing scrolls out of sight.
  void FitBuffer(int width, int height) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(output_, &info)) return;
    // The buffer is resized only when its size differs from the screen's.
    if (info.dwSize.X != width || info.dwSize.Y != height)
      SetConsoleScreenBufferSize(output_, {static_cast<SHORT>(width), static_cast<SHORT>(height)});
  }

  std::optional<Event> Translate(const INPUT_RECORD& record) {
    switch (record.EventType) {
      case KEY_EVENT: {
        auto e = KeyEventOf(record.Event.KeyEvent);
        // A held key repeats: the console counts the repeats in one record.
        if (e && record.Event.KeyEvent.wRepeatCount > 1) pending_ = e;
        return e;
      }
      case WINDOW_BUFFER_SIZE_EVENT: {
        Event e;
        // The event carries no size; the new one is read through Size().
        e.what = kEventResize;
        return e;
      }
      case MOUSE_EVENT: return MouseEventOf(record.Event.MouseEvent);
      default: return std::nullopt;
    }
  }

  // Compares the buttons with those of the last event to tell a press from a release. Wheel and
  // movement are tested first, because their records also report the buttons held down.
  std::optional<Event> MouseEventOf(const MOUSE_EVENT_RECORD& mouse) {
    Event e;
    e.mouse.where = {mouse.dwMousePosition.X, mouse.dwMousePosition.Y};
    e.mouse.modifiers = ModifiersOf(mouse.dwControlKeyState);
    std::uint8_t buttons = 0;
    if (mouse.dwButtonState & FROM_LEFT_1ST_BUTTON_PRESSED) buttons |= kButtonLeft;
    if (mouse.dwButtonState & RIGHTMOST_BUTTON_PRESSED) buttons |= kButtonRight;
    if (mouse.dwButtonState & FROM_LEFT_2ND_BUTTON_PRESSED) buttons |= kButtonMiddle;
    if (mouse.dwEventFlags & MOUSE_WHEELED) {
      e.what = kEventMouseWheel;
      // The high word is the signed wheel distance: 120, away from the user, gives -1, and -120
      // gives 1.
      e.mouse.wheel = static_cast<SHORT>(HIWORD(mouse.dwButtonState)) > 0 ? -1 : 1;
    } else if (mouse.dwEventFlags & MOUSE_MOVED) {
      e.what = kEventMouseMove;
    } else if ((buttons & ~buttons_) != 0) {
      e.what = kEventMouseDown;
      const std::uint64_t now = GetTickCount64();
      e.mouse.double_click = (mouse.dwEventFlags & DOUBLE_CLICK) != 0 ||
                             (e.mouse.where == last_press_ && now - last_press_time_ < kDoubleClickMilliseconds);
      last_press_ = e.mouse.where;
      // After a double click the time is cleared, so a quick third press starts anew instead of
      // making another double click.
      last_press_time_ = e.mouse.double_click ? 0 : now;
    } else if ((buttons_ & ~buttons) != 0) {
      e.what = kEventMouseUp;
    } else {
      return std::nullopt;
    }
    buttons_ = buttons;
    e.mouse.buttons = buttons;
    return e;
  }

  // The two standard handles belong to the process and are not closed here; only output_ is owned.
  HANDLE input_ = INVALID_HANDLE_VALUE;
  HANDLE original_output_ = INVALID_HANDLE_VALUE;
  HANDLE output_ = INVALID_HANDLE_VALUE;
  DWORD input_mode_ = 0;
  std::vector<CHAR_INFO> cells_;
  std::optional<Event> pending_;
  std::uint8_t buttons_ = 0;
  // Lies outside the screen, so the first press cannot match it as a second click.
  Point last_press_{-1, -1};
  std::uint64_t last_press_time_ = 0;
};

}  // namespace

// Passes on the Error that the constructor throws when there is no console to use.
std::unique_ptr<Terminal> OpenSystemTerminal() { return std::make_unique<ConsoleTerminal>(); }

}  // namespace arbolet::tui
