#pragma once
// The history icon beside an input line ("▐↓▌"). Clicking it, or pressing
// Down in the input line, opens the list of earlier entries of its history
// number; the one chosen replaces the input line's text. The input line's
// text joins the list when the line loses the focus and when a button of
// the dialog is pressed.

#include <cstdint>

#include "tui/view.h"

namespace arbolet::tui {

class InputLine;

class HistoryView : public View {
 public:
  HistoryView(const Rect& bounds, InputLine* link, std::uint16_t history_id);

  InputLine* Link() const { return link_; }
  void SetLink(InputLine* link) { link_ = link; }
  std::uint16_t HistoryId() const { return history_id_; }

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;

 private:
  void Record();
  void OpenList();

  InputLine* link_;
  std::uint16_t history_id_;
};

}  // namespace arbolet::tui
