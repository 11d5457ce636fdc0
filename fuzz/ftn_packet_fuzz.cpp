// Fuzzes the packet reader with arbitrary files. Whatever the bytes say, the
// reader must stay inside them and end every failure with its one report;
// a packet it read must save and read back without an error, and after one
// round of normalisation (kludges that say what the header cannot, such as
// an INTL in echomail, are dropped on saving; soft line feeds after a CR
// go) a save and read give the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ftn/packet.h"

namespace {

struct Reading {
  std::size_t count = 0;
  int reports = 0;
  std::string saved;
};

Reading ReadAndSave(std::string_view bytes) {
  Reading reading;
  arbolet::Packet packet;
  packet.Read(bytes, [&](std::string_view text) {
    if (text.rfind("MsgAPI: error reading PKT: ", 0) != 0) std::abort();
    ++reading.reports;
  });
  if (packet.Modified()) std::abort();
  reading.count = packet.Count();
  reading.saved = packet.Serialize();
  return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Reading first = ReadAndSave(std::string_view(reinterpret_cast<const char*>(data), size));
  if (first.reports > 1) std::abort();
  const Reading second = ReadAndSave(first.saved);
  if (second.reports != 0 || second.count != first.count) std::abort();
  const Reading third = ReadAndSave(second.saved);
  if (third.reports != 0 || third.saved != second.saved) std::abort();
  return 0;
}
