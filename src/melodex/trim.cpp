/*
 * Trims both ends of a view without copying, so a result is valid only as long as the caller's
 * text.
 */
#include "melodex/trim.h"

namespace arbolet::melodex {

namespace {

// The cast to unsigned char matters: as a negative char, a CP866 letter would pass `c <= ' '` and
// be cut.
template <typename Cut>
std::string_view TrimWhere(std::string_view text, Cut cut) {
  while (!text.empty() && cut(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && cut(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  return TrimWhere(text, [](unsigned char c) { return c == ' '; });
}

std::string_view TrimUpToBlank(std::string_view text) {
  return TrimWhere(text, [](unsigned char c) { return c <= ' '; });
}

}  // namespace arbolet::melodex
