#pragma once
// For the tests and the fuzz target of the description-list writer: what a
// list must still say after it was written and read back, as one text to
// compare. Comment entries that stand side by side are one comment when
// read (the reader cannot tell where one ended), so their lines are
// dumped together; an empty comment writes nothing and is left out.

#include <string>

#include "config/description_list.h"

namespace arbolet::testing_support {

// One line per entry: the name (or "#" for a comment), the counter when
// `with_counters`, then each description line in brackets.
inline std::string ListDump(const DescriptionList& list, bool with_counters) {
  std::string dump;
  bool comment_open = false;
  for (const auto& entry : list.All()) {
    if (entry->IsComment() && entry->Lines.empty()) continue;
    if (!entry->IsComment() || !comment_open) {
      if (!dump.empty()) dump += "\n";
      if (entry->IsComment())
        dump += "#";
      else
        dump += "name<" + entry->FileName + ">" +
                (with_counters ? " dlc<" + std::to_string(entry->DLC) + ">" : std::string());
    }
    comment_open = entry->IsComment();
    for (const std::string& line : entry->Lines) dump += " <" + line + ">";
  }
  return dump;
}

}  // namespace arbolet::testing_support
