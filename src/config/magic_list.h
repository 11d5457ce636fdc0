#pragma once
// The magic-name list for file requests: request names that stand for files
// of the areas. The file, named by the configuration's MagicFiles, holds one
// record a line:
//
//   [@]NAME target
//
// the name (read in any case, held in upper case; "@" before it sets At),
// one or more blanks, and the target path as the rest of the line. Lines are
// prepared like configuration lines (";" starts a comment, a leading ";#" is
// dropped, outer blanks go); a line without a name or a target is skipped;
// a later line with a name already read replaces the earlier record. Written
// back, the file gets a four-line comment header and the records in name
// order, each as "@" when At is set, the name, one blank and the target.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace arbolet {

struct MagicRecord {
  std::string Name;    // upper case, without the "@"
  std::string Target;  // a file path
  bool At = false;     // the file's name started with "@"
};

class MagicList {
 public:
  // The records of a file's contents (lines ended by a line feed, a carriage
  // return before it dropped; lines are taken whole).
  static MagicList Parse(std::string_view contents);

  // The whole file: the header with `date_time` in its third line, then the
  // records, lines ended by carriage return and line feed.
  std::string Text(std::string_view date_time) const;

  // The record of that name (CompareNoCase), or null.
  MagicRecord* Find(std::string_view name);
  const MagicRecord* Find(std::string_view name) const;

  // Adds the record, or replaces the fields of the one with its name (which
  // keeps its place, so pointers to it stay good); sets Modified.
  MagicRecord& Put(MagicRecord record);

  // In CompareNoCase order of Name, one per name. Records are owned here and
  // never move.
  const std::vector<std::unique_ptr<MagicRecord>>& Records() const { return records_; }

  // Set by Put; the list is written back only when it is set.
  bool Modified = false;

 private:
  MagicRecord& Insert(MagicRecord record);

  std::vector<std::unique_ptr<MagicRecord>> records_;
};

}  // namespace arbolet
