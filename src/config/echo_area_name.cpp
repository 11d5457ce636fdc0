/*
 * Tries the plain name first, then the numbered ones in rising order, asking the area base about
 * each until one is free.
 */
#include "config/echo_area_name.h"

#include "config/area_base.h"
#include "shell/text_helpers.h"

namespace arbolet {

std::optional<std::string> FreeEchoAreaName(const AreaBase& base, std::string_view tag) {
  constexpr int kCounters = 100;
  const std::string name = "FileEcho: " + std::string(tag);
  if (!base.FindArea(name)) return name;
  // The count stops at 99, the last number that fits two digits.
  for (int n = 0; n < kCounters; ++n) {
    std::string numbered = name + " (" + TwoDigits(n) + ")";
    if (!base.FindArea(numbered)) return numbered;
  }
  return std::nullopt;
}

}  // namespace arbolet
