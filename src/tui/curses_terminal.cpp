/*
 * Shows frames of character cells on a terminal through ncurses and turns its input into events.
 * Show compares a frame with a copy of the last one and sends the cells that differ, while
 * AttributeBits allots colour pairs as new attributes turn up. Read translates key codes, mouse
 * reports and escape sequences, and may keep one event back for its next call. Both work on State,
 * where the input side can also ask the drawing side for a full repaint. The ncurses calls act on
 * the current screen, so Open has to come first, and a Suspend needs a Resume before more drawing.
 */
#include "tui/curses_terminal.h"
#include "tui/system_terminal.h"

#ifndef NCURSES_WIDECHAR
// Has to be set before curses.h is included, which otherwise may not declare the wide-character
// calls used here, such as get_wch and setcchar.
#define NCURSES_WIDECHAR 1
#endif
#include <ncursesw/curses.h>

#include <array>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "text/case_table.h"
#include "text/error.h"
#include "tui/escape_keys.h"
#include "tui/glyphs.h"

namespace arbolet::tui {

namespace {

// Serves both ncurses' own wait inside a key sequence and the wait in Read after an Esc. A longer
// time delays a lone Esc; a shorter one risks splitting a sequence that arrives slowly.
constexpr int kEscapeWaitMilliseconds = 25;
// Two left presses on the same cell count as a double click if less than this apart.
constexpr int kDoubleClickMilliseconds = 400;

// PC colour numbers to curses colours.
constexpr std::array<short, 8> kCursesColour = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Whether the locale's character set can show a character.
bool Representable(wchar_t c) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  // wcrtomb fails for a character the current locale cannot encode. Open asks once for each glyph,
  // so a locale set after that has no effect on the table.
  return std::wcrtomb(bytes, c, &state) != static_cast<std::size_t>(-1);
}

// A steady clock, so setting the system time cannot upset the double-click test. Its starting
// point is arbitrary: only differences mean anything.
std::uint64_t Now() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

}  // namespace

// Holds everything that needs ncurses types, so the header can do without curses.h.
struct CursesTerminal::State {
  SCREEN* screen = nullptr;
  std::FILE* output = stdout;
  std::array<wchar_t, 256> glyphs{};
  // The frame last sent, against which Show compares the next one.
  ScreenBuffer shown;
  // Set at the start, on Resume and on a change of size; Show clears it once a full frame is out.
  bool redraw_all = true;
  bool colour = false;
  bool many_colours = false;
  std::map<Attribute, short> pairs;
  // Pair 0 is the terminal's default colours and not free for use, so numbering starts at 1.
  short next_pair = 1;
  // The buttons held at the moment, carried from one mouse report to the next.
  std::uint8_t buttons = 0;
  // No cell has these coordinates, so the first press cannot be taken for the second of a pair.
  Point last_press{-1, -1};
  std::uint64_t last_press_time = 0;
  bool xterm_mouse = false;
  std::optional<Event> pending;  // the release of a whole click

  // Called by Open and again by every Resume, so each step must bear repeating.
  void Setup() {
    // Ctrl-C, Ctrl-Z and the like arrive as keys instead of raising signals.
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    set_escdelay(kEscapeWaitMilliseconds);
    // Turns off ncurses' own click detection, which would hold a press back to see whether a
    // release follows. Read finds double clicks itself.
    mouseinterval(0);
    mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
    if (xterm_mouse) {
      // Motion without a button held, for views that follow the pointer.
      std::fputs("\033[?1003h", output);
      std::fflush(output);
    }
    // Another program may have written on the screen since the last frame, so the copy in shown
    // can no longer be relied on.
    redraw_all = true;
  }

  // The motion mode was switched on behind ncurses' back, so endwin does not undo it. Left on,
  // pointer movement would reach the shell as stray input.
  void Restore() {
    if (xterm_mouse) {
      std::fputs("\033[?1003l", output);
      std::fflush(output);
    }
  }

