#pragma once
// Hatching: a file of the node's own goes into a file echo. It is copied
// into the inbound directory with a TIC in hatch form (from and to the node
// itself, with the hatch password), and the next TIC run imports it like
// any file that arrived: into the echo's area and out to its downlinks.

#include <string>
#include <string_view>

#include "tic/tic_names.h"

namespace arbolet {

class AreaBase;
class Config;
struct HatchRecord;

// Logs catalogue text 403, copies the file into the inbound under its own
// name (never over a file there) and writes its TIC under a new name in the
// inbound: Area, File, CRC (of the copy), Replaces and Magic when given,
// Desc (the first description line) and LDesc (the others), Origin, From
// and To the primary address, Created "by Arbolet 2.20/[Linux]", Pw the
// hatch password. Logs text 405 (path, tag) and shows text 406 (the TIC).
// Returns the TIC's path.
//
// Raises Error with the reason, and leaves nothing in the inbound, when the
// hatch password or the inbound is not configured (1131), the echo is
// unknown (1132), the file is missing or no regular file (402), its name,
// Replaces or Magic is no safe name (1133), the copy fails or a file of
// that name is in the inbound already (404), or the TIC cannot be written.
//
// With a `mark` (a path), the hatch writes it, naming the copy, before the
// copy goes into the inbound and removes it once the TIC is there: a hatch
// killed in between leaves the mark for UndoInterruptedHatch.
std::string Hatch(const Config& config, const AreaBase& base, const HatchRecord& record,
                  const TicNameRandom& random, const std::string& mark = {});

// The hatch mark of the batch runs: the program's file of this extension.
inline constexpr std::string_view kHatchMarkExtension = ".Hat";

// Takes back a hatch that was killed before its TIC was in the inbound: when
// `mark` exists and no TIC in the inbound names the copy it names, the copy
// is deleted (catalogue text 1330 with its path, a warning); the
// half-written files of killed runs go from the inbound too, and the mark
// is removed. Nothing happens without the mark.
void UndoInterruptedHatch(const Config& config, const std::string& mark);

// The HATCH batch mode: Hatch of the command line's record on the
// process-wide area base. A failure is written to standard error as well
// and raised to the batch guard. Returns false.
bool RunHatchMode(Config& config);

}  // namespace arbolet
