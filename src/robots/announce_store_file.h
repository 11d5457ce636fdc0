#pragma once
// Reading and writing the announcement store file (layout:
// robots/announce_store_format.h). Both work on the whole file's bytes; the
// caller opens, replaces and reports.

#include <string>
#include <string_view>

#include "robots/announce_store.h"

namespace arbolet {

// The store that `bytes` hold, not Modified: of version 4, or of version 3,
// whose names of 12 characters come marked as Cut. The bytes are read
// through one bounds-checked reader, so a damaged file or one from another
// system never reads past its end. Raises Error with catalogue text 350 when
// the signature differs (a file shorter than the signature included), with
// text 351 and the version when the version is neither, and MalformedData
// (filebase/byte_reader.h) with the offset when the file ends before its
// records do, or its Count is negative or above its Limit, or a version-3
// name is longer than 12 characters, or a record has flags unknown here.
// Records are taken in key order whatever order the file has; a record whose
// key came before is dropped.
AnnounceStore ReadAnnounceStore(std::string_view bytes);

// The file's bytes for `store`, of version 4. A date that 32 bits cannot hold (after
// 2038-01-19 03:14:07) is written as that last moment, so a file dated later
// stays "in the future" instead of wrapping to 1901 and being purged and
// announced again on every run.
std::string WriteAnnounceStore(const AnnounceStore& store);

}  // namespace arbolet
