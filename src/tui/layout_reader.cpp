/*
 * Turns layout text into a dialog or a menu bar. ReadLines cuts the text into LayoutLine objects,
 * which parse themselves and then record which attributes are asked for, so that CheckAllUsed can
 * reject the leftovers. DialogBuilder makes the dialog from the first line and a control from each
 * later one, then connects links in a second pass, because a link may name a control further down.
 * MenuBuilder walks its lines recursively, with one index shared by the levels. Broken rules are
 * thrown as LayoutError with a line number.
 */
#include "tui/layout_reader.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "text/split_lines.h"
#include "tui/button.h"
#include "tui/cluster.h"
#include "tui/editor.h"
#include "tui/history_view.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/list_viewer.h"
#include "tui/menu_bar.h"
#include "tui/scroll_bar.h"
#include "tui/static_text.h"
#include "tui/window.h"

namespace arbolet::tui {

namespace {

struct Value {
  std::string text;
  bool quoted = false;
};

// One line: its kind word, attributes and flags.
class LayoutLine {
 public:
  LayoutLine(std::string_view line, int number) : number_(number) { Parse(line); }

  int Number() const { return number_; }
  const std::string& Kind() const { return kind_; }
  const std::string& Leading() const { return leading_; }  // a quoted text after the kind

  // Asking marks the name as known to this kind of line, whether or not it was given; CheckAllUsed
  // relies on that.
  bool Flag(const std::string& name) {
    used_.insert(name);
    return flags_.contains(name);
  }
  // Like Flag, this records the name before looking it up. The number, pair and required forms all
  // come through here, so they mark their names too.
  std::optional<std::string> Text(const std::string& name) {
    used_.insert(name);
    const auto found = values_.find(name);
    if (found == values_.end()) return std::nullopt;
    return found->second.text;
  }
  std::string RequiredText(const std::string& name) {
    auto text = Text(name);
    if (!text) Fail("\"" + kind_ + "\" needs " + name + "=");
    // Fail never returns, so the optional holds a value here.
    return *text;
  }
  std::optional<long> Number(const std::string& name, long min, long max) {
    auto text = Text(name);
    if (!text) return std::nullopt;
    return ToNumber(*text, name, min, max);
  }
  long RequiredNumber(const std::string& name, long min, long max) {
    auto value = Number(name, min, max);
    if (!value) Fail("\"" + kind_ + "\" needs " + name + "=");
    return *value;
  }
  std::optional<Point> Pair(const std::string& name) {
    auto text = Text(name);
    if (!text) return std::nullopt;
    const std::size_t comma = text->find(',');
    if (comma == std::string::npos) Fail(name + "= is two numbers: " + name + "=X,Y");
    // Splits at the first comma only: "2,11" gives 2 and 11, while "1,2,3" leaves "2,3" for Y,
    // which ToNumber refuses because it isn't used up.
    return Point{static_cast<int>(ToNumber(text->substr(0, comma), name, -1000, 1000)),
                 static_cast<int>(ToNumber(text->substr(comma + 1), name, -1000, 1000))};
  }
  Point RequiredPair(const std::string& name) {
    auto value = Pair(name);
    if (!value) Fail("\"" + kind_ + "\" needs " + name + "=");
    return *value;
  }
  // Every attribute and flag given must have been asked for.
  void CheckAllUsed() const {
    // Call this only after every attribute the line may have was asked for; one that is asked for
    // later would be reported as unknown.
    for (const auto& [name, value] : values_)
      if (!used_.contains(name)) Fail("unknown attribute " + name + "= for \"" + kind_ + "\"");
    for (const std::string& flag : flags_)
      if (!used_.contains(flag)) Fail("unknown word " + flag + " for \"" + kind_ + "\"");
  }
  [[noreturn]] void Fail(const std::string& reason) const { throw LayoutError(number_, reason); }

 private:
  // Converts the whole text or fails with the attribute's name; min and max are both allowed
  // values.
  long ToNumber(const std::string& text, const std::string& name, long min, long max) const {
    std::size_t used = 0;
    long value = 0;
    try {
      // Base 0 lets the prefix choose the base, so 0x400 gives 1024. Text without a number and a
      // value too large for a long both throw, and both are reported as not a number.
      value = std::stol(text, &used, 0);
    } catch (const std::exception&) {
      Fail(name + "= is not a number: " + text);
    }
    // stol stops quietly at the first character it can't use: "12ab" gives 12 with used at 2 of 4
    // characters.
    if (used != text.size()) Fail(name + "= is not a number: " + text);
    if (value < min || value > max) Fail(name + "= is out of range: " + text);
    return value;
  }

