// Fuzzes melodex's reading of an MPEG file with arbitrary bytes behind an
// ID3v2 header: the tag walk, its text decoders, the frame search behind it
// and the description made of it all. Whatever the bytes say, the reader
// must stay inside them (the sanitizers watch), read nothing past the end of
// the file (the stand-in file aborts), and the description must hold two or
// three lines of at most 255 bytes with no control byte in any of them.
//
// The input is the file from its first byte; when it does not open with
// "ID3", a header is put in front of it (version and flags from its first
// bytes) so that most runs go through the tag walk. Seeds: MP3s made by lame
// with --add-id3v2 and --id3v2-only. Built with ARBOLET_FUZZ and run by
// scripts/fuzz.sh.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "melodex/mpeg_description.h"
#include "melodex/mpeg_info.h"

namespace {

class BytesFile : public arbolet::melodex::InputFile {
 public:
  explicit BytesFile(std::string bytes) : bytes_(std::move(bytes)) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  std::string ReadAt(std::uint64_t offset, std::size_t count) override {
    if (offset > bytes_.size()) std::abort();  // the reader seeks past the end
    return bytes_.substr(static_cast<std::size_t>(offset), count);
  }

 private:
  std::string bytes_;
};

std::string FileOf(std::string_view data) {
  if (data.starts_with("ID3") || data.size() < 3) return std::string(data);
  // version, flags, then a size that covers the rest of the input
  const std::size_t rest = data.size() - 2;
  std::string file = "ID3";
  file += static_cast<char>(2 + static_cast<unsigned char>(data[0]) % 3);
  file += '\0';
  file += data[1];
  for (int shift = 21; shift >= 0; shift -= 7) file += static_cast<char>(rest >> shift & 0x7F);
  file.append(data.substr(2));
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  BytesFile file(FileOf(std::string_view(reinterpret_cast<const char*>(data), size)));
  const arbolet::melodex::MpegInfo info = arbolet::melodex::ReadMpegInfo(file);
  if (!arbolet::melodex::HasFrameSync(info)) return 0;
  const std::vector<std::string> lines = arbolet::melodex::MpegDescription(info);
  if (lines.size() < 2 || lines.size() > 3) std::abort();
  for (const std::string& line : lines) {
    if (line.size() > 255) std::abort();
    for (const char c : line)
      if (static_cast<unsigned char>(c) < 32 || c == 127) std::abort();
  }
  return 0;
}
