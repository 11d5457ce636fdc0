/*
 * Maps attribute bits to FLAGS words and back by position: entry n of kAttributeNames names bit n.
 */
#include "ftn/message_attributes.h"

#include "text/case_table.h"

namespace arbolet {

std::optional<std::uint32_t> AttributeBit(std::string_view name) {
  for (std::size_t bit = 0; bit < kAttributeCount; ++bit)
    if (SameText(name, kAttributeNames[bit])) return 1u << bit;
  return std::nullopt;
}

std::string AttributeNames(std::uint32_t attributes) {
  std::string names;
  // Bits from 26 up have no name and are left out.
  for (std::size_t bit = 0; bit < kAttributeCount; ++bit) {
    if ((attributes & (1u << bit)) == 0) continue;
    if (!names.empty()) names += ' ';
    names += kAttributeNames[bit];
  }
  return names;
}

}  // namespace arbolet
