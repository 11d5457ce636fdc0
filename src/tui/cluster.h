#pragma once
// Clusters: check boxes and radio buttons, items in columns that fill the
// view's rows from top to bottom. Up, Down, Left and Right move between the
// items, Space presses the current one, an item's hot letter moves there
// and presses it, and so does a click. The data record is the value as 32
// bits: a bit per check box (the first item is bit 0), the index of the
// pressed radio button.

#include <cstdint>
#include <string>
#include <vector>

#include "tui/view.h"

namespace arbolet::tui {

class Cluster : public View {
 public:
  Cluster(const Rect& bounds, std::vector<std::string> items);

  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> items);
  std::uint32_t Value() const { return value_; }
  virtual void SetValue(std::uint32_t value);
  int Selection() const { return selection_; }
  void SetSelection(int index);

  virtual bool Mark(int item) const = 0;
  virtual void Press(int item) = 0;
  virtual void MovedTo(int) {}

  std::size_t DataSize() const override { return 4; }
  void GetData(Record record) const override;
  void SetData(ConstRecord record) override;

  void HandleEvent(Event& event) override;

 protected:
  // Draws every item with its box (" [ ] " or " ( ) ") and the marker of
  // a marked item.
  void DrawBoxes(Canvas& canvas, std::string_view icon, char marker);
  int Column(int item) const;
  int Row(int item) const { return item % std::max(1, Size().y); }
  int ItemAt(Point local) const;

  std::vector<std::string> items_;
  std::uint32_t value_ = 0;
  int selection_ = 0;
};

class CheckBoxes : public Cluster {
 public:
  using Cluster::Cluster;
  bool Mark(int item) const override { return item < 32 && (value_ >> item) & 1; }
  void Press(int item) override;
  void Draw(Canvas& canvas) override;
};

class RadioButtons : public Cluster {
 public:
  using Cluster::Cluster;
  bool Mark(int item) const override { return static_cast<std::uint32_t>(item) == value_; }
  void Press(int item) override;
  void MovedTo(int item) override { value_ = static_cast<std::uint32_t>(item); }
  void SetValue(std::uint32_t value) override;
  void SetData(ConstRecord record) override;
  void Draw(Canvas& canvas) override;
};

}  // namespace arbolet::tui