  // Expects `at` on the opening quote and leaves it just past the closing one, so the caller goes
  // on from there. Escapes are replaced on the way, which is why \" doesn't end the text.
  std::string Quoted(std::string_view line, std::size_t& at) const {
    std::string out;
    ++at;  // the opening quote
    while (at < line.size() && line[at] != '"') {
      char c = line[at++];
      if (c == '\\') {
        if (at >= line.size()) Fail("a text ends inside an escape");
        const char e = line[at++];
        switch (e) {
          case 'n': c = '\n'; break;
          case 't': c = '\t'; break;
          case '"': c = '"'; break;
          case '\\': c = '\\'; break;
          case 'x': {
            if (at + 2 > line.size()) Fail("\\x needs two hex digits");
            const std::string hex(line.substr(at, 2));
            // Checked by hand because stoi would take "1g" as 1 and would also accept a sign or a
            // leading blank.
            if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) Fail("\\x needs two hex digits");
            // Exactly two digits belong to the escape: in \x03Centred the value is 3 and the "C"
            // stays text, although it is a hex digit.
            c = static_cast<char>(std::stoi(hex, nullptr, 16));
            at += 2;
            break;
          }
          default: Fail(std::string("unknown escape \\") + e);
        }
      }
      out += c;
    }
    if (at >= line.size()) Fail("a text without its closing quote");
    ++at;
    return out;
  }

  // Reads the kind word, an optional quoted text right after it, then names up to the end of the
  // line. A name followed directly by "=" is an attribute, any other a flag; a blank before the
  // "=" makes the name a flag and the "=" an unexpected character.
  void Parse(std::string_view line) {
    std::size_t at = 0;
    const auto skip = [&] {
      while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    };
    // Stops at a blank, "=" or a quote, so the result is empty when `at` already stands on one of
    // these.
    const auto word = [&] {
      const std::size_t start = at;
      while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '=' && line[at] != '"') ++at;
      return std::string(line.substr(start, at - start));
    };
    skip();
    kind_ = word();
    skip();
    if (at < line.size() && line[at] == '"') leading_ = Quoted(line, at);
    while (true) {
      skip();
      if (at >= line.size()) break;
      const std::string name = word();
      // The name is empty only when a stray "=" or quote stands here. Without this check `at`
      // might not advance.
      if (name.empty()) Fail("unexpected character " + std::string(1, line[at]));
      if (at < line.size() && line[at] == '=') {
        ++at;
        Value value;
        if (at < line.size() && line[at] == '"') {
          value.text = Quoted(line, at);
          value.quoted = true;
        } else {
          // An unquoted value runs to the next blank, so size=50,12 keeps its comma and
          // flags=move,close stays one value.
          const std::size_t start = at;
          while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
          value.text = std::string(line.substr(start, at - start));
        }
        // emplace keeps the first value and reports the clash, so a repeated attribute is a fault
        // and not an override.
        if (!values_.emplace(name, value).second) Fail(name + "= given twice");
      } else {
        if (!flags_.insert(name).second) Fail(name + " given twice");
      }
    }
  }

  int number_;
  std::string kind_;
  std::string leading_;
  std::map<std::string, Value> values_;
  std::set<std::string> flags_;
  std::set<std::string> used_;
};

std::vector<LayoutLine> ReadLines(std::string_view text) {
  std::vector<LayoutLine> lines;
  int number = 0;
  for (std::string_view line : SplitLines(text)) {
    ++number;
    const std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string_view::npos && line[first] != ';') lines.emplace_back(line, number);
  }
  return lines;
}

// Cuts at each bar and keeps empty pieces: "a||b" gives "a", "" and "b", and an empty text gives
// one empty item. The result is never empty.
std::vector<std::string> SplitItems(const std::string& text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = text.find('|', start);
    items.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return items;
}

// Links are resolved after every control exists.
struct PendingLink {
  // Kept so that a bad link, found only after all lines are read, is still reported at the line
  // that asked for it.
  int line;
  std::string name;
  std::function<void(View*)> set;
};

