#pragma once
// Where a link's files live in the mailer's outbound directory (the Bink
// style outbound that binkd reads). Every file that concerns one link shares
// one base path: for a node, the net and node as eight hexadecimal digits
// ("00640014" for 9:100/20); for a point, the point as eight digits inside
// the node's point directory ("00640014.pnt/00000005"). The zone takes no
// part: all zones share one outbound directory.
//
// Names this program creates for the mailer are lower case, as binkd writes
// its own ("00640014.clo", "00640014.bsy", "00640014.pnt/"); existing ones
// are found in any letter case.

#include <cstdint>
#include <string>
#include <string_view>

#include "ftn/ftn_address.h"

namespace arbolet {

// The flow file extension of a link's flavour code: 0 hold "hlo", 1 normal
// "flo", 2 direct "dlo", 3 crash "clo", 4 immediate "ilo". Codes above 4 do
// not come out of the configuration; they are taken as hold, the flavour of
// a link line that names none.
std::string_view FlavourExtension(std::uint8_t flavour);

// The base path of `address` in the directory `outbound` (the current
// directory when empty). For a point its directory is created when missing
// (an existing one is used whatever the letter case of its name); when that
// fails, raises Error with catalogue text 552 formatted with its path.
std::string OutboundBase(std::string_view outbound, const FtnAddress& address);

// The names built on a base path.
std::string FlowFileName(std::string_view base, std::uint8_t flavour);
std::string BusyFlagName(std::string_view base);    // base + ".bsy"
std::string HoldingFileName(std::string_view base);  // base + ".hhh"

}  // namespace arbolet
