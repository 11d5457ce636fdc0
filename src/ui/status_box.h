#pragma once
// The status box: one line over the application's status line reading a
// blank and the text, with a progress bar over its rightmost ten columns
// once a total is known. The program paints at once whenever it changes, so
// that a long step that handles no events still shows where it stands.

#include <cstdint>
#include <string>

#include "tui/group.h"
#include "tui/progress_bar.h"

namespace arbolet::ui {

class StatusBox : public tui::Group {
 public:
  static constexpr int kBarWidth = 10;

  // `text` as shown, from the first column.
  StatusBox(const tui::Rect& bounds, std::string text);

  const std::string& Text() const { return text_; }
  tui::ProgressBar* Bar() const { return bar_; }
  void StartProgress(std::int64_t total);
  // True when the bar changed.
  bool Progress(std::int64_t position);

  void Draw(tui::Canvas& canvas) override;

 private:
  std::string text_;
  tui::ProgressBar* bar_ = nullptr;
};

}  // namespace arbolet::ui
