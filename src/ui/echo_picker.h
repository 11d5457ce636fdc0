#pragma once
// The echo picker (resource "SELECT_ECHO"): the sysop picks one file echo
// of the area base, for instance the echo a file is hatched into.

#include <memory>
#include <string>
#include <vector>

#include "config/area_base.h"
#include "tui/program.h"
#include "ui/pick_list.h"

namespace arbolet::ui {

// A list of the base's echoes by EchoTag, in the base's order. Its data
// record is a pointer-sized reference to the echo collection followed by
// the focused index (32 bits). A picker never reorders the echoes.
class EchoPickList : public PickList {
 public:
  using Echoes = std::vector<std::unique_ptr<FileEcho>>;

  explicit EchoPickList(const Echoes* echoes);

  std::string GetText(int item, int max_length) const override;
  void MoveUp() override {}
  void MoveDown() override {}
  std::size_t DataSize() const override { return sizeof(void*) + 4; }
  void GetData(tui::Record record) const override;
  void SetData(tui::ConstRecord record) override;

 private:
  const Echoes* echoes_;
};

// Loads "SELECT_ECHO" (help context 1014) and runs it on the base's echoes
// with `current` focused (the first when null). The echo chosen with OK,
// or null.
FileEcho* PickEcho(tui::Program& program, const AreaBase& base, const FileEcho* current);

}  // namespace arbolet::ui
