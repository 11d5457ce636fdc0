#pragma once
// A flow file of the mailer's outbound, or a holding file, in memory: the
// paths queued for one link and flavour, one a line. A line may start with
// "^" (the mailer deletes the file once it is sent) or "#" (it truncates the
// file); binkd also marks a line it has sent with "~" and takes every other
// line as a file name. This program writes only lines without prefix and
// "^" lines.
//
// On disk the lines end in CR LF; reading accepts a lone LF. Lines are never
// cut at any length: a cut path would send the wrong file. The paths are in
// the system's character set, since the mailer opens them as they stand: the
// lines added here are converted from CP866, and a line read from the file
// is held as the file holds it, so that another program's line is written
// back unchanged.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace arbolet {

class FlowFile {
 public:
  // The non-empty lines of the file; an empty list when no file of that
  // name exists in any letter case. Raises IoError when it cannot be read.
  static FlowFile Read(std::string_view path);

  // Appends a line given in CP866 (a path, perhaps after "^"), in the
  // system's character set. An equal line already in the list (compared in
  // CP866 without regard to letter case) is removed first, with catalogue
  // text 1056 in the log file; when the line that followed it names a .tic
  // file, that TIC is outdated: catalogue text 1057 goes to the log file, its
  // line is removed too, and the file it names is deleted once the list is
  // written (a run that ends before must not leave the flow file naming a
  // TIC that is gone). So a file queued
  // again is sent once, with only its newest TIC. Raises Error when the line
  // has no form in the system's character set (the mailer could never open
  // such a file); the list is then unchanged.
  void Add(std::string_view line);

  // Replaces the whole file with the lines (never truncating the old one in
  // place). Raises IoError when it cannot be written; the old file is then
  // unchanged.
  void Write(std::string_view path) const;

  // The lines as the file holds them, in the system's character set.
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  // The CP866 upper-case form of a line as the file holds it; nothing when
  // it has no CP866 form.
  static std::optional<std::string> FoldedLine(std::string_view system_line);
  void Forget(const std::string& system_line);

  std::vector<std::string> lines_;
  std::vector<std::string> outdated_;  // TICs to delete after Write
  // How many lines there are of each folded form, once Add first needs it.
  std::unordered_map<std::string, int> folded_;
  bool indexed_ = false;
};

// The path a flow line names: the line without a leading "#" or "^".
std::string_view FlowLinePath(std::string_view line);

// The CP866 form of the path that a flow line of the file names, or nothing
// when the name has no CP866 form (so it is none of this program's files).
std::optional<std::string> FlowLineFile(std::string_view line);

// The non-empty lines of flow-file bytes, CR LF or LF ended.
std::vector<std::string> SplitFlowLines(std::string_view bytes);

// Appends the whole holding file to the end of the flow file (creating it
// when missing) as one replacement of the flow file, so a failure leaves both
// files as they were. A flow file whose last line has no line end gets one
// first, so that its last line and the first held one stay two lines.
// Failures are logged at warning level: catalogue text 1066 (the holding
// file cannot be read), 1067 (the flow file cannot be read or created), 1068
// (it cannot be written), each formatted with the path concerned. True only
// when the complete copy is in place.
bool AppendHoldingFile(std::string_view holding_path, std::string_view flow_path);

}  // namespace arbolet
