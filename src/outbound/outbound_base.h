#pragma once
// Where a link's files live in the mailer's outbound (the binkley-style
// outbound that binkd reads). Every file that concerns one link shares one
// base path: for a node, the net and node as eight hexadecimal digits
// ("00640014" for 9:100/20); for a point, the point as eight digits inside
// the node's point directory ("00640014.pnt/00000005"). Nodes of the
// primary address's zone are in the outbound directory itself; every other
// zone has a sibling directory named after the outbound and the zone as at
// least three hexadecimal digits ("outbound.001" for zone 1).
//
// Names this program creates for the mailer are lower case, as binkd writes
// its own ("00640014.clo", "00640014.bsy", "00640014.pnt/", "outbound.001/");
// existing ones are found in any letter case.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ftn/ftn_address.h"

namespace arbolet {

// The flow file extension of a link's flavour code: 0 hold "hlo", 1 normal
// "flo", 2 direct "dlo", 3 crash "clo", 4 immediate "ilo". Codes above 4 do
// not come out of the configuration; they are taken as hold, the flavour of
// a link line that names none.
std::string_view FlavourExtension(std::uint8_t flavour);

// The base path of `address` in the outbound directory `outbound` (the
// current directory when empty) of a node whose primary zone is
// `primary_zone`. An address in zone 0, or a node without a primary zone,
// counts as the primary zone. The zone directory and a point's directory are
// created when missing (existing ones are used whatever the letter case of
// their names); when that fails, raises Error with catalogue text 552
// formatted with the path.
std::string OutboundBase(std::string_view outbound, std::uint16_t primary_zone, const FtnAddress& address);

// The directories of the zones other than the primary one that exist beside
// `outbound`, as the file system names them. Raises IoError when the
// directory that holds `outbound` cannot be read.
std::vector<std::string> OtherZoneDirectories(std::string_view outbound);

// The names built on a base path.
std::string FlowFileName(std::string_view base, std::uint8_t flavour);
std::string BusyFlagName(std::string_view base);    // base + ".bsy"
std::string HoldingFileName(std::string_view base);  // base + ".hhh"

}  // namespace arbolet
