#include "shell/catalogue.h"

#include <optional>

#include "platform/environment.h"
#include "platform/file_system.h"
#include "shell/resource_file.h"

namespace arbolet {

namespace {

// The one open resource file of the process.
std::optional<ResourceFile>& OpenFile() {
  static std::optional<ResourceFile> file;
  return file;
}

// The catalogue's fatal lines go to standard output, as the log may not be
// open yet, and the path that needed the text stops silently.
[[noreturn]] void Fatal(const std::string& line) {
  platform::WriteStandardOutput(line + "\n");
  throw Abort();
}

}  // namespace

void OpenCatalogue(std::string_view resource_path) {
  CloseCatalogue();
  std::string text;
  try {
    text = platform::ReadWholeFile(resource_path);
  } catch (const IoError&) {
    Fatal("! Fatal error: can't open resource file");
  }
  try {
    OpenFile().emplace(ResourceFile::Parse(text));
  } catch (const ResourceFileError& error) {
    Fatal("! Fatal error: bad resource file " + std::string(resource_path) + " (" +
          std::to_string(error.Line()) + "): " + error.Text());
  }
}

void CloseCatalogue() { OpenFile().reset(); }

bool CatalogueIsOpen() { return OpenFile().has_value(); }

const std::string& GetText(int number) {
  const std::string* text = OpenFile() ? OpenFile()->FindText(number) : nullptr;
  if (text == nullptr || text->empty())
    Fatal("Fatal error: no string resource, id=" + std::to_string(number));
  return *text;
}

std::string FormatText(int number, std::initializer_list<FormatArg> args) {
  return Format(GetText(number), args);
}

const std::string& GetResource(std::string_view name) {
  const std::string* layout = OpenFile() ? OpenFile()->FindLayout(name) : nullptr;
  if (layout == nullptr) Fatal("Fatal error: no resource, name=" + std::string(name));
  return *layout;
}

}  // namespace arbolet
