#pragma once
// MSGID texts for the messages this node writes: the origin address, a blank
// and 8 upper-case hexadecimal digits ("9:100/20 1A2B3C4D").

#include <string>

#include "ftn/ftn_address.h"

namespace arbolet {

// The digits are the CRC-32 of the current date and time (with the
// millisecond tick) and a pseudo-random number, so that messages written in
// the same second still differ.
std::string NewMsgId(const FtnAddress& address);

}  // namespace arbolet
