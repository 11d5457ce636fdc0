#include "outbound/outbound_base.h"

#include <array>

#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/path_helpers.h"
#include "text/error.h"

namespace arbolet {
namespace {

constexpr std::array<std::string_view, 5> kFlavourExtensions = {"hlo", "flo", "dlo", "clo", "ilo"};

// Lower-case hexadecimal digits, `digits` of them, as binkd names its files.
std::string Hex(std::uint32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
  return text;
}

// The point directory of the node, created when no directory of that name
// exists in any letter case.
std::string PointDirectory(const std::string& node_base) {
  const std::string wanted = node_base + ".pnt";
  if (const auto existing = platform::ResolveExisting(wanted); existing && platform::DirectoryExists(*existing))
    return *existing;
  if (!platform::CreateDirectory(wanted)) throw Error(FormatText(552, {wanted}));
  return wanted;
}

}  // namespace

std::string_view FlavourExtension(std::uint8_t flavour) {
  return flavour < kFlavourExtensions.size() ? kFlavourExtensions[flavour] : kFlavourExtensions[0];
}

std::string OutboundBase(std::string_view outbound, const FtnAddress& address) {
  const std::string node_base =
      AddSeparator(outbound) + Hex(address.Net, 4) + Hex(address.Node, 4);
  if (address.Point == 0) return node_base;
  return AddSeparator(PointDirectory(node_base)) + Hex(address.Point, 8);
}

std::string FlowFileName(std::string_view base, std::uint8_t flavour) {
  return std::string(base) + "." + std::string(FlavourExtension(flavour));
}

std::string BusyFlagName(std::string_view base) { return std::string(base) + ".bsy"; }

std::string HoldingFileName(std::string_view base) { return std::string(base) + ".hhh"; }

}  // namespace arbolet