  // The low four bits are the foreground and the high four the background, each with 8 as its
  // brightness bit.
  chtype AttributeBits(Attribute a) {
    const int foreground = a & 0x0F;
    const int background = (a >> 4) & 0x0F;
    if (!colour) {
      chtype bits = A_NORMAL;
      // Without colours, light and bright backgrounds become reverse video: 0x70 gives reverse,
      // 0x1F only bold.
      if (background == 7 || background >= 8) bits |= A_REVERSE;
      if (foreground >= 8) bits |= A_BOLD;
      return bits;
    }
    chtype extra = A_NORMAL;
    Attribute key = a;
    if (!many_colours) {
      // Eight colours: bright foregrounds are bold, bright backgrounds
      // lose their brightness.
      if (foreground >= 8) extra |= A_BOLD;
      // 0x1F and 0x9F both become 0x17 with bold, so they share one pair. This leaves at most 64
      // keys, against 256 with the full attribute.
      key = static_cast<Attribute>((foreground & 7) | ((background & 7) << 4));
    }
    const auto found = pairs.find(key);
    short pair;
    if (found != pairs.end()) {
      pair = found->second;
    } else {
      // When the pairs run out, new combinations are drawn in the default colours, and those
      // already allotted keep theirs.
      if (next_pair >= COLOR_PAIRS) return extra;
      pair = next_pair++;
      const int fg = key & 0x0F;
      const int bg = (key >> 4) & 0x0F;
      // The PC and curses number blue and red the other way round, so the low three bits go
      // through the table and the brightness bit is added back: 9 becomes 4 + 8 = 12.
      init_pair(pair, static_cast<short>(kCursesColour[static_cast<std::size_t>(fg & 7)] + (fg & 8)),
                static_cast<short>(kCursesColour[static_cast<std::size_t>(bg & 7)] + (bg & 8)));
      pairs.emplace(key, pair);
    }
    return extra | COLOR_PAIR(pair);
  }
};

CursesTerminal::CursesTerminal() : state_(std::make_unique<State>()) {
  const char* term = std::getenv("TERM");
  // Refused before Open, which compares the name and quotes it in its error and so needs a real
  // string.
  if (!term || !*term) throw Error("no terminal: TERM is not set");
  Open(stdout, stdin, term);
}

CursesTerminal::CursesTerminal(std::FILE* output, std::FILE* input, const char* type)
    : state_(std::make_unique<State>()) {
  Open(output, input, type);
}

void CursesTerminal::Open(std::FILE* output, std::FILE* input, const char* term) {
  state_->output = output;
  // newterm returns null on failure, where initscr would end the process. The throw leaves the
  // constructor, so the destructor does not run and endwin is not called without a screen.
  state_->screen = newterm(term, output, input);
  if (!state_->screen) throw Error(std::string("the terminal cannot be used: TERM=") + term);
  set_term(state_->screen);
  state_->xterm_mouse = std::strncmp(term, "xterm", 5) == 0 || std::strncmp(term, "tmux", 4) == 0 ||
                        std::strncmp(term, "screen", 6) == 0;
  if (has_colors()) {
    // COLORS and COLOR_PAIRS have no useful value until start_color has run.
    start_color();
    state_->colour = true;
    state_->many_colours = COLORS >= 16 && COLOR_PAIRS >= 129;
  }
  for (int c = 0; c < 256; ++c) {
    // The table is worked out once, so Show needs just an index for each cell.
    const auto glyph = static_cast<wchar_t>(GlyphOf(static_cast<unsigned char>(c)));
    state_->glyphs[static_cast<std::size_t>(c)] =
        Representable(glyph) ? glyph : static_cast<wchar_t>(AsciiStandIn(static_cast<unsigned char>(c)));
  }
  // Comes last, as it needs the screen, the output stream and the mouse flag set above.
  state_->Setup();
}

CursesTerminal::~CursesTerminal() {
  // The mode is switched off before endwin gives the terminal back, and the screen is freed only
  // after that.
  state_->Restore();
  endwin();
  delscreen(state_->screen);
}

