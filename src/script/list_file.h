#pragma once
// The sink of a list script: the lines go to a text file (CP866, CR LF),
// which replaces the old list only when it is closed complete, so a reader
// never meets a list half written.

#include <memory>
#include <string>
#include <string_view>

#include "shell/script_output.h"

namespace arbolet {

namespace platform {
class ReplacementFile;
}

class ListFile : public ScriptOutput {
 public:
  // Starts the new list file; raises Error with catalogue text 950 and the
  // file's name when it cannot be created.
  explicit ListFile(std::string_view path);
  ~ListFile() override;
  ListFile(const ListFile&) = delete;
  ListFile& operator=(const ListFile&) = delete;

  void WriteLine(std::string_view line) override;
  // A script that cancels itself leaves an empty line and the note that it
  // did so.
  void Cancel() override;
  // Puts the complete list in place of the old one (IoError on failure).
  void Close();

 private:
  std::unique_ptr<platform::ReplacementFile> file_;
  std::string path_;
};

}  // namespace arbolet
