#pragma once
// The list of the area base's file echoes, by tag, in the base's order
// (the echoes are kept sorted by tag, so they are not moved here).

#include <memory>
#include <vector>

#include "config/file_echo.h"
#include "ui/pick_list.h"

namespace arbolet::ui {

using EchoCollection = std::vector<std::unique_ptr<FileEcho>>;

class EchoList : public PickList {
 public:
  explicit EchoList(const EchoCollection& echoes);

  // Shows the collection again after it changed under the list, with the
  // item focused (kept inside the collection).
  void Refresh(int focused);
  // The focused echo, or null when the list is empty.
  FileEcho* FocusedEcho() const;

  std::string GetText(int item, int max_length) const override;
  void MoveUp() override {}
  void MoveDown() override {}

 private:
  const EchoCollection* echoes_;
};

}  // namespace arbolet::ui
