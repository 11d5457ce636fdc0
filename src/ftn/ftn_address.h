#pragma once
// A FidoNet address zone:net/node.point, parsed relative to the process-wide
// base address (the node's primary address once the configuration is read).

#include <cstdint>
#include <string>
#include <string_view>

namespace arbolet {

struct FtnAddress {
  std::uint16_t Zone = 0;
  std::uint16_t Net = 0;
  std::uint16_t Node = 0;
  std::uint16_t Point = 0;

  // Raises ConvertError "Коpявый адpес" when the text is no address.
  static FtnAddress Parse(std::string_view text);
  // True and `address` set when Parse would succeed; never raises.
  static bool TryParse(std::string_view text, FtnAddress& address);

  std::string ToText() const;       // 2:5020/1.4, point only when not 0
  std::string ToShortText() const;  // relative to the base address

  friend bool operator==(const FtnAddress&, const FtnAddress&) = default;
};

// -1, 0 or 1, field by field zone, net, node, point.
int Compare(const FtnAddress& a, const FtnAddress& b);

const FtnAddress& BaseAddress();
void SetBaseAddress(const FtnAddress& address);

}  // namespace arbolet
