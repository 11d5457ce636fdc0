#pragma once
// One file echo: a tag under which files travel between the node and its
// links, the area that receives them, the links it is received from and sent
// to, the hooks run for arriving files and the echo's state. Echoes live in
// the area base, which owns them; an echo's Area points into the same base.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "config/config.h"
#include "config/file_area.h"
#include "ftn/ftn_address.h"

namespace arbolet {

// Orders addresses zone, net, node, point.
struct AddressLess {
  bool operator()(const FtnAddress& a, const FtnAddress& b) const { return Compare(a, b) < 0; }
};
using AddressSet = std::set<FtnAddress, AddressLess>;

// Bits of FileEcho::Paranoia.
enum ParanoiaFlag : std::uint32_t {
  kIgnoreReplaces = 1 << 0,
  kUseCRC = 1 << 1,
  kKeepDupes = 1 << 2,
};

enum class EchoState : std::uint8_t { kAwaiting = 0, kAlive = 1, kDown = 2 };

struct FileEcho {
  explicit FileEcho(std::string tag = {}) : EchoTag(std::move(tag)) {}

  std::string EchoTag;       // unique in the base (CompareNoCase)
  FileArea* Area = nullptr;  // the receiving area; null for none
  std::uint32_t Paranoia = 0;
  AddressSet Uplinks;
  AddressSet Downlinks;
  PatternCommandList Hooks;
  EchoState State = EchoState::kAwaiting;

  bool Has(ParanoiaFlag flag) const { return (Paranoia & flag) != 0; }
};

// The words of the file: "Awaiting", "Alive", "Down".
std::string_view EchoStateName(EchoState state);
// The state named by `word` (any letter case), or nothing.
std::optional<EchoState> EchoStateNamed(std::string_view word);

// The words of the file, in the order they are written.
struct ParanoiaWord {
  ParanoiaFlag Flag;
  std::string_view Word;
};
inline constexpr ParanoiaWord kParanoiaWords[] = {
    {kIgnoreReplaces, "IgnoreReplaces"},
    {kUseCRC, "UseCRC"},
    {kKeepDupes, "KeepDupes"},
};

}  // namespace arbolet
