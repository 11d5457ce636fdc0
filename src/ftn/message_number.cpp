/*
 * Converts between message numbers and the file names that carry them.
 */
#include "ftn/message_number.h"

#include "text/case_table.h"

namespace arbolet {

int MessageNumber(std::string_view file_name) {
  static constexpr std::string_view kExtension = ".MSG";
  // A bare ".msg" has no digits and is no number.
  if (file_name.size() <= kExtension.size() ||
      !SameText(file_name.substr(file_name.size() - kExtension.size()), kExtension))
    return 0;
  const std::string_view stem = file_name.substr(0, file_name.size() - kExtension.size());
  int number = 0;
  for (char c : stem) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
    // Checking after every digit stops a long name before the int can overflow.
    if (number > kMaxMessageNumber) return 0;
  }
  return number;
}

std::string MessageFileName(int number) { return std::to_string(number) + ".msg"; }

}  // namespace arbolet
