#pragma once
// The lists a GEN run writes from the model, and the two steps that shape
// the model for them: the best-files area before the all-files list, and
// the cut down to the new files before the new-files list and reports.

#include <cstdint>
#include <functional>
#include <string_view>

#include "filebase/area_statistics.h"

namespace arbolet {

class AreaBase;
class ScriptOutput;

// Runs a list script into an output (RunScript with no message context).
using ListScriptRunner = std::function<void(std::string_view script, ScriptOutput& output)>;

// How a list carries its trailer: as its last lines, or, after a web page,
// inside an HTML comment, where it shows nothing and leaves the page valid
// (the trailer holds no "--" and no ">", which could end the comment).
enum class TrailerForm : std::uint8_t { kText, kHtmlComment };

// Writes the list file from the script and appends the trailer, whatever
// the script did. Raises Error 950 when the file cannot be created.
void BuildList(std::string_view list_file, std::string_view script, const ListScriptRunner& run,
               TrailerForm form = TrailerForm::kText);

// The directory list for file requests (FreqDirList): a header, then every
// directory of every area in order. Raises Error 950 when the file cannot be
// created.
void BuildDirectoryList(const AreaBase& base, std::string_view list_file);

// Appends the virtual area "The Best Files" with copies of the BestCount
// entries of the highest download counters; with UseDLC off reports text 374
// and adds nothing. Returns the statistics counted afterwards.
BaseStatistics MakeBestArea(AreaBase& base);

// Keeps only the new files: drops comments, missing files, Forget matches
// and files older than NewFilesAge days, then every virtual or empty area.
// Returns the statistics of what is left.
BaseStatistics SelectNewFiles(AreaBase& base);

}  // namespace arbolet
