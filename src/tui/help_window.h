#pragma once
// The help window: a topic of the help file in a scroller, its paragraphs
// wrapped to the window, its cross references highlighted. Tab and
// Shift-Tab move between the references, Enter (or a double click) follows
// the selected one, Backspace goes back to the topic before. A context the
// file lacks shows a short note instead. Esc closes the window.

#include <cstdint>
#include <string>
#include <vector>

#include "tui/help_file.h"
#include "tui/scroller.h"
#include "tui/window.h"

namespace arbolet::tui {

struct ToolkitTexts;

class HelpViewer : public Scroller {
 public:
  HelpViewer(const Rect& bounds, ScrollBar* horizontal, ScrollBar* vertical, const HelpFile& file,
             std::uint16_t context, std::string no_help_text);

  void SwitchToTopic(std::uint16_t context);
  std::uint16_t Context() const { return context_; }
  // The index of the selected cross reference in the topic, or -1.
  int SelectedReference() const { return selected_; }
  // The lines as shown (for tests).
  std::vector<std::string> ShownLines() const;

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  void ChangeBounds(const Rect& bounds) override;

 private:
  struct Span {
    int column;
    int length;
    int reference;
  };
  struct Line {
    std::string text;
    std::vector<Span> spans;
  };

  void Layout();
  void Select(int reference);
  void Follow();
  int ReferenceAt(Point local) const;

  const HelpFile& file_;
  std::uint16_t context_;
  HelpTopic no_help_;
  const HelpTopic* topic_ = nullptr;
  std::vector<Line> lines_;
  int selected_ = -1;
  std::vector<std::uint16_t> back_;
};

class HelpWindow : public Window {
 public:
  HelpWindow(const Rect& bounds, const HelpFile& file, std::uint16_t context, const ToolkitTexts& texts);
  HelpViewer* Viewer() const { return viewer_; }
  void HandleEvent(Event& event) override;

 private:
  HelpViewer* viewer_;
};

}  // namespace arbolet::tui
