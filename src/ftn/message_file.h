#pragma once
// Opening the files that packets and stored messages live in, with the
// error texts both report.

#include <string>
#include <string_view>

#include "platform/mapped_file.h"
#include "text/error.h"

namespace arbolet {

// The file mapped read-only. Raises IoError "MsgAPI: error opening file
// "<name>"" or, for a file that cannot be mapped (an empty one included),
// "MsgAPI: CreateFileMapping error, file "<name>"".
platform::MappedFile MapMessageFile(std::string_view file_name);

// The IoError for a file that cannot be written: "MsgAPI: could not create
// "<name>"".
IoError CannotCreateMessageFile(std::string_view file_name);

}  // namespace arbolet