Point CursesTerminal::Size() const {
  int rows = 0, columns = 0;
  // curses counts rows first, Point takes the column first.
  getmaxyx(stdscr, rows, columns);
  return {columns, rows};
}

void CursesTerminal::Show(const ScreenBuffer& screen) {
  State& s = *state_;
  if (s.shown.Size() != screen.Size()) {
    s.redraw_all = true;
    // Resized at once, so that the comparison below never reads outside the old frame.
    s.shown.Resize(screen.Width(), screen.Height());
  }
  // Makes the next refresh clear and repaint the real screen, even where ncurses believes it is
  // already right.
  if (s.redraw_all) clearok(curscr, TRUE);
  for (int y = 0; y < screen.Height(); ++y) {
    for (int x = 0; x < screen.Width(); ++x) {
      const Cell& cell = screen.At(x, y);
      if (!s.redraw_all && s.shown.At(x, y) == cell) continue;
      // The cast matters where char is signed: '\xDB' would otherwise be a negative index.
      const wchar_t text[2] = {s.glyphs[static_cast<unsigned char>(cell.ch)], L'\0'};
      cchar_t wide;
      const chtype bits = s.AttributeBits(cell.attribute);
      // setcchar takes the colour pair as a separate argument, so the bits are split here.
      setcchar(&wide, text, bits & ~A_COLOR, static_cast<short>(PAIR_NUMBER(bits)), nullptr);
      mvadd_wch(y, x, &wide);
    }
  }
  s.shown = screen;
  s.redraw_all = false;
  if (screen.cursor_shape == CursorShape::kHidden) {
    curs_set(0);
  } else {
    // Placed after the cells, because writing each one moves the cursor.
    move(screen.cursor.y, screen.cursor.x);
    curs_set(screen.cursor_shape == CursorShape::kBlock ? 2 : 1);
  }
  refresh();
}

namespace {

std::optional<KeyCode> CursesKey(int code) {
  switch (code) {
    case KEY_UP: return kKeyUp;
    case KEY_DOWN: return kKeyDown;
    case KEY_LEFT: return kKeyLeft;
    case KEY_RIGHT: return kKeyRight;
    case KEY_HOME: return kKeyHome;
    case KEY_END: return kKeyEnd;
    case KEY_PPAGE: return kKeyPageUp;
    case KEY_NPAGE: return kKeyPageDown;
    case KEY_IC: return kKeyInsert;
    case KEY_DC: return kKeyDelete;
    case KEY_BACKSPACE: return kKeyBackspace;
    case KEY_ENTER: return kKeyEnter;
    case KEY_BTAB: return kKeyShift | kKeyTab;
    case KEY_SR: return kKeyShift | kKeyUp;
    case KEY_SF: return kKeyShift | kKeyDown;
    case KEY_SLEFT: return kKeyShift | kKeyLeft;
    case KEY_SRIGHT: return kKeyShift | kKeyRight;
    case KEY_SHOME: return kKeyShift | kKeyHome;
    case KEY_SEND: return kKeyShift | kKeyEnd;
    case KEY_SDC: return kKeyShift | kKeyDelete;
    case KEY_SIC: return kKeyShift | kKeyInsert;
    case KEY_SPREVIOUS: return kKeyShift | kKeyPageUp;
    case KEY_SNEXT: return kKeyShift | kKeyPageDown;
    case KEY_A1: return kKeyHome;
    case KEY_A3: return kKeyPageUp;
    case KEY_C1: return kKeyEnd;
    case KEY_C3: return kKeyPageDown;
    default: break;
  }
  if (code >= KEY_F(1) && code <= KEY_F(63)) {
    // Terminals number F13 and up as F1 to F12 with modifiers: Shift,
    // Ctrl, Ctrl-Shift, Alt, Alt-Shift.
    const int n = code - KEY_F(1);
    static constexpr KeyCode kModifiers[] = {0, kKeyShift, kKeyCtrl, kKeyCtrl | kKeyShift, kKeyAlt, kKeyAlt | kKeyShift};
    // F14 has n = 13: 13 / 12 picks Shift and 13 % 12 gives F2, so Shift-F2. The limit of F63 has
    // n = 62, whose quotient 5 is the last entry of the table.
    return kModifiers[n / 12] | (kKeyF1 + static_cast<KeyCode>(n % 12));
  }
  // Keys such as Ctrl-Left have no KEY_ constant. ncurses gives them codes at run time, so they
  // are recognised by their capability names.
  if (const char* name = keyname(code)) return KeyFromExtendedName(name);
  return std::nullopt;
}

Event KeyEvent(KeyCode code, char ch = 0) { return Event::Key(code, ch); }

// A character typed: control characters become their keys, others their
// CP866 form.
std::optional<Event> CharacterEvent(wint_t c, bool alt) {
  const KeyCode extra = alt ? kKeyAlt : 0;
  switch (c) {
    case 9: return KeyEvent(extra | kKeyTab);
    case 10:
    case 13: return KeyEvent(extra | kKeyEnter);
    case 8:
    case 127: return KeyEvent(extra | kKeyBackspace);
    case 27: return KeyEvent(extra | kKeyEscape);
    default: break;
  }
  // Code 3 becomes Ctrl-C. Ctrl-H, Ctrl-I, Ctrl-J and Ctrl-M share codes with the keys above and
  // cannot be told apart from them.
  if (c < 32) return KeyEvent(kKeyCtrl | extra | static_cast<KeyCode>('A' + c - 1));
  const auto typed = TypedCp866(static_cast<char32_t>(c));
  if (!typed) return std::nullopt;
  // Upper case makes Alt-s and Alt-S the same key. No character goes with it, so it is not entered
  // as text.
  if (alt) return KeyEvent(kKeyAlt | static_cast<unsigned char>(UpperChar(static_cast<char>(*typed))));
  return KeyEvent(*typed, static_cast<char>(*typed));
}

}  // namespace

