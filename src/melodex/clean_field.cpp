/*
 * Blanks control bytes before trimming, so that those at either end are trimmed away too.
 */
#include "melodex/clean_field.h"

#include "melodex/trim.h"

namespace arbolet::melodex {

std::string CleanField(std::string_view text) {
  std::string blanked(text);
  for (char& c : blanked)
    if (IsControlByte(static_cast<unsigned char>(c))) c = ' ';
  return std::string(TrimBlanks(blanked));
}

}  // namespace arbolet::melodex
