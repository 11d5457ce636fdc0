/*
 * Maps message files read-only and turns each kind of failure into an IoError that names the file
 * in quotes.
 */
#include "ftn/message_file.h"

namespace arbolet {

namespace {

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

}  // namespace

platform::MappedFile MapMessageFile(std::string_view file_name) {
  platform::MappedFile file;
  switch (file.Open(file_name)) {
    case platform::MappedFile::Failure::kOpen:
      throw IoError("MsgAPI: error opening file " + Quoted(file_name));
    case platform::MappedFile::Failure::kMap:
      throw IoError("MsgAPI: CreateFileMapping error, file " + Quoted(file_name));
    case platform::MappedFile::Failure::kNone:
      break;
  }
  // Both failures throw above, so a file returned here was opened and mapped.
  return file;
}

IoError CannotCreateMessageFile(std::string_view file_name) {
  return IoError("MsgAPI: could not create " + Quoted(file_name));
}

}  // namespace arbolet
