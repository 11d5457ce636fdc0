/*
 * Reads a file whole; only an IoError becomes the catalogue message, other exceptions pass
 * through.
 */
#include "filebase/import_source.h"

#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "text/error.h"

namespace arbolet {

std::string ReadImportSource(std::string_view path) {
  try {
    return platform::ReadWholeFile(path);
  } catch (const IoError&) {
    throw Error(FormatText(402, {path}));
  }
}

}  // namespace arbolet
