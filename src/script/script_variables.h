#pragma once
// The variables through which a script sees the program, the message it
// answers and the current area and file entry. They are ordinary variables
// of the script's symbol table: the runtime creates, fills and removes them,
// and a script may assign to them until the next fill overwrites that.
// Program variables exist from the start, message variables when the caller
// passes a message context, area variables while an AreaLoop runs and file
// variables while a FileLoop runs. With the script trace on, every create,
// fill and removal is bracketed by its catalogue texts at level 0.

#include <cstddef>
#include <cstdint>

#include "config/config.h"
#include "config/file_area.h"
#include "config/file_entry.h"
#include "filebase/area_statistics.h"
#include "script/symbol_table.h"

namespace arbolet {

class ScriptVariables {
 public:
  // The table must outlive this object.
  ScriptVariables(SymbolTable& symbols, bool trace) : symbols_(symbols), trace_(trace) {}

  // SoftName, SoftVer, Platform, PrimaryAddr, Today (the day of `today`, a
  // file time), Age, TotalFiles and TotalBytes.
  void CreateProgramVariables(const Config& config, const BaseStatistics& statistics,
                              std::uint32_t today);
  // FirstName, LastName, Subj and OrigAddr from the request.
  void CreateMessageVariables(const PostRequest& request);

  // Each Create raises the symbol table's error when a name is taken; the
  // variables created before it stay.
  void CreateAreaVariables();
  // `index` counts from 0. Raises Error with catalogue text 805 for an area
  // that is not virtual and has no directory.
  void FillAreaVariables(const FileArea& area, std::size_t index, const BaseStatistics& statistics);
  void RemoveAreaVariables();

  void CreateFileVariables();
  // `index` counts from 0.
  void FillFileVariables(const FileEntry& entry, std::size_t index);
  // FD_Lines and TextWidth alone, for an entry whose lines were rewrapped.
  void FillDescriptionShape(const FileEntry& entry);
  void RemoveFileVariables();

  bool HaveAreaVariables() const { return area_[0] != nullptr; }
  bool HaveFileVariables() const { return file_[0] != nullptr; }

  static constexpr std::size_t kAreaVariableCount = 11;
  static constexpr std::size_t kFileVariableCount = 13;

 private:
  void Trace(int text) const;

  SymbolTable& symbols_;
  bool trace_;
  Symbol* area_[kAreaVariableCount] = {};
  Symbol* file_[kFileVariableCount] = {};
};

// The whole number a script sees for a count or size: the value, or the
// largest 32-bit number when it does not fit.
std::int32_t ScriptInteger(std::uint64_t number);

}  // namespace arbolet
