#pragma once
// A FidoNet address zone:net/node.point, parsed relative to the process-wide
// base address (the node's primary address once the configuration is read).
// In fixed-layout records it is 8 bytes: zone, net, node, point, each a
// little-endian 16-bit word.

#include <cstdint>
#include <string>
#include <string_view>

namespace arbolet {

struct FtnAddress {
  std::uint16_t Zone = 0;
  std::uint16_t Net = 0;
  std::uint16_t Node = 0;
  std::uint16_t Point = 0;

  // Reads zone:net/node.point and its shorter forms (net/node, node, /node,
  // node.point, .point), an optional "@domain" after a node with a point or
  // after a full or net form being accepted and dropped. Fields the text
  // leaves out are those of the base address, point included. The text is
  // taken as it is: callers strip blanks. Raises ConvertError
  // "Коpявый адpес" when the text is no address.
  static FtnAddress Parse(std::string_view text);
  // True and `address` set when Parse would succeed; false with `address`
  // unchanged otherwise. Never raises.
  static bool TryParse(std::string_view text, FtnAddress& address);

  std::string ToText() const;       // 2:5020/1.4, point only when not 0
  // Relative to the base address: the fields from the first one that differs
  // (the base's point plays no part), then .point when it is not 0. The base
  // address itself gives the empty text.
  std::string ToShortText() const;

  friend bool operator==(const FtnAddress&, const FtnAddress&) = default;
};

// -1, 0 or 1, field by field zone, net, node, point.
int Compare(const FtnAddress& a, const FtnAddress& b);

// All zeros until the configuration sets the node's primary address.
const FtnAddress& BaseAddress();
void SetBaseAddress(const FtnAddress& address);

}  // namespace arbolet
