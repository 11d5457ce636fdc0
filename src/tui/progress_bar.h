#pragma once
// A progress bar: the share of a total that is done, in half cells. The
// number of filled half cells is position / total * width * 2, rounded to
// the nearest whole (none while the total is 0); "█" fills two halves, "▌"
// a last odd one, blanks the rest. It repaints only when that number
// changes.

#include <cstdint>

#include "tui/view.h"

namespace arbolet::tui {

class ProgressBar : public View {
 public:
  ProgressBar(const Rect& bounds, std::int64_t total);

  std::int64_t Total() const { return total_; }
  void SetTotal(std::int64_t total);
  std::int64_t Position() const { return position_; }
  void SetPosition(std::int64_t position);
  int FilledHalves() const { return filled_; }

  void Draw(Canvas& canvas) override;

 private:
  int HalvesFor(std::int64_t position) const;

  std::int64_t total_;
  std::int64_t position_ = 0;
  int filled_ = 0;
};

}  // namespace arbolet::tui
