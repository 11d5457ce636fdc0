#pragma once
// Hatching: a file of the node's own goes into a file echo. It is copied
// into the inbound directory with a TIC in hatch form (from and to the node
// itself, with the hatch password), and the next TIC run imports it like
// any file that arrived: into the echo's area and out to its downlinks.

#include <string>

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
std::string Hatch(const Config& config, const AreaBase& base, const HatchRecord& record,
                  const TicNameRandom& random);

// The HATCH batch mode: Hatch of the command line's record on the
// process-wide area base. A failure is written to standard error as well
// and raised to the batch guard. Returns false.
bool RunHatchMode(Config& config);

}  // namespace arbolet
