// HA. The archive header: "HA" and the number of entries (2). Each entry:
//   0 type   1 packed size (4)   5 unpacked size (4)   9 CRC (4)
//   13 time (4, seconds since 1970)   17 path, zero-terminated, its parts
//   separated by FF; then the name, zero-terminated; then 3 bytes of machine
//   information. The packed data follows.

#include <algorithm>
#include <string>
#include <string_view>

#include "filebase/archive_walkers.h"
#include "shell/time_helpers.h"

namespace arbolet {
namespace {

constexpr std::uint64_t kFixedPart = 17;
constexpr std::uint64_t kMachineInformation = 3;
// Path and name are each held to this many characters; the rest of a longer
// one is skipped, not refused.
constexpr std::size_t kPartLimit = 79;

}  // namespace

void WalkHa(const ByteReader& file, std::uint64_t start, EntryReporter& reporter) {
  const std::uint16_t count = file.U16(start + 2);
  std::uint64_t at = start + 4;
  for (std::uint16_t i = 0; i < count; ++i) {
    const ByteReader fixed(file.Bytes(at, kFixedPart + 1));
    const std::uint64_t path_at = at + kFixedPart;
    const std::string_view stored_path = file.ZeroTerminated(path_at, file.Size());
    const std::uint64_t name_at = path_at + stored_path.size() + 1;
    const std::string_view name = file.ZeroTerminated(name_at, file.Size());
    const std::uint64_t data_at = name_at + name.size() + 1 + kMachineInformation;
    file.Bytes(data_at - kMachineInformation, kMachineInformation);
    std::string path(stored_path.substr(0, kPartLimit));
    std::replace(path.begin(), path.end(), '\xff', '\\');
    const std::uint32_t packed_size = fixed.U32(1);
    reporter.Report(Encryption::kPlain, {path, name.substr(0, kPartLimit)},
                    SecondsToFileTime(fixed.U32(13)), fixed.U32(5), packed_size);
    MoveOn(at, data_at + packed_size);
  }
}

}  // namespace arbolet
