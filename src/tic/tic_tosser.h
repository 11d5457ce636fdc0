#pragma once
// The TIC tosser: imports the files of file echoes that arrived in the
// inbound directory with their TICs. Each TIC is checked (sender, password,
// echo, file, CRC), its file moved into the echo's area with its
// description, or into the passthrough directory, and planned for the
// echo's downlinks; at the end of the run every link's files are queued in
// one change of its flow file, the echoes' hooks run, the description lists
// and the area control file are written back, and only then are the TICs
// deleted.
//
// So a run that is killed at any moment leaves every TIC whose work is not
// on disk in the inbound, and the next run finishes it: the journal
// (toss_journal.h) tells which files were moved already, which were
// forwarded, and which TICs for links were written but never queued.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "outbound/link_busy_flag.h"
#include "outbound/outbound.h"
#include "tic/tic_file.h"
#include "tic/tic_names.h"
#include "tic/toss_journal.h"

namespace arbolet {

class AreaBase;
class Config;
struct FileArea;
struct FileEcho;

class TicTosser {
 public:
  // Works on `config` and `base` (which must outlive it) and records its
  // work in `journal`. `random` draws the names of the TICs for links,
  // `retry` is how long queueing insists on a busy link.
  TicTosser(Config& config, AreaBase& base, TossJournal& journal, TicNameRandom random,
            BusyFlagRetry retry = {});
  ~TicTosser();
  TicTosser(const TicTosser&) = delete;
  TicTosser& operator=(const TicTosser&) = delete;

  // Imports one TIC up to the forwarding: logs catalogue text 1087, checks
  // it, puts its file in place with its description, replaced file, magic
  // name, and plans its receivers. A TIC that fails a check is rejected
  // (tic_reject.h); a TIC whose file has not arrived stays in the inbound
  // with a warning until it is a week old, and is rejected then. Every
  // failure is logged and the TIC stays where it is; nothing is raised but
  // Abort.
  void ProcessTic(const std::string& tic_path);

  // Ends the run: queues the planned files for every receiver, runs the
  // hooks, writes the changed description lists, the area control file
  // and the magic list, deletes the TICs whose work is complete, and ends
  // the journal. Failures are reported; the TICs they concern stay for the
  // next run.
  void Finish();

 private:
  struct Item;
  struct Queue;

  void Intake(const std::string& tic_path, const std::string& tic_name);
  [[noreturn]] void Reject(const std::string& tic_path, std::string_view reason) const;
  FileEcho* FindSendersEcho(const TicFile& tic, const std::string& tic_path, const struct Link*& link);
  void CheckNames(const TicFile& tic, const std::string& tic_path) const;
  std::uint32_t TicCrc(const std::string& tic_path) const;
  bool Recover(Item& item, const std::string& source);
  void Place(Item& item, const std::string& source);
  void AfterPlacing(Item& item);
  void Describe(FileArea& area, const TicFile& tic, const std::string& placed);
  void ApplyReplaces(FileArea& area, const TicFile& tic, const std::string& placed);
  void ApplyMagic(const std::string& magic, const std::string& placed);
  void PlanReceivers(Item& item);
  void SaveBaseNow();

  void RemoveOrphanTics();
  void Forward();
  void RunHooks();
  void WriteBack();
  void DeleteTics();

  Config& config_;
  AreaBase& base_;
  TossJournal& journal_;
  TicNameRandom random_;
  BusyFlagRetry retry_;
  std::vector<std::unique_ptr<Item>> items_;
  std::vector<FileArea*> changed_areas_;
  std::set<FileArea*> failed_areas_;
};

}  // namespace arbolet