// Builds one dialog per object, since names_, links_ and editor_bars_ gather entries for the whole
// layout. The View pointers in them are borrowed: the dialog owns the controls from InsertView on.
class DialogBuilder {
 public:
  std::unique_ptr<Dialog> Build(std::vector<LayoutLine>& lines) {
    if (lines.empty()) throw LayoutError(0, "an empty layout");
    std::unique_ptr<Dialog> dialog = MakeDialog(lines.front());
    View* focus = nullptr;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      LayoutLine& line = lines[i];
      // MakeControl reads what belongs to the kind; the attributes shared by all controls are read
      // below, once the view is in the dialog. Insertion follows the order of the lines, which
      // fixes the Tab and data-record order.
      View* view = dialog->InsertView(MakeControl(line));
      if (auto name = line.Text("name")) {
        if (!names_.emplace(*name, view).second) line.Fail("name " + *name + " given twice");
      }
      if (auto help = line.Number("help", 0, 0xFFFF)) view->SetHelpContext(static_cast<std::uint16_t>(*help));
      // The bits are added to those the control's constructor set; none can be cleared from a
      // layout.
      if (auto options = line.Number("options", 0, 0xFFFF))
        view->SetOptions(view->Options() | static_cast<std::uint16_t>(*options));
      if (line.Flag("placeholder")) view->SetOption(kOptionPlaceholder, true);
      if (line.Flag("disabled")) view->SetState(kStateDisabled, true);
      if (line.Flag("focus")) focus = view;
      // Must stay last in the loop, after MakeControl and the shared attributes have marked their
      // names as used.
      line.CheckAllUsed();
    }
    // By now all names are known, so links work forwards and backwards. They are set in the order
    // they were read.
    for (const PendingLink& link : links_) {
      const auto found = names_.find(link.name);
      if (found == names_.end()) throw LayoutError(link.line, "no control is named " + link.name);
      link.set(found->second);
    }
    if (focus) {
      dialog->SetCurrent(focus, SelectMode::kNormal);
    } else if (dialog->Current() && dialog->Current()->GetState(kStateDisabled)) {
      dialog->SelectNext(true);
    }
    return dialog;
  }

 private:
  // Reads the first line. With size=30,8 and at=5,3 the bounds run from 5,3 to 35,11; without at=
  // they start at 0,0 and the centring option takes care of the place.
  std::unique_ptr<Dialog> MakeDialog(LayoutLine& line) {
    if (line.Kind() != "dialog") line.Fail("a dialog layout starts with a \"dialog\" line");
    const Point size = line.RequiredPair("size");
    if (size.x < 10 || size.y < 3) line.Fail("a dialog is at least 10 by 3");
    const std::optional<Point> at = line.Pair("at");
    const Point origin = at.value_or(Point{0, 0});
    auto dialog = std::make_unique<Dialog>(Rect(origin, origin + size), line.Text("title").value_or(""));
    if (!at) dialog->SetOptions(dialog->Options() | kOptionCentered);
    if (auto help = line.Number("help", 0, 0xFFFF)) dialog->SetHelpContext(static_cast<std::uint16_t>(*help));
    if (auto flags = line.Text("flags")) {
      // Without flags= the dialog keeps its own window flags. When given, the list replaces them
      // entirely, and "none" leaves zero.
      std::uint8_t bits = 0;
      if (*flags != "none") {
        // Commas become bars so that SplitItems can be reused: "move,close" turns into
        // "move|close" and then two words.
        for (const std::string& flag : SplitItems(Replace(*flags, ',', '|'))) {
          if (flag == "move") bits |= kWindowMove;
          else if (flag == "close") bits |= kWindowClose;
          else if (flag == "grow") bits |= kWindowGrow;
          else if (flag == "zoom") bits |= kWindowZoom;
          else line.Fail("unknown window flag " + flag);
        }
      }
      dialog->SetFlags(bits);
    }
    line.CheckAllUsed();
    return dialog;
  }

  static std::string Replace(std::string text, char from, char to) {
    for (char& c : text)
      if (c == from) c = to;
    return text;
  }

  // Queues a link for the second pass and does nothing when the attribute is absent. Kinds that
  // can't do without their link check for it before calling.
  void Link(LayoutLine& line, const std::string& attribute, std::function<void(View*)> set) {
    if (auto name = line.Text(attribute)) links_.push_back({line.Number(), *name, std::move(set)});
  }

  template <typename T>
  void LinkAs(LayoutLine& line, const std::string& attribute, std::function<void(T*)> set) {
    // Copied out because the check runs after the line was processed, and its error must name the
    // line with the link, not the one with the target.
    const int number = line.Number();
    Link(line, attribute, [set, number, attribute](View* view) {
      T* typed = dynamic_cast<T*>(view);
      if (!typed) throw LayoutError(number, attribute + "= names a control of another kind");
      set(typed);
    });
  }

  std::unique_ptr<View> MakeControl(LayoutLine& line) {
    const Point at = line.RequiredPair("at");
    const Point size = line.RequiredPair("size");
    const Rect bounds(at, at + size);
    const std::string& kind = line.Kind();
    if (kind == "button") {
      std::uint8_t flags = kButtonNormal;
      if (line.Flag("default")) flags |= kButtonIsDefault;
      if (line.Flag("broadcast")) flags |= kButtonBroadcast;
      if (line.Flag("leftjust")) flags |= kButtonLeftJustified;
      return std::make_unique<Button>(bounds, line.RequiredText("text"),
                                      static_cast<Command>(line.RequiredNumber("command", 0, 0xFFFF)), flags);
    }
    if (kind == "label") {
      auto label = std::make_unique<Label>(bounds, line.RequiredText("text"), nullptr);
      // The raw pointer outlives the move of the unique_ptr into the dialog, because only
      // ownership changes hands and the label stays where it is.
      Label* raw = label.get();
      // Checked here because Link would silently skip a missing attribute.
      if (!line.Text("link")) line.Fail("a label needs link=");
      Link(line, "link", [raw](View* view) { raw->SetLink(view); });
      return label;
    }
    if (kind == "text") return std::make_unique<StaticText>(bounds, line.RequiredText("text"));
    if (kind == "paramtext")
      return std::make_unique<ParamText>(bounds, line.RequiredText("text"),
                                         static_cast<int>(line.Number("params", 0, 4).value_or(1)));
    if (kind == "input") return std::make_unique<InputLine>(bounds, static_cast<int>(line.RequiredNumber("max", 0, 255)));
    if (kind == "history") {
      auto history = std::make_unique<HistoryView>(bounds, nullptr,
                                                   static_cast<std::uint16_t>(line.RequiredNumber("id", 0, 0xFFFF)));
      HistoryView* raw = history.get();
      if (!line.Text("link")) line.Fail("a history needs link=");
      LinkAs<InputLine>(line, "link", [raw](InputLine* input) { raw->SetLink(input); });
      return history;
    }
    if (kind == "checkboxes" || kind == "radiobuttons") {
      std::vector<std::string> items = SplitItems(line.RequiredText("items"));
      if (kind == "checkboxes") return std::make_unique<CheckBoxes>(bounds, std::move(items));
      return std::make_unique<RadioButtons>(bounds, std::move(items));
    }
    if (kind == "listbox") {
      auto list = std::make_unique<ListBox>(bounds, static_cast<int>(line.Number("columns", 1, 10).value_or(1)), nullptr);
      ListBox* raw = list.get();
      // The setter takes both bars at once, so each link passes the other bar as it is when the
      // link runs; whichever comes second keeps what the first one set.
      LinkAs<ScrollBar>(line, "vscroll", [raw](ScrollBar* bar) { raw->SetScrollBars(raw->HorizontalScrollBar(), bar); });
      LinkAs<ScrollBar>(line, "hscroll", [raw](ScrollBar* bar) { raw->SetScrollBars(bar, raw->VerticalScrollBar()); });
      return list;
    }
    if (kind == "scrollbar") return std::make_unique<ScrollBar>(bounds);
    if (kind == "editor") {
      auto editor = std::make_unique<Editor>(bounds, nullptr, nullptr, nullptr,
                                             static_cast<std::size_t>(line.Number("capacity", 1, 65520).value_or(65520)));
      Editor* raw = editor.get();
      // Remembers both bars of this editor so that either link can pass the pair. Entries start as
      // null, and pointers into a std::map stay valid when later editors add theirs. The links run
      // inside Build, while the map still exists.
      ScrollBar** horizontal = &editor_bars_[raw].first;
      ScrollBar** vertical = &editor_bars_[raw].second;
      LinkAs<ScrollBar>(line, "vscroll", [raw, horizontal, vertical](ScrollBar* bar) {
        *vertical = bar;
        raw->SetScrollBars(*horizontal, *vertical);
      });
      LinkAs<ScrollBar>(line, "hscroll", [raw, horizontal, vertical](ScrollBar* bar) {
        *horizontal = bar;
        raw->SetScrollBars(*horizontal, *vertical);
      });
      LinkAs<Indicator>(line, "indicator", [raw](Indicator* indicator) { raw->SetIndicator(indicator); });
      return editor;
    }
    if (kind == "indicator") return std::make_unique<Indicator>(bounds);
    if (kind == "view") {
      auto view = std::make_unique<View>(bounds);
      return view;
    }
    line.Fail("unknown control \"" + kind + "\"");
  }

  std::map<std::string, View*> names_;
  std::vector<PendingLink> links_;
  std::map<Editor*, std::pair<ScrollBar*, ScrollBar*>> editor_bars_;
};

