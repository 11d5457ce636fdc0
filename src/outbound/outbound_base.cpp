#include "outbound/outbound_base.h"

#include <array>

#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/path_helpers.h"
#include "shell/text_helpers.h"
#include "text/case_table.h"
#include "text/error.h"

namespace arbolet {
namespace {

constexpr std::array<std::string_view, 5> kFlavourExtensions = {"hlo", "flo", "dlo", "clo", "ilo"};

// Lower-case hexadecimal digits, at least `digits` of them, as binkd names
// its files and zone directories.
std::string Hex(std::uint32_t value, std::size_t digits) { return HexText(value, digits, HexLetters::kLower); }

bool IsHexDigits(std::string_view text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

// The directory, created when no directory of that name exists in any
// letter case.
std::string ExistingOrNewDirectory(const std::string& wanted) {
  if (const auto existing = platform::ResolveExisting(wanted); existing && platform::DirectoryExists(*existing))
    return *existing;
  if (!platform::CreateDirectory(wanted)) throw Error(FormatText(552, {wanted}));
  return wanted;
}

// The outbound directory as a name that a zone's extension can follow:
// without trailing separators, and the current directory for an empty one.
std::string OutboundName(std::string_view outbound) {
  std::string name = outbound.empty() ? platform::CurrentDirectory() : std::string(outbound);
  while (name.size() > 1 && name.back() == platform::kSeparator) name.pop_back();
  return name;
}

// Where the flow files of `zone` are.
std::string ZoneDirectory(std::string_view outbound, std::uint16_t primary_zone, std::uint16_t zone) {
  if (zone == 0 || primary_zone == 0 || zone == primary_zone) return std::string(outbound);
  return ExistingOrNewDirectory(OutboundName(outbound) + "." + Hex(zone, 3));
}

}  // namespace

std::string_view FlavourExtension(std::uint8_t flavour) {
  return flavour < kFlavourExtensions.size() ? kFlavourExtensions[flavour] : kFlavourExtensions[0];
}

std::string OutboundBase(std::string_view outbound, std::uint16_t primary_zone, const FtnAddress& address) {
  const std::string node_base =
      AddSeparator(ZoneDirectory(outbound, primary_zone, address.Zone)) + Hex(address.Net, 4) + Hex(address.Node, 4);
  if (address.Point == 0) return node_base;
  return AddSeparator(ExistingOrNewDirectory(node_base + ".pnt")) + Hex(address.Point, 8);
}

std::vector<std::string> OtherZoneDirectories(std::string_view outbound) {
  const std::string name = OutboundName(outbound);
  const std::size_t separator = name.rfind(platform::kSeparator);
  // The directory that holds the outbound, as a prefix of the paths made.
  const std::string parent = separator == std::string::npos ? "" : name.substr(0, separator + 1);
  const std::string prefix = name.substr(parent.size()) + ".";
  std::vector<std::string> zones;
  for (const platform::FileInfo& entry :
       platform::ListDirectory(parent.empty() ? "." : parent, platform::Entries::kFilesAndDirectories)) {
    if (!entry.IsDirectory() || entry.Name.size() < prefix.size() + 3) continue;
    const std::string_view name_part(entry.Name);
    if (SameText(name_part.substr(0, prefix.size()), prefix) && IsHexDigits(name_part.substr(prefix.size())))
      zones.push_back(parent + entry.Name);
  }
  return zones;
}

std::string FlowFileName(std::string_view base, std::uint8_t flavour) {
  return std::string(base) + "." + std::string(FlavourExtension(flavour));
}

std::string BusyFlagName(std::string_view base) { return std::string(base) + ".bsy"; }

std::string HoldingFileName(std::string_view base) { return std::string(base) + ".hhh"; }

}  // namespace arbolet
