/*
 * Passes a script's lines to a replacement file, ending each with CR LF, and reports a failed
 * creation as text 950.
 */
#include "script/list_file.h"

#include "platform/replacement_file.h"
#include "shell/catalogue.h"
#include "text/error.h"

namespace arbolet {

ListFile::ListFile(std::string_view path) : path_(path) {
  try {
    file_ = std::make_unique<platform::ReplacementFile>(path);
  } catch (const IoError&) {
    throw Error(FormatText(950, {path}));
  }
}

// Defined here because destroying the unique_ptr needs the complete ReplacementFile, which the
// header only declares.
ListFile::~ListFile() = default;

void ListFile::WriteLine(std::string_view line) {
  file_->Write(line);
  file_->Write("\r\n");
}

void ListFile::Cancel() {
  WriteLine("");
  WriteLine(GetText(951));
}

void ListFile::Close() { file_->Commit(); }

}  // namespace arbolet
