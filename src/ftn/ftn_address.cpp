#include "ftn/ftn_address.h"

#include <optional>

#include "text/cp866_literal.h"
#include "text/error.h"

namespace arbolet {

namespace {

FtnAddress base_address;

// Walks an address text; every reader answers false on the first thing that
// is not part of a valid address, so no partial result escapes.
class AddressScanner {
 public:
  explicit AddressScanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ == text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
  void Skip() { ++at_; }

  // A non-empty run of ASCII digits whose value fits 16 bits.
  std::optional<std::uint16_t> ReadNumber() {
    const std::size_t start = at_;
    std::uint32_t value = 0;
    while (!AtEnd() && Peek() >= '0' && Peek() <= '9') {
      value = value * 10 + static_cast<std::uint32_t>(Peek() - '0');
      if (value > 0xFFFF) return std::nullopt;
      Skip();
    }
    if (at_ == start) return std::nullopt;
    return static_cast<std::uint16_t>(value);
  }

  // The end of the text, or "@" and a domain, which is dropped.
  bool EndOrDomain() const { return AtEnd() || Peek() == '@'; }

  // Point number after the dot, then the end or a domain.
  bool ReadPoint(FtnAddress& address) {
    const auto point = ReadNumber();
    if (!point) return false;
    address.Point = *point;
    return EndOrDomain();
  }

  // Node number, then the end, ".point" or a domain.
  bool ReadNodeForm(FtnAddress& address) {
    const auto node = ReadNumber();
    if (!node) return false;
    address.Node = *node;
    if (AtEnd() || Peek() == '@') return true;
    if (Peek() != '.') return false;
    Skip();
    return ReadPoint(address);
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

bool ParseInto(std::string_view text, FtnAddress& address) {
  if (text.empty()) return false;
  AddressScanner scanner(text);
  if (scanner.Peek() == '/') {
    scanner.Skip();
    return scanner.ReadNodeForm(address);
  }
  if (scanner.Peek() == '.') {
    scanner.Skip();
    return scanner.ReadPoint(address);
  }
  // A leading number whose meaning the character after it decides.
  AddressScanner lookahead = scanner;
  const auto first = lookahead.ReadNumber();
  if (!first) return false;
  if (lookahead.AtEnd() || lookahead.Peek() == '.') return scanner.ReadNodeForm(address);
  if (lookahead.Peek() == ':') {
    lookahead.Skip();
    const auto net = lookahead.ReadNumber();
    if (!net || lookahead.Peek() != '/') return false;
    lookahead.Skip();
    address.Zone = *first;
    address.Net = *net;
    return lookahead.ReadNodeForm(address);
  }
  if (lookahead.Peek() == '/') {
    lookahead.Skip();
    address.Net = *first;
    return lookahead.ReadNodeForm(address);
  }
  return false;
}

std::string NodeText(const FtnAddress& a) {
  return std::to_string(a.Node);
}

std::string NetNodeText(const FtnAddress& a) {
  return std::to_string(a.Net) + "/" + NodeText(a);
}

std::string ZoneNetNodeText(const FtnAddress& a) {
  return std::to_string(a.Zone) + ":" + NetNodeText(a);
}

std::string PointSuffix(const FtnAddress& a) {
  return a.Point == 0 ? std::string() : "." + std::to_string(a.Point);
}

int CompareField(std::uint16_t a, std::uint16_t b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

FtnAddress FtnAddress::Parse(std::string_view text) {
  FtnAddress address;
  if (!TryParse(text, address)) throw ConvertError(std::string("Коpявый адpес"_oem));
  return address;
}

bool FtnAddress::TryParse(std::string_view text, FtnAddress& address) {
  FtnAddress result = base_address;
  if (!ParseInto(text, result)) return false;
  address = result;
  return true;
}

std::string FtnAddress::ToText() const {
  return ZoneNetNodeText(*this) + PointSuffix(*this);
}

std::string FtnAddress::ToShortText() const {
  const FtnAddress& base = base_address;
  std::string text;
  if (Zone != base.Zone)
    text = ZoneNetNodeText(*this);
  else if (Net != base.Net)
    text = NetNodeText(*this);
  else if (Node != base.Node)
    text = NodeText(*this);
  return text + PointSuffix(*this);
}

int Compare(const FtnAddress& a, const FtnAddress& b) {
  if (int c = CompareField(a.Zone, b.Zone)) return c;
  if (int c = CompareField(a.Net, b.Net)) return c;
  if (int c = CompareField(a.Node, b.Node)) return c;
  return CompareField(a.Point, b.Point);
}

const FtnAddress& BaseAddress() {
  return base_address;
}

void SetBaseAddress(const FtnAddress& address) {
  base_address = address;
}

}  // namespace arbolet
