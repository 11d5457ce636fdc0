#include "filebase/foreign_text.h"

namespace arbolet {

std::string Printable(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127) c = '?';
  }
  return shown;
}

}  // namespace arbolet
