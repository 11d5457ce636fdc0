// Fuzzes the description-list reader against the writer. The first byte of
// an input picks the layout (Formatting, UseDLC, AlignDLC, FileNameApi), the
// rest is a list file. The list is read as ReadList reads it (up to a line
// with an unclosed quote, whose error ends the reading), written, and read
// back: the entries read back must be the list as the writer left it (it
// cuts lines that do not fit and leaves out names no line can hold), no
// written line may be longer than the 255 characters the reader takes, the
// text must read without error, and written once more it must give the
// same bytes. On the way nothing may read or write out of bounds.
//
// Built with ARBOLET_FUZZ and run by scripts/fuzz.sh, with the catalogue in
// its program directory (ARBOLET_HOME).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "home_catalogue.h"
#include "config/config.h"
#include "config/description_list.h"
#include "filebase/description_list_reader.h"
#include "filebase/description_list_writer.h"
#include "filebase/file_entry_operations.h"
#include "filebase/list_round_trip_check.h"
#include "shell/catalogue.h"

namespace {

using namespace arbolet;

void Fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "%s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// Reads as ReadList does: the entries up to a bad line, each tidied.
DescriptionList Read(std::string_view contents, bool* stopped) {
  DescriptionList list;
  try {
    ReadDescriptionList(contents, list);
  } catch (const ListQuoteError&) {
    if (stopped) *stopped = true;
  }
  for (const auto& entry : list.All()) Tidy(*entry);
  return list;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::OpenHomeCatalogue();
  static Config config;
  SetCurrentConfig(&config);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Config& config = *CurrentConfig();
  const std::uint8_t mode = data[0];
  config.Formatting = static_cast<std::uint8_t>(mode % 3);
  config.UseDLC = (mode & 0x04) != 0;
  config.AlignDLC = (mode & 0x08) != 0;
  config.FileNameApi = (mode & 0x10) != 0 ? 2 : 0;
  const std::string_view contents(reinterpret_cast<const char*>(data + 1), size - 1);

  DescriptionList list = Read(contents, nullptr);
  const std::string written = DescriptionListText(list);
  for (std::size_t start = 0; start < written.size();) {
    const std::size_t end = written.find("\r\n", start);
    if (end == std::string::npos) Fail("a written line without CR LF", written.substr(start));
    if (end - start > 255)
      Fail("a written line longer than 255 characters", written.substr(start, end - start));
    start = end + 2;
  }
  bool stopped = false;
  DescriptionList again = Read(written, &stopped);
  if (stopped) Fail("the written list does not read back", written);
  const std::string expected = testing_support::ListDump(list, config.UseDLC);
  const std::string got = testing_support::ListDump(again, config.UseDLC);
  if (got != expected)
    Fail("entries read back differ", expected + "\n----\n" + got + "\n----\n" + written);
  if (DescriptionListText(again) != written) Fail("written again, the list changes", written);
  return 0;
}
