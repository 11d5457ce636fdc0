// Fuzzes the TIC reader against the writer. The first byte of an input picks
// the node the TIC is written for (a link, or the node itself, which gives
// the hatch form when the TIC says it is the node's own), the rest is a TIC
// file. Whatever the bytes say, the reader must stay inside them and fail,
// if at all, only with the conversion error of an address or a size. What it
// read is written and read back; after one round, which drops what no line
// can carry (control characters become blanks, a name cut to nothing reads
// back as unset), a TIC written and read again must give the same record,
// its Path lines grown by this node's one. No written line may hold a
// control character but the tab, and the text must read without a warning.
//
// Built with ARBOLET_FUZZ and run by scripts/fuzz.sh; it needs no catalogue
// (warnings are counted, not logged).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.h"
#include "text/error.h"
#include "tic/tic_file.h"

namespace {

using namespace arbolet;

const FtnAddress kPrimary{2, 5020, 1, 0};
const FtnAddress kLink{2, 5020, 2, 0};

void Fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "%s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

const Config& TheConfig() {
  static const Config config = [] {
    Config c;
    c.PrimaryAddr = kPrimary;
    c.UTC = -4;
    c.HatchPw = "HatchPw";
    c.AddLink({kLink, 0, kCrash, "LinkPw"});
    return c;
  }();
  return config;
}

// The first field in which the records differ, or null.
const char* DifferingField(const TicFile& a, const TicFile& b) {
  const struct {
    const char* Name;
    bool Same;
  } fields[] = {
      {"Area", a.Area == b.Area},         {"AreaDesc", a.AreaDesc == b.AreaDesc},
      {"File", a.File == b.File},         {"FullName", a.FullName == b.FullName},
      {"Crc", a.Crc == b.Crc},            {"Magic", a.Magic == b.Magic},
      {"Replaces", a.Replaces == b.Replaces}, {"Desc", a.Desc == b.Desc},
      {"LDesc", a.LDesc == b.LDesc},      {"Size", a.Size == b.Size},
      {"Date", a.Date == b.Date},         {"Release", a.Release == b.Release},
      {"Author", a.Author == b.Author},   {"Source", a.Source == b.Source},
      {"App", a.App == b.App},            {"Origin", a.Origin == b.Origin},
      {"From", a.From == b.From},         {"To", a.To == b.To},
      {"Created", a.Created == b.Created}, {"SeenBy", a.SeenBy == b.SeenBy},
      {"Pw", a.Pw == b.Pw},
  };
  for (const auto& field : fields)
    if (!field.Same) return field.Name;
  return nullptr;
}

// Writes the TIC for `dest` and reads it back, which must work silently.
TicFile RoundTrip(const TicFile& tic, const FtnAddress& dest, std::string* text_out) {
  const std::string text = TicText(tic, TheConfig(), dest);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) Fail("a written line without its line end", text);
    for (std::size_t i = start; i < end; ++i)
      if (static_cast<unsigned char>(text[i]) < 0x20 && text[i] != '\t') Fail("a control character written", text);
    start = end + 2;
  }
  int warnings = 0;
  TicFile back;
  try {
    back = ParseTic(text, kPrimary, [&warnings](int, std::string_view) { ++warnings; });
  } catch (const Error& e) {
    Fail(("a written TIC does not read: " + e.Text()).c_str(), text);
  }
  if (warnings != 0) Fail("a written TIC reads with warnings", text);
  back.Stamp = tic.Stamp;
  if (text_out) *text_out = text;
  return back;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetBaseAddress(kPrimary);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const FtnAddress dest = data[0] & 1 ? kPrimary : kLink;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  TicFile first;
  try {
    first = ParseTic(bytes, kPrimary, [](int text, std::string_view) {
      if (text != 1050 && text != 1051) std::abort();
    });
  } catch (const ConvertError&) {
    return 0;  // a bad address or size: the tosser leaves such a TIC alone
  } catch (const Error& e) {
    Fail(("an error other than a conversion error: " + e.Text()).c_str(), bytes);
  }
  first.Stamp = 1000000000 + static_cast<std::int64_t>(size) * 86399;
  const TicFile second = RoundTrip(first, dest, nullptr);
  std::string text;
  const TicFile third = RoundTrip(second, dest, &text);
  // A link gets its own password, whatever the TIC said.
  if (dest == kLink && !text.ends_with("\r\nPw LinkPw\r\n")) Fail("another password written for a link", text);
  if (const char* field = DifferingField(second, third))
    Fail((std::string("a TIC written and read again changed its ") + field + "; it was written as").c_str(),
         TicText(first, TheConfig(), dest) + "\nand again as\n" + text);
  const bool hatch = dest == kPrimary && second.From == dest && second.Pw == TheConfig().HatchPw;
  std::vector<std::string> grown = second.PathLines;
  if (!hatch) grown.push_back(OwnPathLine(kPrimary, second.Stamp, TheConfig().UTC));
  if (third.PathLines != (hatch ? std::vector<std::string>{} : grown)) Fail("the Path lines changed", text);
  return 0;
}