// An empty result means no event, not that the time ran out: input with no meaning here also ends
// the call early.
std::optional<Event> CursesTerminal::Read(int timeout_ms) {
  State& s = *state_;
  if (s.pending) {
    const Event e = *s.pending;
    s.pending.reset();
    return e;
  }
  // Set on every call, because the Esc handling below leaves its own short wait in force.
  timeout(timeout_ms);
  wint_t c = 0;
  const int kind = get_wch(&c);
  if (kind == ERR) return std::nullopt;
  if (kind == KEY_CODE_YES) {
    if (c == KEY_RESIZE) {
      Event e;
      e.what = kEventResize;
      // The terminal may have moved or dropped its contents, so comparing with the last frame is
      // not enough.
      s.redraw_all = true;
      return e;
    }
    if (c == KEY_MOUSE) {
      MEVENT mouse;
      if (getmouse(&mouse) != OK) return std::nullopt;
      Event e;
      e.mouse.where = {mouse.x, mouse.y};
      if (mouse.bstate & BUTTON_SHIFT) e.mouse.modifiers |= kKeyShift;
      if (mouse.bstate & BUTTON_CTRL) e.mouse.modifiers |= kKeyCtrl;
      if (mouse.bstate & BUTTON_ALT) e.mouse.modifiers |= kKeyAlt;
      if (mouse.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED)) {
        const std::uint64_t now = Now();
        e.what = kEventMouseDown;
        e.mouse.double_click = e.mouse.where == s.last_press && now - s.last_press_time < kDoubleClickMilliseconds;
        s.last_press = e.mouse.where;
        // Forgetting the time after a double click makes a third quick press start a new pair:
        // presses at 1000, 1200 and 1300 ms give single, double, single.
        s.last_press_time = e.mouse.double_click ? 0 : now;
        s.buttons |= kButtonLeft;
        if (mouse.bstate & (BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED)) {
          // A terminal that reports only whole clicks: the release follows.
          s.buttons &= static_cast<std::uint8_t>(~kButtonLeft);
          Event up = e;
          up.what = kEventMouseUp;
          up.mouse.double_click = false;
          up.mouse.buttons = 0;
          s.pending = up;
        }
      } else if (mouse.bstate & BUTTON1_RELEASED) {
        e.what = kEventMouseUp;
        s.buttons &= static_cast<std::uint8_t>(~kButtonLeft);
      } else if (mouse.bstate & BUTTON3_PRESSED) {
        e.what = kEventMouseDown;
        s.buttons |= kButtonRight;
      } else if (mouse.bstate & BUTTON3_RELEASED) {
        e.what = kEventMouseUp;
        s.buttons &= static_cast<std::uint8_t>(~kButtonRight);
      } else if (mouse.bstate & BUTTON4_PRESSED) {
        e.what = kEventMouseWheel;
        e.mouse.wheel = -1;
#ifdef BUTTON5_PRESSED
      } else if (mouse.bstate & BUTTON5_PRESSED) {
        e.what = kEventMouseWheel;
        e.mouse.wheel = 1;
#endif
      } else if (mouse.bstate & REPORT_MOUSE_POSITION) {
        e.what = kEventMouseMove;
      } else {
        return std::nullopt;
      }
      e.mouse.buttons = s.buttons;
      return e;
    }
    if (const auto key = CursesKey(static_cast<int>(c))) return KeyEvent(*key);
    return std::nullopt;
  }
  // Only Esc can begin something longer, so anything else is complete already.
  if (c != 27) return CharacterEvent(c, false);
  // Esc alone, Alt with a key, or a sequence the terminal description
  // does not know.
  timeout(kEscapeWaitMilliseconds);
  wint_t next = 0;
  const int next_kind = get_wch(&next);
  if (next_kind == ERR) return KeyEvent(kKeyEscape);
  if (next_kind == OK && next == 27) {
    // Esc, then a key that starts with Esc itself: two keys.
    unget_wch(next);
    return KeyEvent(kKeyEscape);
  }
  if (next_kind == KEY_CODE_YES) {
    // Terminals of today give Alt with a function or cursor key as a
    // modifier inside the key's own sequence; an Esc before such a key is
    // a key of its own.
    ungetch(static_cast<int>(next));
    return KeyEvent(kKeyEscape);
  }
  // Other than these two openers, a key right after Esc is Alt with that key.
  if (next != '[' && next != 'O') return CharacterEvent(next, true);
  std::string sequence(1, static_cast<char>(next));
  // The Esc itself is not in the string. The short wait applies to each character, and the size
  // limit stops a sequence that never ends.
  while (EscapeSequenceIncomplete(sequence) && sequence.size() < 16) {
    wint_t more = 0;
    if (get_wch(&more) != OK) break;
    sequence += static_cast<char>(more);
  }
  if (const auto key = DecodeEscapeSequence(sequence)) return KeyEvent(*key);
  // Nothing followed the opener, so it was Alt-[ or Alt-O after all.
  if (sequence == "[" || sequence == "O") return KeyEvent(kKeyAlt | static_cast<unsigned char>(UpperChar(sequence[0])));
  // The characters of an unknown sequence are already taken, so they do not turn up as typed text.
  return std::nullopt;
}

std::uint64_t CursesTerminal::Ticks() { return Now(); }

void CursesTerminal::Sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

void CursesTerminal::Suspend() {
  state_->Restore();
  // Saves the terminal modes for reset_prog_mode in Resume, so it must run before endwin changes
  // them.
  def_prog_mode();
  endwin();
}

void CursesTerminal::Resume() {
  reset_prog_mode();
  // Turns the pointer reports back on after Restore and asks for a full repaint at the next Show.
  state_->Setup();
  refresh();
}

std::unique_ptr<Terminal> OpenSystemTerminal() { return std::make_unique<CursesTerminal>(); }

}  // namespace arbolet::tui