class MenuBuilder {
 public:
  // Build replaces this when a "menubar" line is present; otherwise the bar is 80 cells wide and
  // one high at 0,0.
  Rect bounds{0, 0, 80, 1};

  // Reads entries until the lines run out. ReadEntry moves `at` past all it took, nested menus
  // included, so each turn of the loop starts at a top-level line.
  Menu Build(std::vector<LayoutLine>& lines) {
    std::size_t at = 0;
    if (!lines.empty() && lines[0].Kind() == "menubar") {
      const Point origin = lines[0].Pair("at").value_or(Point{0, 0});
      const Point size = lines[0].Pair("size").value_or(Point{80, 1});
      bounds = Rect(origin, origin + size);
      lines[0].CheckAllUsed();
      at = 1;
    }
    Menu menu;
    while (at < lines.size()) {
      LayoutLine& line = lines[at];
      // Checked here because ReadEntry would accept a separator, which is allowed only inside a
      // menu.
      if (line.Kind() != "menu" && line.Kind() != "item") line.Fail("a menu bar holds \"menu\" and \"item\" lines");
      menu.push_back(ReadEntry(lines, at));
    }
    if (menu.empty()) throw LayoutError(lines.empty() ? 0 : lines.back().Number(), "a menu bar without titles");
    return menu;
  }

