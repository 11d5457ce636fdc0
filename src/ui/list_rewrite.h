#pragma once
// Rewriting every description list of the area base in a new form: the lists
// are read in the form they are in, the configuration then changes, and
// each list is written in the new one. A list that did not load whole (a
// line that opens a quote and never closes it stops the reader; a file that
// cannot be read gives nothing) is never written, since it would lose what
// the reader did not take: it is named in a warning and stays on disk as it
// is, and the other lists are rewritten.

#include <set>

#include "config/area_base.h"

namespace arbolet::ui {

class ListRewrite {
 public:
  // Reads every area's list, under the status box.
  void ReadAll(AreaBase& base);
  // Writes the lists that loaded whole (nothing under ReadOnly); each one
  // that did not is logged with catalogue text 1318 and its file at level 4,
  // and a list that cannot be written is reported and the others still
  // written. The log window opens when the log has warnings.
  void WriteAll();

  bool Skipped(const FileArea& area) const { return skipped_.count(&area) != 0; }

 private:
  AreaBase* base_ = nullptr;
  std::set<const FileArea*> skipped_;
};

}  // namespace arbolet::ui
