#pragma once
// A list of the program's records (links, avail entries, post requests) in
// the program's list box: one line per record, the text a function makes of
// it. Moving items up and down moves the records, unless the list keeps an
// order of its own (links are sorted by address).

#include <functional>
#include <string>
#include <vector>

#include "ui/pick_list.h"

namespace arbolet::ui {

template <typename T>
class RecordList : public PickList {
 public:
  using Text = std::function<std::string(const T&)>;

  RecordList(std::vector<T>& records, Text text, bool movable)
      : records_(records), text_(std::move(text)), movable_(movable) {
    Reload();
  }

  // After the records changed: the range follows them, the focus stays
  // inside it.
  void Reload() {
    SetRange(static_cast<int>(records_.size()));
    if (!records_.empty()) FocusItem(std::min(std::max(Focused(), 0), Range() - 1));
    DrawView();
  }
  // The focused record, or null for an empty list.
  T* FocusedRecord() const {
    return Focused() >= 0 && Focused() < static_cast<int>(records_.size())
               ? &records_[static_cast<std::size_t>(Focused())]
               : nullptr;
  }

  std::string GetText(int item, int max_length) const override {
    if (item < 0 || item >= static_cast<int>(records_.size())) return {};
    return text_(records_[static_cast<std::size_t>(item)]).substr(0, static_cast<std::size_t>(max_length));
  }
  void MoveUp() override {
    if (movable_) PickList::MoveUp();
  }
  void MoveDown() override {
    if (movable_) PickList::MoveDown();
  }

 protected:
  void SwapItems(int first, int second) override {
    std::swap(records_[static_cast<std::size_t>(first)], records_[static_cast<std::size_t>(second)]);
  }

 private:
  std::vector<T>& records_;
  Text text_;
  bool movable_;
};

}  // namespace arbolet::ui
