#pragma once
// The journal of a TIC run: what the run has done to the files of TICs that
// are still in the inbound directory. A run keeps every TIC until its file
// is in place, described in a description list on disk and queued for every
// receiver; so a run that is killed leaves its TICs behind, and the next run
// imports them again. The journal tells that run which of them had their
// file moved already (the inbound no longer holds it, the area does), which
// were forwarded, and which TIC files it wrote for links without queueing
// them yet.
//
// The file, in the program directory, holds one record a line, fields
// separated by tabs, lines ended by CR LF:
//
//   PLACE <TIC name> <TIC CRC> <path the file is moved to> <path after its
//         renaming to FullName>     written before the file is moved
//   DONE  <TIC name> <TIC CRC>      the file was forwarded and its hook run
//   OUT   <TIC path>                a TIC for a link is about to be written
//
// A TIC is known by its name and the CRC-32 of its bytes, so a new TIC
// that happens to get the name of an old one is not taken for it. A line
// cut short by the end of a killed run is no record and is skipped.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace arbolet {

class TossJournal {
 public:
  struct Placement {
    std::string TicName;
    std::uint32_t TicCrc = 0;
    std::string Target;
    std::string Final;
    bool Done = false;
  };

  // Reads what an earlier run left at `path` (nothing when there is no
  // such file). Raises IoError when it exists and cannot be read.
  explicit TossJournal(std::string path);
  ~TossJournal();
  TossJournal(const TossJournal&) = delete;
  TossJournal& operator=(const TossJournal&) = delete;

  // True when an earlier run left records: it was interrupted.
  bool Inherited() const { return inherited_; }
  // The placement of that TIC, or null.
  const Placement* Find(std::string_view tic_name, std::uint32_t tic_crc) const;
  // The TICs for links that an earlier run wrote, in their order.
  const std::vector<std::string>& ForwardedTics() const { return forwarded_; }

  // Each appends one record (the file is created on the first). A
  // placement reaches the file before the call returns (a killed run
  // cannot lose it); raises IoError when it cannot be written.
  void RecordPlacement(const Placement& placement);
  void RecordDone(std::string_view tic_name, std::uint32_t tic_crc);
  void RecordForwardedTic(std::string_view tic_path);

  // Ends the journal: the placements for which `keep` is true are written
  // to a new journal that replaces the old one (marked done as recorded);
  // without any, the journal is deleted. Raises IoError when that fails.
  void Close(const std::function<bool(const Placement&)>& keep);

 private:
  void Append(const std::string& record);
  Placement* FindMutable(std::string_view tic_name, std::uint32_t tic_crc);

  std::string path_;
  bool inherited_ = false;
  std::vector<Placement> placements_;
  std::vector<std::string> forwarded_;
  int descriptor_ = -1;
};

}  // namespace arbolet