 private:
  // Reads the entry at `at` (an item, a separator or a whole submenu) and
  // moves past it.
  MenuItem ReadEntry(std::vector<LayoutLine>& lines, std::size_t& at) {
    // The index moves on before anything else, so nested calls start at the following line. The
    // reference stays good because the vector doesn't grow while menus are read.
    LayoutLine& line = lines[at++];
    if (line.Kind() == "separator") {
      line.CheckAllUsed();
      return MakeSeparator();
    }
    if (line.Leading().empty()) line.Fail("\"" + line.Kind() + "\" needs its text in quotes");
    const std::uint16_t help = static_cast<std::uint16_t>(line.Number("help", 0, 0xFFFF).value_or(0));
    if (line.Kind() == "item") {
      KeyCode key = kKeyNone;
      if (auto name = line.Text("key")) {
        const auto parsed = ParseKeyName(*name);
        if (!parsed) line.Fail("unknown key " + *name);
        key = *parsed;
      }
      MenuItem item = MakeItem(line.Leading(), static_cast<Command>(line.RequiredNumber("command", 0, 0xFFFF)), key, help);
      // Replaces the shown name only; the key itself stays as parsed.
      if (auto text = line.Text("keytext")) item.key_text = *text;
      line.CheckAllUsed();
      return item;
    }
    if (line.Kind() != "menu") line.Fail("unknown menu line \"" + line.Kind() + "\"");
    line.CheckAllUsed();
    Menu items;
    while (true) {
      // Blames the line that opened the menu, since the end of the text says nothing about which
      // menu was left open.
      if (at >= lines.size()) line.Fail("a menu without its \"end\"");
      if (lines[at].Kind() == "end") {
        lines[at].CheckAllUsed();
        ++at;
        break;
      }
      // A nested "menu" line consumes its own "end" in this call, so the "end" seen by this loop
      // belongs to this level.
      items.push_back(ReadEntry(lines, at));
    }
    if (items.empty()) line.Fail("an empty menu");
    return MakeSubmenu(line.Leading(), std::move(items), help);
  }
};

}  // namespace

std::unique_ptr<Dialog> ReadDialogLayout(std::string_view text) {
  std::vector<LayoutLine> lines = ReadLines(text);
  return DialogBuilder().Build(lines);
}

std::unique_ptr<MenuBar> ReadMenuBarLayout(std::string_view text) {
  std::vector<LayoutLine> lines = ReadLines(text);
  MenuBuilder builder;
  // Build has to finish before bounds is read below, because a "menubar" line changes it.
  Menu menu = builder.Build(lines);
  return std::make_unique<MenuBar>(builder.bounds, std::move(menu));
}

}  // namespace arbolet::tui
